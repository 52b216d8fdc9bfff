// SPDX-License-Identifier: MIT
// New builds on the hosts people use: a host that dates its files and says nothing of
// caching (python3 -m http.server), where the browser keeps a file it got as long as it
// guesses, and one that lets it keep them ten minutes. A build deployed while the page is
// open is what the next reload shows, page, script and wasm of one build, and again
// offline; a first visit asks the host for each file once.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const h = require('./harness');

const DAY = 24 * 3600;
const HOSTS = ['last-modified', 'max-age=600'];

for (const caching of HOSTS) {
  test(`a build deployed while the page is open is what one reload shows, never mixed with the old (${caching})`,
       async () => {
    // The old build was deployed a day ago: a browser guessing from its date keeps it hours.
    const old = h.siteBuild('old', DAY), next = h.siteBuild('new');
    let site = old.dir;
    const server = await h.serve('/games/pastolovina/', () => site, caching);
    const browser = await h.launch();
    try {
      const page = await h.newPage(browser);
      await page.goto(server.url);
      await h.settle(page);
      await h.controlled(page);
      await page.reload();
      await h.settle(page);
      h.assertBuild(await h.shownBuild(page), old, 'before the deployment');
      site = next.dir;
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
