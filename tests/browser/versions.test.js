// SPDX-License-Identifier: MIT
// New builds on the hosts people use: a host that dates its files and says nothing of
// caching (python3 -m http.server), where the browser keeps a file it got as long as it
// guesses, and one that lets it keep them ten minutes. A build deployed while the page is
// open is what the next reload shows, page, script and wasm of one build, and again
// offline; a first visit asks the host for each file once. The build names the program
// by its contents.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawn} = require('node:child_process');
const h = require('./harness');

const DAY = 24 * 3600;

test('the site names its program by the contents, and the page and the worker name that program alone', () => {
  const hash = f => crypto.createHash('sha256').update(fs.readFileSync(path.join(h.SITE, f))).digest('hex').slice(0, 16);
  const files = fs.readdirSync(h.SITE);
  const program = files.filter(f => f.startsWith('pastolovina.'));
  assert.strictEqual(program.length, 2, `one script and one wasm: ${program}`);
  for (const f of program) assert.match(f, new RegExp(`^pastolovina\\.${hash(f)}\\.(js|wasm)$`));
  const [js, wasm] = [program.find(f => f.endsWith('.js')), program.find(f => f.endsWith('.wasm'))];
  const text = f => fs.readFileSync(path.join(h.SITE, f), 'utf8');
  assert.ok(text(js).includes(`"${wasm}"`), 'the script names its wasm');
  assert.deepStrictEqual(text('index.html').match(/<script src="pastolovina[^"]*"/g), [`<script src="${js}"`]);
  const sw = text('sw.js');
  assert.deepStrictEqual(sw.match(/pastolovina\.[0-9a-f]{16}\.(js|wasm)/g).sort(), [js, js, wasm, wasm].sort(),
                         'the worker keeps and names the two');
});
const PREFIX = '/games/pastolovina/';

// python3 -m http.server itself, serving a folder whose games/pastolovina/ starts as
// FIRST's files; a deployment copies the new build's files in as the README says (the
// program first, the page and its worker last) and removes the old program.
async function pythonHost(first) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-python-'));
  const folder = path.join(root, 'games', 'pastolovina');
  fs.mkdirSync(folder, {recursive: true});
  const copyIn = (build, names) => {
    for (const f of names) {
      const t = fs.statSync(path.join(build.dir, f)).mtime;  // the build's date, as a copy keeping it
      fs.copyFileSync(path.join(build.dir, f), path.join(folder, f));
      fs.utimesSync(path.join(folder, f), t, t);
    }
  };
  copyIn(first, fs.readdirSync(first.dir));
  const python = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', root],
                       {stdio: ['ignore', 'pipe', 'pipe']});
  const port = await new Promise((resolve, reject) => {
    let out = '';
    python.stdout.on('data', d => { out += d; const m = /port (\d+)/.exec(out); if (m) resolve(Number(m[1])); });
    python.on('exit', code => reject(new Error(`python3 -m http.server ended: ${code}`)));
  });
  let shown = first;
  return {
    url: `http://127.0.0.1:${port}${PREFIX}`,
    deploy(next) {
      const files = fs.readdirSync(next.dir);
      copyIn(next, files.filter(f => f.startsWith('pastolovina.')));
      copyIn(next, files.filter(f => !f.startsWith('pastolovina.') && f !== 'index.html' && f !== 'sw.js'));
      copyIn(next, ['index.html', 'sw.js']);
      for (const f of [shown.js, shown.wasm]) fs.rmSync(path.join(folder, f));
      shown = next;
    },
    close: async () => {
      if (python.exitCode === null && python.signalCode === null) { python.kill(); await new Promise(r => python.once('exit', r)); }
      fs.rmSync(root, {recursive: true, force: true});
    },
  };
}
// The test server saying CACHING of its files; a deployment swaps its folder.
async function testHost(first, caching) {
  let site = first.dir;
  const server = await h.serve(PREFIX, () => site, caching);
  return {url: server.url, deploy: next => { site = next.dir; }, close: server.close};
}
const HOSTS = [['python3 -m http.server', b => pythonHost(b)],
               ['Last-Modified, no Cache-Control', b => testHost(b, 'last-modified')],
               ['max-age=600', b => testHost(b, 'max-age=600')]];

