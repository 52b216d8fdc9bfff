// SPDX-License-Identifier: MIT
// The PC text screen on the canvas: 80 x 25 cells of Debian's VGA 8 x 16 console font,
// light grey on black, the 400 rows centred in the picture.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const zlib = require('node:zlib');
const h = require('./harness');

const FONT = '/usr/share/consolefonts/Uni2-VGA16.psf.gz';
const TOP = 40, LIGHTGRAY = 7;

// The glyph rows of each Unicode character, read from the font file itself.
function glyphs() {
  const d = zlib.gunzipSync(fs.readFileSync(FONT));
  assert.ok(d[0] === 0x36 && d[1] === 0x04 && d[3] === 16 && (d[2] & 2), 'a PSF1 font of 16 rows with a Unicode table');
  const count = d[2] & 1 ? 512 : 256;
  const of = new Map();
  let pos = 4 + count * 16;
  for (let g = 0; g < count; ++g) {
    for (;;) {
      const u = d.readUInt16LE(pos);
      pos += 2;
      if (u === 0xFFFF) break;
      if (!of.has(u)) of.set(u, d.subarray(4 + g * 16, 4 + g * 16 + 16));
    }
  }
  return of;
}

// The expected screen for lines of text, written from the top left.
function screen(lines) {
  const of = glyphs();
  const out = new Int8Array(h.W * h.H);
  lines.forEach((line, row) => [...line].forEach((ch, col) => {
    const rows = of.get(ch.codePointAt(0));
    for (let y = 0; y < 16; ++y)
      for (let x = 0; x < 8; ++x)
        if (rows[y] & (0x80 >> x)) out[(TOP + row * 16 + y) * h.W + col * 8 + x] = LIGHTGRAY;
  }));
  return out;
}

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
