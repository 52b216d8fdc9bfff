// SPDX-License-Identifier: MIT
// The PC text screen on the canvas: 80 x 25 cells of Debian's VGA 8 x 16 console font,
// light grey on black, the 400 rows centred in the picture.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const screen = h.textScreen;

test('the text screen shows the missing-file message and, after Konec, the farewell', async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url);
    await h.settle(page);
    const message = 'Nelze otevrit soubor last.cfg, nenactou se posledni informace ...';
    let d = h.differences(await h.canvasColours(page), screen([message]));
    assert.strictEqual(d.count, 0, `missing-file message: ${d.count} pixels differ, first ${JSON.stringify(d.first)}`);

    await page.keyboard.press('x');  // any key answers it
    await h.settle(page);
    const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
    await page.mouse.click(left + 300, top + 445);  // Konec
    await page.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 5000});
    await h.settle(page);
    // "Saving ..." was cleared by the save; the farewell stays after the end.
    d = h.differences(await h.canvasColours(page), screen(['A to je vse pratele ...']));
    assert.strictEqual(d.count, 0, `farewell: ${d.count} pixels differ, first ${JSON.stringify(d.first)}`);
    assert.strictEqual(await page.$eval('#again', b => b.hidden), false);
  } finally {
    await browser.close();
    await server.close();
  }
});
