// SPDX-License-Identifier: MIT
// Benchmarks of the web page in Debian's Chromium, not tests: page load, transfer size, the
// one-file page's size, the main thread idle and with the pointer moving, and
// input-to-present latency; each figure beside the same measurement of a bare canvas page
// that only listens for events; the page's file sizes; and Lighthouse's figures.
// Run through bench/web, which builds the page and installs puppeteer-core first.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const h = require('../tests/browser/harness');

const LOADS = 7;
const IDLE_S = 10;
const MOVE_S = 10;
const MOVE_HZ = 60;
const LATENCY_ROUNDS = 120;

// The reference: bare.html, a canvas the size of the picture that draws on each event.
const BARE = fs.readFileSync(path.join(__dirname, 'bare.html'), 'utf8');

const median = a => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * p))] : NaN; };
const sleep = ms => new Promise(r => setTimeout(r, ms));
const fmt = (v, d = 1) => Number.isFinite(v) ? v.toFixed(d) : 'n/a';

async function taskSeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  return metrics.find(m => m.name === 'TaskDuration').value;
}

// Opens the page straight into the menu: an empty stored last.cfg opens without the
// missing-file message and keeps every built-in value.
async function openAtMenu(browser, url, bare) {
  const page = await h.newPage(browser);
  if (!bare) {
    await page.goto(url);
    await page.evaluate(key => localStorage.setItem(key, ''), h.storageKey('last.cfg'));
  }
  return page;
}

async function loadTimes(browser, url, bare) {
  const page = await openAtMenu(browser, url, bare);
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById('screen').pastolovina?.stats.firstPicture > 0,
                               {polling: 5, timeout: 10000});
    times.push(await page.evaluate(() => document.getElementById('screen').pastolovina.stats.firstPicture));
  }
  await page.close();
  return times;
}

// Main-thread busy share and presents over a period, the pointer still or moving
// at 60 Hz: across the empty strip left of the menu's buttons, or up and down
// their column, lighting and darkening their labels.
async function busy(browser, url, bare, moving, overButtons = false) {
  const page = await openAtMenu(browser, url, bare);
  await page.goto(url);
  await h.settle(page, 300);
  const box = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.move(box[0] + 100, box[1] + 170);
  await h.settle(page, 300);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const presents0 = await page.evaluate(() => document.getElementById('screen').pastolovina.stats.presents);
  const t0 = await taskSeconds(cdp), start = Date.now();
  const seconds = moving ? MOVE_S : IDLE_S;
  if (moving) {
    for (let i = 0; Date.now() - start < seconds * 1000; ++i) {
      const due = start + (i * 1000) / MOVE_HZ;
      if (due > Date.now()) await sleep(due - Date.now());
      if (overButtons) await page.mouse.move(box[0] + 300, box[1] + 20 + ((i * 7) % 440));
      else await page.mouse.move(box[0] + 100 + (i % 40), box[1] + 150 + (i % 30));
    }
  } else {
    await sleep(seconds * 1000);
  }
  const elapsed = (Date.now() - start) / 1000;
  const t1 = await taskSeconds(cdp);
  const presents = await page.evaluate(() => document.getElementById('screen').pastolovina.stats.presents) - presents0;
  await page.close();
  return {share: (t1 - t0) / elapsed, presents, elapsed};
}

// The menu idle with no pad and with a pad connected and untouched (a stand-in for
// navigator.getGamepads): the main thread's share, the page's frames that read the pad and
// the events they sent the program, which would wake it.
async function padIdle(browser, url, withPad) {
  const page = await openAtMenu(browser, url, false);
  if (withPad)
    await page.evaluateOnNewDocument(() => {
      const pad = {id: 'stand-in', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
                   buttons: [...Array(17)].map(() => ({pressed: false, touched: false, value: 0}))};
      navigator.getGamepads = () => [pad, null, null, null];
    });
  await page.goto(url);
  await h.settle(page, 300);
  if (withPad) await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const read = () => page.evaluate(() => {
    const s = document.getElementById('screen').pastolovina.stats;
    return {frames: s.padFrames, events: s.padEvents, presents: s.presents};
  });
  const s0 = await read(), t0 = await taskSeconds(cdp), start = Date.now();
  await sleep(IDLE_S * 1000);
  const elapsed = (Date.now() - start) / 1000;
  const t1 = await taskSeconds(cdp), s1 = await read();
  await page.close();
  return {share: (t1 - t0) / elapsed, frames: (s1.frames - s0.frames) / elapsed, events: s1.events - s0.events,
          presents: s1.presents - s0.presents, elapsed};
}

