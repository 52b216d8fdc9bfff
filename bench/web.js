// SPDX-License-Identifier: MIT
// Benchmarks of the web page in Debian's Chromium, not tests: page load, transfer size, the
// one-file page's size, the main thread idle and with the pointer moving, and
// input-to-present latency; each figure beside the same measurement of a bare canvas page
// that only listens for events.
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
    await page.evaluate(() => localStorage.setItem('pastolovina/last.cfg', ''));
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

async function main() {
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
    const wire = (server.sent['pastolovina.js'] || 0) + (server.sent['pastolovina.wasm'] || 0);
    console.log(`load to the first menu frame: ${fmt(median(pageLoads))} ms median of ${LOADS} ` +
                `(goal < 500 ms); bare canvas page ${fmt(median(bareLoads))} ms`);
    console.log(`transfer of pastolovina.js + .wasm, gzip: ${fmt(wire / 1024)} KB (goal < 300 KB); ` +
                `bare canvas page ${fmt((site.sent['index.html'] || 0) / 1024)} KB in all`);
    // The one-file page against the three files a host sends gzip-compressed.
    const gz = f => require('node:zlib').gzipSync(fs.readFileSync(path.join(h.SITE, f)), {level: 9}).length;
    const three = gz('index.html') + gz('pastolovina.js') + gz('pastolovina.wasm');
    const single = fs.statSync(path.join(path.dirname(h.SITE), 'single', 'pastolovina.html')).size;
    console.log(`one-file page single/pastolovina.html: ${fmt(single / 1024)} KB, ${fmt(single / three, 2)} times ` +
                `the ${fmt(three / 1024)} KB of index.html, .js and .wasm gzip-compressed (goal <= 1.4)`);
    for (const [moving, over] of [[false, false], [true, false], [true, true]]) {
      const p = await busy(browser, url, false, moving, over), b = await busy(browser, bareUrl, true, moving, over);
      const what = !moving ? 'idle in the menu, pointer still'
                           : `pointer moving at ${MOVE_HZ} Hz ${over ? 'over the buttons' : 'beside the buttons'}`;
      const goal = moving ? '< 10 %' : '< 1 %, no presents';
      console.log(`${what}, ${fmt(p.elapsed, 0)} s: main thread busy ${fmt(100 * p.share, 2)} %, ` +
                  `${p.presents} presents (goal ${goal}); bare canvas page ${fmt(100 * b.share, 2)} %, ` +
                  `${b.presents} presents`);
    }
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
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(bareDir, {recursive: true, force: true});
  }
}

main().catch(e => { console.error(e); process.exit(1); });
