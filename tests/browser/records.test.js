// SPDX-License-Identifier: MIT
// Best times in the browser's storage: kept the moment they are made, whatever ends the tab,
// never written over by another tab's stale copy, and a refused storage never shown as kept.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

const KEY = h.storageKey('last.cfg');
// last.cfg: the background colour's field, the beginner's name (29 characters and a
// terminator) and time.
const BACKGROUND_FIELD = 0, BEGINNER_NAME = 42, BEGINNER_TIME = 132, OLD_TIME = 666;
const BACKGROUND = 5;  // the swatch the tests pick for the screen background
const MENU_EMPTY_SPOT = [5, 470];

// The beginner board, 8 x 8 cells of 15 pixels, centred.
const COLS = 8, ROWS = 8, XOK = (640 - 15 * COLS) / 2, YOK = (480 - 15 * ROWS) / 2;
const cell = (i, j) => [XOK + 15 * i + 7, YOK + 15 * j + 7];
const click = (x, y) => `move ${x} ${y}\npress left\nrelease left\n`;

let fixture = null;
function beginner() {
  if (!fixture) {
    const file = h.beginnerFile();
    fixture = {file, layout: h.beginnerLayout(file)};
  }
  return fixture;
}

async function clickAt(page, x, y, settle = true) {
  const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.move(left + x + 0.5, top + y + 0.5);
  await page.mouse.down();
  await page.mouse.up();
  if (settle) await h.settle(page, 80);
}

// From the menu: Barvy, the background editor, a swatch, O.K., ZPET.
async function changeBackground(page) {
  for (const [x, y] of [[300, 285], [60, 154], [30 + 35 * BACKGROUND, 310], [125, 410], [60, 354]])
    await clickAt(page, x, y);
}

async function colourAt(page, x, y) {
  return (await h.canvasColours(page))[y * h.W + x];
}

// The stored last.cfg as a page of the origin reads it; null when there is none.
async function storedIn(page) {
  const text = await page.evaluate(key => localStorage.getItem(key), KEY);
  return text === null ? null : Buffer.from(text, 'base64');
}
// The same through a new tab (a missing page of the server is enough).
async function stored(browser, url) {
  const page = await browser.newPage();
  await page.goto(url + 'nothing-here');
  const bytes = await storedIn(page);
  await page.close();
  return bytes;
}

