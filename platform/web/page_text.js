// SPDX-License-Identifier: MIT
// The page's PC text screen: what the program prints before graphics start and after they
// end, 80 x 25 cells of the 8 x 16 font, drawn into the picture by the presents.
(function (web) {
  'use strict';
  const COLS = 80, ROWS = 25, CELL_W = 8, CELL_H = 16;
  const TEXT_TOP = (web.H - ROWS * CELL_H) / 2;  // the 640 x 400 text screen sits centred
  const TEXT_COLOUR = 7;                         // light grey on black

  const cells = new Uint8Array(COLS * ROWS).fill(32);
  let row = 0, col = 0;
  function newline() {
    col = 0;
    if (++row < ROWS) return;
    cells.copyWithin(0, COLS);
    cells.fill(32, (ROWS - 1) * COLS);
    row = ROWS - 1;
  }
  function putByte(b) {
    if (b === 10) newline();
    else if (b === 13) col = 0;
    else if (b === 8) col = Math.max(0, col - 1);
    else if (b !== 7) {
      if (col >= COLS) newline();
      cells[row * COLS + col++] = b;
    }
    if (!web.graphics) web.requestPresent();
  }
  let errLine = [];
  function putErrByte(b) {
    if (b !== 10) { errLine.push(b); return; }
    console.warn(String.fromCharCode(...errLine));
    errLine = [];
  }
  function clearText() {
    cells.fill(32);
    row = col = 0;
    if (!web.graphics) web.requestPresent();
  }

  // The screen into the picture's pixels, in the palette's colours, with the font at
  // font in the program's memory (none yet: black).
  function paintText(pixels, palette, font) {
    const W = web.W;
    pixels.fill(palette[0]);
    if (!font) return;
    const ink = palette[TEXT_COLOUR];
    for (let r = 0; r < ROWS; ++r) {
      for (let c = 0; c < COLS; ++c) {
        const glyph = font + cells[r * COLS + c] * CELL_H;
        for (let y = 0; y < CELL_H; ++y) {
          const bits = HEAPU8[glyph + y];
          if (!bits) continue;
          const at = (TEXT_TOP + r * CELL_H + y) * W + c * CELL_W;
          for (let x = 0; x < CELL_W; ++x) if (bits & (0x80 >> x)) pixels[at + x] = ink;
        }
      }
    }
  }

  Object.assign(web, {putByte, putErrByte, clearText, paintText});
})(Module.webParts);