// From a pointer event's own timeStamp to the putImageData that shows its effect: the
// pointer goes on and off "Nova hra", whose label lights up and goes dark.
async function latency(browser, url, bare) {
  const page = await openAtMenu(browser, url, bare);
  await page.goto(url);
  await h.settle(page, 300);
  const box = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.evaluate(() => { document.getElementById('screen').pastolovina.stats.latencies.length = 0; });
  for (let i = 0; i < LATENCY_ROUNDS; ++i) {
    await page.mouse.move(box[0] + (i % 2 ? 300 : 100), box[1] + 45);
    await sleep(40);
  }
  const l = await page.evaluate(() => document.getElementById('screen').pastolovina.stats.latencies);
  const frame = await page.evaluate(() => new Promise(r => requestAnimationFrame(a => requestAnimationFrame(b => r(b - a)))));
  await page.close();
  return {median: median(l), p99: pct(l, 0.99), count: l.length, frame};
}

// The site's program file of the extension, named by its contents (pastolovina.HASH.js).
const program = ext => fs.readdirSync(h.SITE).find(f => new RegExp(`^pastolovina\\.[0-9a-f]{16}\\.${ext}$`).test(f));

// ---- The size of a shared link.

// A pointer that wanders as a player's does, at 50 reads a second (the runner's move
// lines take 20 ms each), from (x, y) to (tx, ty).
function wander(x, y, tx, ty) {
  const steps = Math.max(1, Math.round(Math.hypot(tx - x, ty - y) / 6));
  let out = '';
  for (let i = 1; i <= steps; ++i)
    out += `move ${Math.round(x + (tx - x) * i / steps)} ${Math.round(y + (ty - y) * i / steps)}\n`;
  return out;
}
const press = 'press left\nrelease left\n';
// Typical games recorded by the runner: a beginner game won cell by cell, and games on the
// bigger boards given up after a long look around (the pointer's moves make most of a replay).
function typicalGames() {
  const beginner = h.beginnerFile();
  const {time, mines} = h.beginnerLayout(beginner);
  const board = (file, w, hh, m) => { const f = Buffer.from(file); f.writeInt16LE(w, 36); f.writeInt16LE(hh, 38); f.writeInt16LE(m, 40); return f; };
  const start = `time ${time}\nmove 300 45\n${press}move 270 290\n${press}`;
  const end = `wait 1000\nmove 375 65\n${press}move 300 445\n${press}`;
  const cellAt = (w, hh, i, j) => [(640 - 15 * w) / 2 + 15 * i + 7, (480 - 15 * hh) / 2 + 15 * j + 7];
  let won = start, x = 270, y = 290;
  for (let j = 0; j < 8; ++j)
    for (let i = 0; i < 8; ++i) {
      if (mines.some(([a, b]) => a === i && b === j)) continue;
      const [tx, ty] = cellAt(8, 8, i, j);
      won += wander(x, y, tx, ty) + press;
      x = tx, y = ty;
    }
  const looked = (w, hh, seconds) => {
    let s = start, px = 270, py = 290, t = 0, k = 0;
    while (t < seconds * 1000) {
      const [tx, ty] = cellAt(w, hh, (k * 7) % w, (k * 3) % hh);
      const p = wander(px, py, tx, ty);
      s += p;
      t += 20 * p.split('\n').length;
      px = tx, py = ty, ++k;
    }
    return s + wander(px, py, 605, 460) + press + end;
  };
  return [
    ['beginner, won cell by cell', beginner, won + 'wait 500\ntype A\nkey 13\n' + end],
    ['intermediate, given up after 60 s', board(beginner, 16, 16, 40), looked(16, 16, 60)],
    ['expert, given up after 180 s', board(beginner, 30, 16, 99), looked(30, 16, 180)],
  ].map(([name, file, script]) => {
    const dir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'pastolovina-link-'));
    fs.writeFileSync(path.join(dir, 'last.cfg'), file);
    fs.writeFileSync(path.join(dir, 'script.txt'), script);
    require('node:child_process').execFileSync(h.HEADLESS, ['--record', 'script.txt'], {cwd: dir, stdio: 'ignore'});
    const replays = fs.readdirSync(path.join(dir, 'replays')).sort();
    const file_ = path.join(dir, 'replays', replays[0]);
    return {name, file: file_, text: fs.readFileSync(file_, 'utf8')};
  });
}

