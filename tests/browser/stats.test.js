// SPDX-License-Identifier: MIT
// The page's statistics and shared links: games ended in two tabs are all in the log after
// a reload, counted in the panel as the desktop's --stats counts the same lines, and drawn
// in its chart; a stored replay's "share" link holds the replay, and a link (the desktop's
// --replay-link) plays in a fresh profile marked as shared, changing nothing there until
// the player keeps it; damaged and foreign links are refused with a plain message; a
// replay file dropped on the page plays.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {execFileSync} = require('node:child_process');
const h = require('./harness');

const KEY = h.storageKey('last.cfg');
const GAMES = h.storageKey('game/');
const REPLAYS = h.storageKey('replay/');
// This folder's storage but the mark that its old unfoldered entries were carried over.
const OWN = h.storageKey(''), CARRIED = h.storageKey('carried');
const GAME = process.env.PASTOLOVINA_GAME || path.join(h.ROOT, 'build', 'pastolovina');
const COLS = 8, ROWS = 8, XOK = (640 - 15 * COLS) / 2, YOK = (480 - 15 * ROWS) / 2;
const cell = (i, j) => [XOK + 15 * i + 7, YOK + 15 * j + 7];
const click = (x, y) => `move ${x} ${y}\npress left\nrelease left\n`;
const DO_MENU = [375, 65];
const sleep = ms => new Promise(r => setTimeout(r, ms));

async function clickAt(page, x, y, settle = true) {
  const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.move(left + x + 0.5, top + y + 0.5);
  await page.mouse.down();
  await page.mouse.up();
  if (settle) await h.settle(page, 80);
}
const stored = (page, prefix) => page.evaluate(p => Object.keys(localStorage).filter(k => k.startsWith(p)).sort()
  .map(k => [k, localStorage.getItem(k)]), prefix);

// A lost beginner game recorded by the runner: its replay's text and its end picture.
function recordedLoss(file, time) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-share-'));
  fs.writeFileSync(path.join(dir, 'last.cfg'), file);
  fs.writeFileSync(path.join(dir, 'script.txt'), `time ${time}\n` + click(300, 45) + click(270, 290) +
                   click(...cell(0, 0)) + 'shot lost.png\nwait 1500\n' + click(...DO_MENU) + click(300, 445));
  execFileSync(h.HEADLESS, ['--record', 'script.txt'], {cwd: dir, stdio: 'ignore'});
  const name = fs.readdirSync(path.join(dir, 'replays'))[0];
  const file_ = path.join(dir, 'replays', name);
  return {dir, name, file: file_, text: fs.readFileSync(file_, 'utf8'), lost: h.pngColours(path.join(dir, 'lost.png'))};
}

const fromLink = link => zlib.inflateRawSync(Buffer.from(link.slice(link.indexOf('#replay=') + 8), 'base64url')).toString();