// What another tab sees once a closed or hidden tab's store has reached it: Firefox hands a
// tab's storage writes to the other tabs asynchronously, so the first look may be too early.
async function storedOnceChanged(browser, url, before) {
  let bytes = null;
  for (let i = 0; i < 50; ++i) {
    bytes = await stored(browser, url);
    if (bytes && !(before && bytes.equals(before))) break;
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  return bytes;
}

async function store(browser, url, bytes) {
  const page = await browser.newPage();
  await page.goto(url + 'nothing-here');
  await page.evaluate((key, b64) => localStorage.setItem(key, b64), KEY, bytes.toString('base64'));
  await page.close();
}

async function openGame(browser, url, time) {
  const page = await h.newPage(browser);
  await page.goto(`${url}?time=${time}`);
  await h.settle(page);
  return page;
}

// From the menu: a beginner game won, which asks for the record holder's name.
// Returns the seconds the game took at most.
async function win(page, layout) {
  await clickAt(page, 300, 45);   // Nova hra
  const started = Date.now();
  await clickAt(page, 270, 290);  // O.K.
  const isMine = (i, j) => layout.mines.some(([a, b]) => a === i && b === j);
  for (let j = 0; j < ROWS; ++j)
    for (let i = 0; i < COLS; ++i)
      if (!isMine(i, j)) await clickAt(page, ...cell(i, j), false);
  await h.settle(page, 150);
  return Math.ceil((Date.now() - started) / 1000);
}

// The record in the bytes: the name as typed, padded with spaces to 29 characters and
// terminated, and a time no longer than the game.
function assertRecord(bytes, name, seconds, what) {
  assert.ok(bytes, `${what}: nothing stored`);
  assert.strictEqual(bytes.length, 138, what);
  assert.strictEqual(bytes.toString('latin1', BEGINNER_NAME, BEGINNER_NAME + 30), name.padEnd(29, ' ') + '\0', what);
  const time = bytes.readUInt16LE(BEGINNER_TIME);
  assert.ok(time <= seconds && time < OLD_TIME, `${what}: time ${time}, the game took at most ${seconds} s`);
}

async function withServer(body, prefs = null) {
  const server = await h.serve();
  const browser = await h.launch([], prefs);
  try {
    await body(browser, server.url);
  } finally {
    await browser.close();
    await server.close();
  }
}

test('a record set in one tab survives what another tab of the origin does next', async t => {
  const {file, layout} = beginner();
  const cases = [
    {name: 'the other tab reloads', end: b => b.reload()},
    {name: 'the other tab is closed', end: b => b.close({runBeforeUnload: true})},
    // Switching tabs hides the other one; it has taken the record in meanwhile.
    {name: 'the other tab is hidden', hidden: true,
     end: async (b, a) => { await b.bringToFront(); await h.settle(b); await a.bringToFront(); }},
    {name: 'the other tab changed a colour first, then is closed', colour: true,
     end: b => b.close({runBeforeUnload: true})},
  ];
  for (const c of cases) {
    await t.test(c.name, () => withServer(async (browser, url) => {
      await store(browser, url, file);
      const b = await openGame(browser, url, layout.time);
      if (c.colour) await changeBackground(b);
      const a = await openGame(browser, url, layout.time);
      await a.bringToFront();
      const seconds = await win(a, layout);
      await a.keyboard.type('Prvni');
      await a.keyboard.press('Enter');
      await h.settle(a);
      assertRecord(await storedIn(a), 'Prvni', seconds, `${c.name}: after the record`);
      if (c.hidden) {
        await b.bringToFront();
        await h.settle(b);
        const picture = await b.evaluate(() => Array.from(document.getElementById('screen').pastolovina.settingsBytes()));
        assertRecord(Buffer.from(picture), 'Prvni', seconds, `${c.name}: the other tab's picture`);
      }
      await c.end(b, a);
      const bytes = await stored(browser, url);
      assertRecord(bytes, 'Prvni', seconds, c.name);
      assert.strictEqual(bytes.readInt16LE(BACKGROUND_FIELD), c.colour ? BACKGROUND : 0, `${c.name}: the background`);
    }));
  }
});

test('a name being typed is kept, with its time, however the tab ends', async t => {
  const {file, layout} = beginner();
  const cases = [
    {name: 'reload during the entry', typed: 'Ja', end: p => p.reload()},
    {name: 'tab closed during the entry', typed: 'Ja', end: p => p.close({runBeforeUnload: true})},
    {name: 'tab closed right after the win', typed: '', end: p => p.close({runBeforeUnload: true})},
    {name: 'tab hidden during the entry', typed: 'Ja', end: async (p, browser) => {
      const other = await browser.newPage();
      await other.bringToFront();
    }},
    // Dispatched from a script, the event runs no microtask and no task before it
    // returns: the record must be stored by then.
    {name: 'stored before pagehide returns', typed: 'Ja', end: async p => {
      const text = await p.evaluate(key => {
        window.dispatchEvent(new PageTransitionEvent('pagehide'));
        return localStorage.getItem(key);
      }, KEY);
      return Buffer.from(text, 'base64');
    }},
  ];
  for (const c of cases) {
    await t.test(c.name, () => withServer(async (browser, url) => {
      await store(browser, url, file);
      const page = await openGame(browser, url, layout.time);
      const seconds = await win(page, layout);
      if (c.typed) await page.keyboard.type(c.typed);
      await h.settle(page);
      const before = await storedIn(page);
      assert.strictEqual(before.readUInt16LE(BEGINNER_TIME), OLD_TIME, `${c.name}: nothing stored before the end`);
      const got = await c.end(page, browser);
      assertRecord(Buffer.isBuffer(got) ? got : await storedOnceChanged(browser, url, before), c.typed, seconds, c.name);
    }));
  }
});

test('a record is kept when the page crashes back at the menu',
     {skip: h.chromiumOnly('the crash is the DevTools protocol\'s Page.crash')}, () => withServer(async (browser, url) => {
  const {file, layout} = beginner();
  await store(browser, url, file);
  const page = await openGame(browser, url, layout.time);
  const seconds = await win(page, layout);
  await page.keyboard.type('Prvni');
  await page.keyboard.press('Enter');
  await h.settle(page);
  await clickAt(page, 375, 64);  // Do menu
  const crashed = new Promise(resolve => page.once('error', resolve));
  const cdp = await page.createCDPSession();
  cdp.send('Page.crash').catch(() => {});
  await crashed;
  assertRecord(await stored(browser, url), 'Prvni', seconds, 'after the crash');
}));

const download = h.download;

// The text screen after "Konec" when the save failed: the program's lines as its
// output left them on 80 columns, the missing-file message of the start first.
function failedSaveScreen() {
  const text = 'Nelze otevrit soubor last.cfg, nenactou se posledni informace ...' + 'Saving ...' +
               'Nelze zapisovat na disk, informace se neukladaji ...';
  const lines = [];
  for (let i = 0; i < text.length; i += 80) lines.push(text.slice(i, i + 80));
  return h.textScreen(lines);
}

test('a browser that refuses the storage: the page says so and the game never claims a save', async t => {
  const cases = [
    {name: 'setItem throws', prepare: page => page.evaluateOnNewDocument(() => {
      Storage.prototype.setItem = function () { throw new DOMException('refused by a policy', 'SecurityError'); };
    }), readable: true},
    // Site data blocked: the localStorage getter itself throws.
    {name: 'no storage', prefs: {profile: {default_content_setting_values: {cookies: 2}}},
     firefoxPrefs: {'network.cookie.cookieBehavior': 2}, readable: false},
    // Filled in the page itself before its scripts run, so its start finds it full.
    {name: 'storage full', fill: true, readable: true, prepare: page => page.evaluateOnNewDocument(() => {
      let n = 0;
      for (let size = 1 << 20; size >= 1; size >>= 1) {
        const chunk = 'x'.repeat(size);
        for (;;) {
          try { localStorage.setItem('filler' + n, chunk); ++n; } catch (e) { break; }
        }
      }
      window.fillers = n;
    })},
  ];
  for (const c of cases) {
    await t.test(c.name, () => withServer(async (browser, url) => {
      const page = await h.newPage(browser);
      if (c.prepare) await c.prepare(page);
      await page.goto(url);
      await h.settle(page);
      assert.strictEqual(await page.$eval('#no-storage', e => e.hidden), false, `${c.name}: the notice`);
      assert.match(await page.$eval('#no-storage', e => e.textContent),
                   /cannot be kept in this browser[^]*download last\.cfg/, c.name);
      await page.keyboard.press(' ');  // the missing-file message
      await h.settle(page);
      await changeBackground(page);
      assert.strictEqual(await colourAt(page, ...MENU_EMPTY_SPOT), BACKGROUND, c.name);
      await clickAt(page, 300, 445);  // Konec
      await page.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 5000});
      await h.settle(page);
      const d = h.differences(await h.canvasColours(page), failedSaveScreen());
      assert.strictEqual(d.count, 0, `${c.name}: the failure text, ${d.count} pixels differ, first ${JSON.stringify(d.first)}`);
      // What the game could not store can still be taken away.
      const bytes = await download(page, '#no-storage button');
      assert.strictEqual(bytes.length, 138, c.name);
      assert.strictEqual(bytes.readInt16LE(BACKGROUND_FIELD), BACKGROUND, `${c.name}: the downloaded background`);
      if (c.readable) {
        assert.strictEqual(await stored(browser, url), null, `${c.name}: nothing stored`);
        if (c.fill) {
          const [count, fillers] = await page.evaluate(() => [localStorage.length, window.fillers]);
          assert.ok(fillers > 0, `${c.name}: filled`);
          assert.strictEqual(count, fillers, `${c.name}: the filler stays, nothing added`);
        }
      }
    }, h.FIREFOX_ENGINE ? c.firefoxPrefs : c.prefs));
  }
});