async function linkSizes(browser, url) {
  const page = await h.newPage(browser);
  await page.goto(url);
  const game = process.env.PASTOLOVINA_GAME || path.join(h.ROOT, 'build', 'pastolovina');
  for (const g of typicalGames()) {
    // Packed as the page's "share" packs it.
    const inPage = await page.evaluate(async text => {
      const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
      const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
      return Math.ceil(bytes.length * 4 / 3) + location.href.split('#')[0].length + '#replay='.length;
    }, g.text);
    let desktop = NaN;
    try {
      desktop = require('node:child_process').execFileSync(game, ['--replay-link', g.file, url], {encoding: 'utf8'}).trim().length;
    } catch (e) { /* no desktop build */ }
    console.log(`shared link of a game, ${g.name}: replay ${fmt(g.text.length / 1024)} KB, link ${inPage} ` +
                `characters from the page, ${desktop} from --replay-link (goal: a beginner game well under ` +
                `8000, which every browser and chat keeps whole)`);
  }
  await page.close();
}

// Lighthouse (the npm package, on the same Debian Chromium) on the page, as a phone and
// as a desktop: the layout shift, the categories' scores, and every accessibility and
// best-practices audit that fails (goal: CLS 0, none failing).
async function lighthouseFigures(browser, url) {
  // Installed beside puppeteer-core in the browser tests' folder.
  const from = f => import(require('node:url').pathToFileURL(path.join(h.ROOT, 'tests', 'browser', 'node_modules', 'lighthouse', f)).href);
  const {default: lighthouse} = await from('core/index.js');
  const {default: desktop} = await from('core/config/desktop-config.js');
  const port = Number(new URL(browser.wsEndpoint()).port);
  const flags = {port, output: 'json', logLevel: 'error', onlyCategories: ['performance', 'accessibility', 'best-practices']};
  for (const [what, config] of [['mobile', undefined], ['desktop', desktop]]) {
    const {lhr} = await lighthouse(url, flags, config);
    const score = id => lhr.categories[id] ? Math.round(100 * lhr.categories[id].score) : 'n/a';
    const failing = [];
    for (const id of ['accessibility', 'best-practices'])
      for (const ref of lhr.categories[id].auditRefs) {
        const a = lhr.audits[ref.id];
        if (ref.weight > 0 && a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative') failing.push(ref.id);
      }
    const cls = lhr.audits['cumulative-layout-shift'].numericValue;
    console.log(`Lighthouse ${lhr.lighthouseVersion} ${what}: cumulative layout shift ${fmt(cls, 3)} (goal 0); ` +
                `performance ${score('performance')}, accessibility ${score('accessibility')}, best practices ` +
                `${score('best-practices')}; failing: ${failing.join(', ') || 'none'} (goal none)`);
  }
}

async function main() {
  if (process.argv[2] === 'lighthouse') {
    const server = await h.serve(), browser = await h.launch();
    try { await lighthouseFigures(browser, server.url); } finally { await browser.close(); await server.close(); }
    return;
  }
  const bareDir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'pastolovina-bare-'));
  fs.writeFileSync(path.join(bareDir, 'index.html'), BARE);
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const url = server.url;
    const site = await h.serve('/bare/', bareDir);
    const bareUrl = site.url;
    const [pageLoads, bareLoads] = [await loadTimes(browser, url, false), await loadTimes(browser, bareUrl, true)];
    // Transfer size: what the loads put on the wire, gzip-compressed.
    const wire = (server.sent[program('js')] || 0) + (server.sent[program('wasm')] || 0);
    console.log(`load to the first menu frame: ${fmt(median(pageLoads))} ms median of ${LOADS} ` +
                `(goal < 500 ms); bare canvas page ${fmt(median(bareLoads))} ms`);
    console.log(`transfer of pastolovina.js + .wasm, gzip: ${fmt(wire / 1024)} KB (goal < 300 KB); ` +
                `bare canvas page ${fmt((site.sent['index.html'] || 0) / 1024)} KB in all`);
    // The one-file page against the three files a host sends gzip-compressed.
    const gz = f => require('node:zlib').gzipSync(fs.readFileSync(path.join(h.SITE, f)), {level: 9}).length;
    const three = gz('index.html') + gz(program('js')) + gz(program('wasm'));
    const single = fs.statSync(path.join(path.dirname(h.SITE), 'single', 'pastolovina.html')).size;
    console.log(`one-file page single/pastolovina.html: ${fmt(single / 1024)} KB (${single} bytes), ` +
                `${fmt(single / three, 2)} times the ${fmt(three / 1024)} KB (${three} bytes) of index.html, .js and ` +
                `.wasm gzip-compressed (goal <= 1.4)`);
    const raw = f => fs.statSync(path.join(h.SITE, f)).size;
    console.log('the files as a host keeps them, and gzip-compressed: ' +
                ['index.html', program('js'), program('wasm')]
                  .map(f => `${f} ${raw(f)} bytes, ${gz(f)}`).join('; '));
    for (const [moving, over] of [[false, false], [true, false], [true, true]]) {
      const p = await busy(browser, url, false, moving, over), b = await busy(browser, bareUrl, true, moving, over);
      const what = !moving ? 'idle in the menu, pointer still'
                           : `pointer moving at ${MOVE_HZ} Hz ${over ? 'over the buttons' : 'beside the buttons'}`;
      const goal = moving ? '< 10 %' : '< 1 %, no presents';
      console.log(`${what}, ${fmt(p.elapsed, 0)} s: main thread busy ${fmt(100 * p.share, 2)} %, ` +
                  `${p.presents} presents (goal ${goal}); bare canvas page ${fmt(100 * b.share, 2)} %, ` +
                  `${b.presents} presents`);
    }
    await linkSizes(browser, url);
    for (const withPad of [false, true]) {
      const p = await padIdle(browser, url, withPad);
      console.log(`idle in the menu, ${withPad ? 'a gamepad connected and untouched' : 'no gamepad'}, ` +
                  `${fmt(p.elapsed, 0)} s: main thread busy ${fmt(100 * p.share, 2)} %, pad read ` +
                  `${fmt(p.frames)} times a second (goal: 0 without a pad, at most 60 with one), ` +
                  `${p.events} events to the program, ${p.presents} presents`);
    }
    const p = await latency(browser, url, false), b = await latency(browser, bareUrl, true);
    console.log(`input event (its timeStamp) to the putImageData that shows it: median ${fmt(p.median)} ms, ` +
                `99th percentile ${fmt(p.p99)} ms over ${p.count} changes, one frame ${fmt(p.frame)} ms; ` +
                `bare canvas page drawing on each event median ${fmt(b.median)} ms, 99th percentile ` +
                `${fmt(b.p99)} ms; ratio of the medians ${fmt(p.median / b.median, 2)} (goal <= 1.5; ` +
                `before: 12.2 ms against 2.5 ms)`);
    await site.close();
    await lighthouseFigures(browser, url);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(bareDir, {recursive: true, force: true});
  }
}

main().catch(e => { console.error(e); process.exit(1); });