test('games ended in two tabs and a reload are all counted, as --stats counts them', async () => {
  const file = h.beginnerFile();
  const {time, mines} = h.beginnerLayout(file);
  const isMine = (i, j) => mines.some(([a, b]) => a === i && b === j);
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const a = await h.newPage(browser), b = await h.newPage(browser);
    await a.goto(server.url + 'nothing-here');
    await a.evaluate((key, b64) => localStorage.setItem(key, b64), KEY, file.toString('base64'));
    for (const page of [a, b]) {
      await page.goto(`${server.url}?time=${time}`);
      await h.settle(page);
    }
    // A wins (with a best time and its holder), then B loses, then A loses; the tab
    // played in is in front, as a player's is.
    await a.bringToFront();
    await clickAt(a, 300, 45);
    await clickAt(a, 270, 290);
    for (let j = 0; j < ROWS; ++j)
      for (let i = 0; i < COLS; ++i)
        if (!isMine(i, j)) await clickAt(a, ...cell(i, j), false);
    await h.settle(a, 150);
    await a.keyboard.type('A');
    await a.keyboard.press('Enter');
    await h.settle(a, 150);
    await clickAt(a, ...DO_MENU);
    for (const page of [b, a]) {
      await page.bringToFront();
      await clickAt(page, 300, 45);
      await clickAt(page, 270, 290);
      await clickAt(page, ...cell(0, 0));
      await clickAt(page, ...DO_MENU);
    }
    await a.reload();
    await h.settle(a);
    const lines = await stored(a, GAMES);
    assert.strictEqual(lines.length, 3, JSON.stringify(lines));
    assert.deepStrictEqual(lines.map(([, l]) => l.split(' ')[3]), ['won', 'lost', 'lost']);
    for (const [, line] of lines) assert.match(line, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ 8x8 10 (won|lost) \d+ \d+ \d+ \d+ \d+ \d+\n$/);

    await a.click('#stats-button');
    await a.waitForSelector('#stats .stats-table');
    const panel = await a.evaluate(() => {
      const out = {};
      for (const row of document.querySelectorAll('#stats .stats-category[data-category="beginner"] tr[data-figure]'))
        out[row.dataset.figure] = [...row.querySelectorAll('td')].map(td => td.textContent);
      const chart = document.querySelector('#stats svg.stats-chart[data-category="beginner"]');
      return {rows: out, time: chart.querySelectorAll('circle.time').length, rate: chart.querySelectorAll('circle.rate').length,
              categories: document.querySelectorAll('#stats .stats-category').length};
    });
    assert.strictEqual(panel.categories, 1);
    assert.deepStrictEqual(panel.rows.games[1], '3');
    assert.deepStrictEqual(panel.rows.wins[1], '1');
    assert.deepStrictEqual(panel.rows['win %'][1], '33.3');
    assert.deepStrictEqual(panel.rows['current streak'][1], '0');
    assert.deepStrictEqual(panel.rows['longest streak'][1], '1');
    assert.strictEqual(panel.time, 1);
    assert.strictEqual(panel.rate, 1);

    // The desktop reads the same lines to the same figures.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-stats-'));
    fs.writeFileSync(path.join(dir, 'games.log'), lines.map(([, l]) => l).join(''));
    const out = execFileSync(GAME, ['--stats'], {cwd: dir, encoding: 'utf8'});
    for (const [figure, [, all]] of Object.entries(panel.rows)) {
      const row = out.split('\n').find(l => l.trim().startsWith(figure + ' '));
      assert.ok(row && row.trim().endsWith(' ' + all), `${figure}: ${all} against ${row}`);
    }
    assert.deepStrictEqual(a.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a shared link holds the replay and plays in a fresh profile, changing nothing there', async () => {
  const file = h.beginnerFile();
  const {time} = h.beginnerLayout(file);
  const game = recordedLoss(file, time);
  const server = await h.serve();
  let browser = await h.launch();
  try {
    // "share" on a stored replay: the link holds the very text.
    const page = await h.newPage(browser);
    await page.goto(server.url + 'nothing-here');
    await page.evaluate((key, text) => localStorage.setItem(key, text), REPLAYS + game.name, game.text);
    await page.goto(server.url);
    await h.settle(page);
    await page.click('#replays-button');
    await page.evaluate(name => [...document.querySelectorAll(`#replays li[data-name="${name}"] button`)]
      .find(b => b.textContent === 'share').click(), game.name);
    await page.waitForSelector('#share-link');
    const shown = await page.$eval('#share-status', e => e.textContent);
    assert.match(shown, /^(The link is copied|Copy the link) \(\d+ characters\):/);
    const link = await page.$eval('#share-link', e => e.value);
    assert.ok(link.startsWith(server.url + '#replay='), link);
    assert.strictEqual(fromLink(link), game.text);
    assert.ok(link.length < 4000, `a beginner game's link is ${link.length} characters`);
    await browser.close();

    // The desktop's link of the same game, opened in a fresh profile.
    const desktop = execFileSync(GAME, ['--replay-link', game.file, server.url], {encoding: 'utf8'}).trim();
    assert.strictEqual(fromLink(desktop), game.text);
    browser = await h.launch();
    const fresh = await h.newPage(browser);
    await fresh.goto(desktop);
    await fresh.waitForFunction(() => document.title === 'Pastolovina (shared replay)', {timeout: 10000});
    assert.ok(await fresh.$('#shared-mark'));
    // The fragment is gone from the address: a reload gives the player's own game.
    assert.strictEqual(await fresh.evaluate(() => location.hash), '');
    let seen = false;
    for (let k = 0; k < 100 && !seen; ++k) {
      await sleep(100);
      seen = h.differences(await h.canvasColours(fresh), game.lost).count === 0;
    }
    assert.ok(seen, 'the shared replay never showed its end dialog');
    await fresh.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 20000});
    await sleep(1200);  // past the page's look at the program's replays
    const before = await fresh.evaluate((own, carried) => Object.keys(localStorage)
      .filter(k => k.startsWith(own) && k !== carried), OWN, CARRIED);
    assert.deepStrictEqual(before, [], 'a shared replay stored something of its own');
    await fresh.click('#shared-mark button');
    const kept = await stored(fresh, REPLAYS);
    assert.strictEqual(kept.length, 1);
    assert.ok(kept[0][0].startsWith(REPLAYS), kept[0][0]);
    assert.match(kept[0][0].slice(REPLAYS.length), /^\d{8}-\d{6}-lost-shared\.replay$/);
    assert.strictEqual(kept[0][1], game.text);
    assert.deepStrictEqual(await stored(fresh, KEY), []);
    assert.deepStrictEqual(fresh.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a damaged, too long or foreign link is refused in plain words, and the game starts', async () => {
  const server = await h.serve();
  const browser = await h.launch();
  const packed = text => zlib.deflateRawSync(Buffer.from(text)).toString('base64url');
  const cases = [
    ['not base64url', '#replay=@@@!', /^The shared game cannot be played: the link is damaged\./],
    ['no deflate stream', '#replay=' + Buffer.from('plain text, not packed').toString('base64url'),
     /^The shared game cannot be played: the link is damaged\./],
    ['a stream cut short', '#replay=' + packed('pastolovina replay 2\n'.repeat(50)).slice(0, 20),
     /^The shared game cannot be played: the link is damaged\./],
    ['more than any game', '#replay=' + zlib.deflateRawSync(Buffer.alloc(65 << 20), {level: 9}).toString('base64url'),
     /^The shared game cannot be played: it holds more than any game\./],
    ['no replay', '#replay=' + packed('<img src=x onerror=alert(1)>'),
     /^The shared game cannot be played: .*not a replay/],
  ];
  try {
    for (const [name, fragment, said] of cases) {
      const page = await h.newPage(browser);
      const dialogs = [];
      page.on('dialog', d => { dialogs.push(d.message()); d.dismiss(); });
      await page.goto(server.url + fragment);
      await page.waitForFunction(() => !document.getElementById('share-status').hidden, {timeout: 15000});
      const text = await page.$eval('#share-status', e => e.textContent);
      assert.match(text, said, name);
      await h.settle(page);
      assert.ok(!/replay/.test(await page.title()), `${name}: ${await page.title()}`);
      assert.strictEqual(await page.$$eval('#share-status img', e => e.length), 0);
      assert.deepStrictEqual(dialogs, [], name);
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a replay file dropped on the page plays it', async () => {
  const file = h.beginnerFile();
  const {time} = h.beginnerLayout(file);
  const game = recordedLoss(file, time);
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url);
    await h.settle(page);
    await Promise.all([page.waitForNavigation(), page.evaluate((name, text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], name, {type: 'text/plain'}));
      const target = document.getElementById('screen');
      target.dispatchEvent(new DragEvent('dragover', {dataTransfer: data, bubbles: true, cancelable: true}));
      target.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
    }, game.name, game.text)]);
    await page.waitForFunction(() => document.title === 'Pastolovina (replay)', {timeout: 10000});
    let seen = false;
    for (let k = 0; k < 100 && !seen; ++k) {
      await sleep(100);
      seen = h.differences(await h.canvasColours(page), game.lost).count === 0;
    }
    assert.ok(seen, 'the dropped replay never showed its end dialog');
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('on a phone "share" hands the link to the share sheet; the keyboard alone reaches "share" and the panel',
     {skip: h.chromiumOnly('touch emulation')}, async () => {
  const file = h.beginnerFile();
  const {time} = h.beginnerLayout(file);
  const game = recordedLoss(file, time);
  const server = await h.serve();
  const browser = await h.launch();
  try {
    // A phone on its side, its share sheet standing in for the system's.
    const phone = await h.newPage(browser, 844, 390, 3);
    await phone.setViewport({width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true});
    await phone.evaluateOnNewDocument(() => {
      window.__shared = [];
      navigator.share = async data => { window.__shared.push(data); };
    });
    await phone.goto(server.url + 'nothing-here');
    await phone.evaluate((key, text) => localStorage.setItem(key, text), REPLAYS + game.name, game.text);
    await phone.goto(server.url);
    await h.settle(phone);
    await phone.tap('#replays-button');
    const share = await phone.evaluateHandle(name => [...document.querySelectorAll(`#replays li[data-name="${name}"] button`)]
      .find(b => b.textContent === 'share'), game.name);
    await share.tap();
    await phone.waitForFunction(() => window.__shared.length === 1, {timeout: 10000});
    const sent = await phone.evaluate(() => window.__shared[0]);
    assert.strictEqual(fromLink(sent.url), game.text);
    assert.match(await phone.$eval('#share-status', e => e.textContent), /^The link is shared \(\d+ characters\):/);

    // The keyboard alone: from the page's first control, Tab to the buttons, Enter to press them.
    const page = await h.newPage(browser);
    await page.goto(server.url);
    await h.settle(page);
    await page.focus('#download');
    // The panels stand above the footer, so a player goes back to them (Shift+Tab).
    const tabTo = async (test_, label, back = false) => {
      for (let i = 0; i < 40; ++i) {
        if (back) await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        if (back) await page.keyboard.up('Shift');
        if (await page.evaluate(test_, label)) return true;
      }
      return false;
    };
    const focusedIs = label => document.activeElement && document.activeElement.textContent === label;
    assert.ok(await tabTo(focusedIs, 'statistics'), 'no Tab reaches "statistics"');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('stats').hidden);
    assert.ok(await tabTo(focusedIs, 'replays', true), 'no Tab reaches "replays"');
    await page.keyboard.press('Enter');
    assert.ok(await tabTo(focusedIs, 'share', true), 'no Tab reaches "share"');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#share-link');
    assert.strictEqual(fromLink(await page.$eval('#share-link', e => e.value)), game.text);
    assert.deepStrictEqual([...(phone.errors || []), ...(page.errors || [])], []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a browser that refuses to store the games log lets the game go on', async () => {
  const file = h.beginnerFile();
  const {time} = h.beginnerLayout(file);
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    const warnings = [];
    page.on('console', m => { if (m.type() === 'warn' || m.type() === 'warning') warnings.push(m.text()); });
    await page.evaluateOnNewDocument(prefix => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (String(key).startsWith(prefix)) throw new DOMException('full', 'QuotaExceededError');
        return setItem.call(this, key, value);
      };
    }, GAMES);
    await page.goto(server.url + 'nothing-here');
    await page.evaluate((key, b64) => localStorage.setItem(key, b64), KEY, file.toString('base64'));
    await page.goto(`${server.url}?time=${time}`);
    await h.settle(page);
    const away = async () => {
      const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
      await page.mouse.move(left + 620, top + 10);
      await h.settle(page, 150);
      return h.canvasColours(page);
    };
    const menu = await away();
    for (let round = 0; round < 2; ++round) {
      await clickAt(page, 300, 45);
      await clickAt(page, 270, 290);
      await clickAt(page, ...cell(0, 0));
      await clickAt(page, ...DO_MENU);
    }
    assert.strictEqual(h.differences(await away(), menu).count, 0, 'not back at the menu');
    assert.strictEqual(warnings.filter(w => w.includes('refused the games log')).length, 1, warnings.join('\n'));
    assert.deepStrictEqual(await stored(page, GAMES), []);
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});
