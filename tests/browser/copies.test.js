// SPDX-License-Identifier: MIT
// Two copies of the page on one host, /games/pastolovina/ and /games/pastolovina-beta/:
// each keeps its own offline copy, its own last.cfg and its own replays, visiting one
// drops nothing of the other; and what the builds before kept for the whole host
// (last.cfg and replays under their bare names) reaches each copy.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

const MAIN = '/games/pastolovina/', BETA = '/games/pastolovina-beta/';
const DO_MENU = [375, 65];

async function clickAt(page, x, y) {
  const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.click(left + x + 0.5, top + y + 0.5);
  await h.settle(page, 80);
}
// The board of the settings the running program holds: width, height, mines.
async function board(page) {
  const bytes = Buffer.from(await page.evaluate(async () => [...await document.getElementById('screen').pastolovina.settingsBytes()]));
  return [bytes.readInt16LE(36), bytes.readInt16LE(38), bytes.readInt16LE(40)];
}
// The replays the page lists.
async function listed(page) {
  await page.click('#replays-button');
  const names = await page.$$eval('#replays li[data-name]', items => items.map(i => i.dataset.name));
  await page.click('#replays-button');
  return names;
}
// The board of the built-in settings, as the runner saves them.
function builtInBoard() {
  const bytes = fs.readFileSync(path.join(h.runHeadless('key 32\nmove 300 445\npress left\nrelease left\n'), 'last.cfg'));
  return [bytes.readInt16LE(36), bytes.readInt16LE(38), bytes.readInt16LE(40)];
}
const ourCaches = page => page.evaluate(async () => (await caches.keys()).filter(k => k.startsWith('pastolovina ')));

test('two copies on one host keep their own offline copy, last.cfg and replays', async () => {
  const main = h.siteBuild('main'), beta = h.siteBuild('beta');
  const beginner = h.beginnerFile();
  const {time} = h.mineLayout();
  const BUILT_IN = builtInBoard();
  const server = await h.serveCopies({[MAIN]: main.dir, [BETA]: beta.dir});
  const [mainUrl, betaUrl] = server.urls;
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    // The main copy: a lost game on the built-in board (a mine in the corner), kept as a
    // replay; then a beginner's last.cfg loaded.
    await page.goto(`${mainUrl}?time=${time}`);
    await h.settle(page);
    await h.controlled(page);
    await page.keyboard.press('Enter');
    await h.settle(page);
    await clickAt(page, 300, 45);
    await clickAt(page, 270, 290);
    await clickAt(page, ...h.cell(0, 0));
    await clickAt(page, ...DO_MENU);
    let mainReplays = [];
    for (let i = 0; i < 40 && !mainReplays.length; ++i, await new Promise(r => setTimeout(r, 100))) mainReplays = await listed(page);
    assert.strictEqual(mainReplays.length, 1, `the main copy's replay: ${mainReplays}`);
    await page.evaluate(b64 => document.getElementById('screen').pastolovina.replaceSettings(
      Uint8Array.from(atob(b64), c => c.charCodeAt(0))), beginner.toString('base64'));
    await page.waitForNavigation();
    await h.settle(page);
    assert.deepStrictEqual(await board(page), [8, 8, 10], 'the main copy\'s board');

    // The beta copy starts as on a first visit: no last.cfg, no replays.
    await page.goto(betaUrl);
    await h.settle(page);
    h.assertBuild(await h.shownBuild(page), beta, 'the beta copy');
    await h.controlled(page);
    await h.menuAfterMessage(page, 'the beta copy');
    assert.deepStrictEqual(await board(page), BUILT_IN, 'the beta copy\'s board');
    assert.deepStrictEqual(await listed(page), [], 'the beta copy\'s replays');
    await page.waitForFunction(() => caches.keys().then(k => k.filter(n => n.startsWith('pastolovina ')).length === 2),
                               {timeout: 10000});
    const kept = await ourCaches(page);
    assert.ok(kept.some(k => k.includes(MAIN)) && kept.some(k => k.includes(BETA)), `a cache each: ${kept}`);
    // A save in the beta copy leaves the main copy's file alone.
    await clickAt(page, 300, 445);  // Konec
    await page.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 5000});

    // Offline, each copy opens as it was.
    await h.offline(browser, page, server);
    await page.goto(mainUrl);
    await h.settle(page);
    h.assertBuild(await h.shownBuild(page), main, 'the main copy offline');
    assert.deepStrictEqual(await board(page), [8, 8, 10], 'the main copy\'s board offline');
    assert.deepStrictEqual(await listed(page), mainReplays, 'the main copy\'s replays offline');
    await page.goto(betaUrl);
    await h.settle(page);
    h.assertBuild(await h.shownBuild(page), beta, 'the beta copy offline');
    assert.deepStrictEqual(await board(page), BUILT_IN, 'the beta copy\'s board offline');
    assert.deepStrictEqual(await listed(page), [], 'the beta copy\'s replays offline');
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(main.dir, {recursive: true, force: true});
    fs.rmSync(beta.dir, {recursive: true, force: true});
  }
});

