// SPDX-License-Identifier: MIT
// Two tabs and the save lock: a tab paused in the debugger inside its save keeps the other from storing;
// the other says so outside the picture, keeps its change and stores it, merged, at its next save or as it
// closes, when the paused tab merges again.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const KEY = h.storageKey('last.cfg');
const BACKGROUND_FIELD = 0, WIDTH_FIELD = 36, HEIGHT_FIELD = 38, MINES_FIELD = 40;
const BACKGROUND = 5;  // the swatch the tests pick for the screen background
const FAILED = 'pastolovina: last.cfg not saved now (another copy of the game is saving); ' +
               'the changes are kept for the next save';

async function clickAt(page, x, y, settle = true) {
  const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.move(left + x + 0.5, top + y + 0.5);
  await page.mouse.down();
  await page.mouse.up();
  if (settle) await h.settle(page, 80);
}

async function storedIn(page) {
  const text = await page.evaluate(key => localStorage.getItem(key), KEY);
  return text === null ? null : Buffer.from(text, 'base64');
}

// From the menu: Nastaveni, Expert, O.K.; leaving the screen saves.
async function chooseExpert(page, settleLast = true) {
  await clickAt(page, 300, 125);
  await clickAt(page, 520, 180);
  await clickAt(page, 320, 410, settleLast);
}

// The cases: how B's kept change reaches the storage after A went on.
const CASES = [
  {name: 'at B\'s next save moment', closed: false},
  // Closed while A is still paused: B's save of its closing cannot wait and goes on
  // without the lock; A, storing, finds that and merges again.
  {name: 'B closed meanwhile', closed: true},
];

test('a tab paused in the debugger inside its save keeps the other tab from storing until its next save',
     {skip: h.chromiumOnly('the pause is the DevTools protocol\'s Debugger domain')}, async t => {
  for (const c of CASES) await t.test(c.name, async () => {
    const server = await h.serve();
    const browser = await h.launch();
    try {
      const url = server.url;
      const a = await h.newPage(browser);
      await a.goto(url);
      await h.settle(a);
      await a.keyboard.press(' ');  // the missing-file message
      await h.settle(a);
      const b = await h.newPage(browser);
      const said = [];
      b.on('console', m => said.push(m.text()));
      await b.goto(url);
      await h.settle(b);
      await b.keyboard.press(' ');
      await h.settle(b);
      const stored = await storedIn(b);

      // A stops where its save hands the written file to the storage, holding the lock.
      await a.bringToFront();
      const cdp = await a.createCDPSession();
      await cdp.send('Debugger.enable');
      const {result} = await cdp.send('Runtime.evaluate',
                                      {expression: 'document.getElementById(\'screen\').pastolovina.unlockFile'});
      const {breakpointId} = await cdp.send('Debugger.setBreakpointOnFunctionCall', {objectId: result.objectId});
      const paused = new Promise(resolve => cdp.once('Debugger.paused', resolve));
      // Barvy, the background editor, a swatch, O.K., ZPET: the save.
      for (const [x, y] of [[300, 285], [60, 154], [30 + 35 * BACKGROUND, 310], [125, 410]]) await clickAt(a, x, y);
      await clickAt(a, 60, 354, false);
      // The page's polling keeps the tab drawing until the save reaches the breakpoint.
      await Promise.race([paused, h.settle(a, 80, 60000).catch(() => {})]);
      await paused;

      await b.bringToFront();
      await chooseExpert(b, false);
      await b.waitForFunction(() => !document.getElementById('save-failed').hidden, {timeout: 20000});
      assert.strictEqual(await b.$eval('#save-failed', e => e.textContent), FAILED, 'the notice');
      assert.ok(said.includes(FAILED), `the console: ${JSON.stringify(said)}`);
      assert.deepStrictEqual(await storedIn(b), stored, 'nothing stored meanwhile');
      if (c.closed) {
        await b.close({runBeforeUnload: true});
        await a.bringToFront().catch(() => {});
      }

      await cdp.send('Debugger.removeBreakpoint', {breakpointId});
      await cdp.send('Debugger.resume');
      const reader = c.closed ? await browser.newPage() : b;
      if (c.closed) await reader.goto(url + 'nothing-here');
      await reader.waitForFunction(key => {
        const t = localStorage.getItem(key);
        return t !== null && atob(t).charCodeAt(0) === 5;
      }, {timeout: 10000}, KEY);
      if (!c.closed) {
        assert.strictEqual((await storedIn(b)).readInt16LE(WIDTH_FIELD), 10, 'A stored its own change alone');
        // B's next save moment: the settings screen left again.
        await h.settle(b);
        await clickAt(b, 300, 125);
        await clickAt(b, 320, 410);
      }
      const bytes = await storedIn(reader);
      assert.strictEqual(bytes.readInt16LE(BACKGROUND_FIELD), BACKGROUND, 'A\'s colour');
      assert.deepStrictEqual([bytes.readInt16LE(WIDTH_FIELD), bytes.readInt16LE(HEIGHT_FIELD),
                              bytes.readInt16LE(MINES_FIELD)], [30, 16, 99], 'B\'s board');
    } finally {
      await browser.close();
      await server.close();
    }
  });
});