for (const [what, start] of HOSTS) {
  test(`a build deployed while the page is open is what one reload shows, never mixed with the old (${what})`,
       async () => {
    // The old build was deployed a day ago: a browser guessing from its date keeps it hours.
    const old = h.siteBuild('old', DAY), next = h.siteBuild('new');
    const server = await start(old);
    const browser = await h.launch();
    try {
      const page = await h.newPage(browser);
      await page.goto(server.url);
      await h.settle(page);
      await h.controlled(page);
      await page.reload();
      await h.settle(page);
      h.assertBuild(await h.shownBuild(page), old, 'before the deployment');
      server.deploy(next);
      await page.reload();
      await h.settle(page);
      h.assertBuild(await h.shownBuild(page), next, 'the first reload after the deployment');
      await page.reload();
      await h.settle(page);
      h.assertBuild(await h.shownBuild(page), next, 'the second reload');
      // Another tab, opened by its address rather than reloaded.
      const other = await h.newPage(browser);
      await other.goto(server.url);
      await h.settle(other);
      h.assertBuild(await h.shownBuild(other), next, 'a new tab');
      await other.close();
      // The worker keeps the new build alone, and offline it is what opens.
      const keptAlone = async () => page.evaluate(async () => {
        const names = (await caches.keys()).filter(n => n.startsWith('pastolovina '));
        if (names.length !== 1) return names;
        return (await (await caches.open(names[0])).keys()).map(r => new URL(r.url).pathname.split('/').pop());
      });
      let kept = [];
      for (let i = 0; i < 100; ++i, await new Promise(r => setTimeout(r, 100))) {
        kept = await keptAlone();
        if (kept.includes(next.js) && kept.includes(next.wasm) && !kept.includes(old.js) && !kept.includes(old.wasm)) break;
      }
      assert.ok(kept.includes(next.js) && kept.includes(next.wasm), `the new program kept: ${kept}`);
      assert.ok(!kept.includes(old.js) && !kept.includes(old.wasm), `the old program dropped: ${kept}`);
      await h.offline(browser, page, server);
      await page.reload();
      await h.settle(page);
      h.assertBuild(await h.shownBuild(page), next, 'offline');
      await h.menuAfterMessage(page, 'the new build offline');
      assert.deepStrictEqual(page.errors || [], []);
    } finally {
      await browser.close();
      await server.close();
      fs.rmSync(old.dir, {recursive: true, force: true});
      fs.rmSync(next.dir, {recursive: true, force: true});
    }
  });
}

// The page's own load and the worker's install together: each file's bytes are sent once,
// the worker taking what the browser already holds ("not modified" costs no body).
for (const [caching, age] of [['last-modified', DAY], ['last-modified', 0], ['max-age=600', 0]]) {
  test(`a first visit downloads each file once (${caching}, files ${age ? 'a day' : 'seconds'} old)`, async () => {
    const build = h.siteBuild('once', age);
    const server = await h.serve('/games/pastolovina/', build.dir, caching);
    const browser = await h.launch();
    try {
      const page = await h.newPage(browser);
      await page.goto(server.url);
      await h.settle(page);
      await h.controlled(page);
      await page.waitForFunction(() => caches.keys().then(k => k.some(n => n.startsWith('pastolovina '))), {timeout: 10000});
      const bodies = {};
      for (const e of server.log) if (e.status === 200) bodies[e.path] = (bodies[e.path] || 0) + 1;
      const twice = Object.entries(bodies).filter(([, n]) => n > 1);
      assert.deepStrictEqual(twice, [], `sent more than once: ${JSON.stringify(server.log)}`);
      const prefix = new URL(server.url).pathname;
      for (const f of [build.js, build.wasm]) assert.strictEqual(bodies[prefix + f], 1, `${f} sent`);
      assert.deepStrictEqual(page.errors || [], []);
    } finally {
      await browser.close();
      await server.close();
      fs.rmSync(build.dir, {recursive: true, force: true});
    }
  });
}