test('what the earlier page kept for the whole host reaches each copy and stays, its caches go one by one',
     async () => {
  const beginner = h.beginnerFile().toString('base64');
  const REPLAY = '20261225-061812-lost.replay';
  const replay = 'pastolovina replay 1\nboard 8 8 10\nresult lost\ntime 3\nevents\n';
  const server = await h.serveCopies({[MAIN]: h.SITE, [BETA]: h.SITE});
  const [mainUrl, betaUrl] = server.urls;
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.urls[0] + 'nothing-here');
    await page.evaluate((cfg, name, text) => {
      localStorage.setItem('pastolovina/last.cfg', cfg);
      localStorage.setItem('pastolovina/replay/' + name, text);
    }, beginner, REPLAY, replay);
    // The earlier workers' caches, one for the host's whole, named by the build alone.
    const OLD = {[MAIN]: 'pastolovina-00000000000000a1', [BETA]: 'pastolovina-00000000000000b2'};
    await page.evaluate(async (old, urls) => {
      for (const [i, name] of Object.values(old).entries()) await (await caches.open(name)).put(urls[i], new Response('old'));
    }, OLD, server.urls);
    const oldCaches = () => page.evaluate(() => caches.keys().then(k => k.filter(n => n.startsWith('pastolovina-')).sort()));
    for (const [url, folder] of [[mainUrl, MAIN], [betaUrl, BETA]]) {
      await page.goto(url);
      await h.settle(page);
      await h.controlled(page);
      assert.deepStrictEqual(await oldCaches(), folder === MAIN ? [OLD[BETA]] : [], `${folder}: the earlier caches left`);
      assert.deepStrictEqual(await board(page), [8, 8, 10], `${folder}: the earlier last.cfg`);
      assert.deepStrictEqual(await listed(page), [REPLAY], `${folder}: the earlier replay`);
    }
    // Each copy's changes are its own from then on, and the earlier entries stay as they were.
    await page.goto(mainUrl);
    await h.settle(page);
    await page.evaluate(() => document.getElementById('screen').pastolovina.replaceSettings(new Uint8Array(0)));
    await page.waitForNavigation();
    await h.settle(page);
    assert.deepStrictEqual(await board(page), builtInBoard(), 'the main copy with an empty file');
    await page.goto(betaUrl);
    await h.settle(page);
    assert.deepStrictEqual(await board(page), [8, 8, 10], 'the beta copy keeps its file');
    const earlier = await page.evaluate(() => [localStorage.getItem('pastolovina/last.cfg'),
                                               localStorage.getItem('pastolovina/replay/20261225-061812-lost.replay')]);
    assert.deepStrictEqual(earlier, [beginner, replay], 'the earlier entries');
    // Carried once: the beta copy's removal of the replay is not undone by its next start.
    await page.evaluate(key => localStorage.removeItem(key), h.storageKey('replay/' + REPLAY, BETA));
    await page.reload();
    await h.settle(page);
    assert.deepStrictEqual(await listed(page), [], 'carried once');
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('an earlier replay the storage has no room to copy keeps back neither last.cfg nor the game', async () => {
  const beginner = h.beginnerFile().toString('base64');
  const server = await h.serve(MAIN);
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    const warnings = [];
    page.on('console', m => { if (m.type() === 'warning' || m.type() === 'warn') warnings.push(m.text()); });
    await page.goto(server.url + 'nothing-here');
    // More than half the origin's room: its copy cannot fit beside it.
    const big = await page.evaluate(cfg => {
      localStorage.setItem('pastolovina/replay/20261225-061500-won-best-beginner.replay', 'x'.repeat(3000000));
      localStorage.setItem('pastolovina/last.cfg', cfg);
      return localStorage.getItem('pastolovina/replay/20261225-061500-won-best-beginner.replay').length;
    }, beginner);
    assert.strictEqual(big, 3000000);
    await page.goto(server.url);
    await h.settle(page);
    assert.deepStrictEqual(await board(page), [8, 8, 10], 'the earlier last.cfg');
    assert.ok(warnings.some(w => /not copied/.test(w)), `a console note: ${warnings}`);
    assert.strictEqual(await page.evaluate(key => localStorage.getItem(key), h.storageKey('carried')), null,
                       'to be tried again');
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});
