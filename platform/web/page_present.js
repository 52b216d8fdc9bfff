// SPDX-License-Identifier: MIT
// The page's presents: the program's picture (or the text screen) painted into the canvas in
// the program's palette, the parts drawn since the last present only, and the game's arrow
// as the pointer.
(function (web) {
  'use strict';
  const W = web.W, H = web.H;

  // The palette and the game's arrow come from the program's set-up call. ImageData's
  // bytes are R, G, B, A: as a little-endian 32-bit word that is 0xAABBGGRR.
  const palette = new Uint32Array(16);
  let arrow = [];  // rows of 'X' black outline, 'o' white body, '.' the picture through

  const canvas = Module.canvas;
  const ctx = canvas.getContext('2d', {alpha: false});
  const image = ctx.createImageData(W, H);
  const pixels = new Uint32Array(image.data.buffer);

  let picture = 0, font = 0;          // addresses in the program's memory
  let frameRequested = false;
  const viewport = Module.viewport;
  // Read by the tests and the benchmark: presents made, when the first picture of
  // graphics mode was shown, and how long each input took to reach the screen.
  // A latency runs from the input event's own time stamp to the present after it.
  const stats = {presents: 0, programPresents: 0, firstPicture: 0, latencies: []};
  let inputAt = 0;
  // at: when the input happened, on the clock of performance.now (an event's timeStamp).
  function inputArrived(at) {
    if (!inputAt) inputAt = at;
  }

  // The program's picture, font, palette and arrow, from its set-up call.
  function show(picturePtr, fontPtr, palettePtr, arrowPtr, arrowW, arrowH) {
    picture = picturePtr, font = fontPtr;
    for (let i = 0; i < 16; ++i) {
      const rgb = HEAPU32[(palettePtr >> 2) + i];
      palette[i] = (0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >>> 16)) >>> 0;
    }
    arrow = [];
    for (let y = 0; y < arrowH; ++y)
      arrow.push(String.fromCharCode(...HEAPU8.subarray(arrowPtr + y * (arrowW + 1), arrowPtr + y * (arrowW + 1) + arrowW)));
    cursors = {};
  }

  // ---- Presents. The program presents the picture itself, when its poll policy says
  // (an input's answer at once); the text screen and the end are presented on the
  // next animation frame, at most one a frame.
  function requestPresent() {
    if (frameRequested) return;
    frameRequested = true;
    requestAnimationFrame(() => { if (frameRequested) present(); });
  }
  // The parts of the picture drawn since the last present; whole when the mode changed.
  const MAX_DAMAGE = 16;
  let damaged = [], wholePicture = true, shownGraphics = false;
  function damage(x1, y1, x2, y2) {
    if (wholePicture) return;
    damaged.push([x1, y1, x2, y2]);
    if (damaged.length > MAX_DAMAGE) wholePicture = true;
  }
  function paintBox([x1, y1, x2, y2]) {
    for (let y = y1; y <= y2; ++y) {
      const row = picture + y * W;
      for (let x = x1; x <= x2; ++x) pixels[y * W + x] = palette[HEAPU8[row + x] & 15];
    }
    ctx.putImageData(image, 0, 0, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  }
  function paintPicture() {
    if (wholePicture) {
      const src = HEAPU8.subarray(picture, picture + W * H);
      for (let i = 0; i < W * H; ++i) pixels[i] = palette[src[i] & 15];
      ctx.putImageData(image, 0, 0);
    } else {
      damaged.forEach(paintBox);
    }
  }
  function present() {
    frameRequested = false;
    const graphics = web.graphics;
    if (graphics !== shownGraphics) wholePicture = true;
    if (graphics && picture) paintPicture();
    else {
      web.paintText(pixels, palette, font);
      ctx.putImageData(image, 0, 0);
    }
    shownGraphics = graphics;
    viewport.presented();
    damaged = [];
    wholePicture = false;
    updateCursor();
    stats.presents++;
    if (graphics && !stats.firstPicture) stats.firstPicture = performance.now();
    if (inputAt) {
      if (stats.latencies.length < 10000) stats.latencies.push(performance.now() - inputAt);
      inputAt = 0;
    }
  }
  function presentNow() {
    present();
    stats.programPresents++;
  }

  // ---- The game's arrow as the pointer, at the picture's whole scale nearest its fit.
  let cursors = {};
  function arrowCursor(k) {
    const c = document.createElement('canvas');
    c.width = arrow[0].length * k;
    c.height = arrow.length * k;
    const g = c.getContext('2d');
    arrow.forEach((line, y) => [...line].forEach((ch, x) => {
      if (ch === '.') return;
      g.fillStyle = ch === 'X' ? '#000' : '#fff';
      g.fillRect(x * k, y * k, k, k);
    }));
    return c.toDataURL();
  }
  function updateCursor() {
    let wanted = 'default';
    if (web.graphics) {
      // A pointer the keys or a pad moved is drawn by page_steer.js, not as the cursor.
      if (!web.pointerVisible || !arrow.length || (web.steering && web.steering.on)) wanted = 'none';
      else {
        const dpr = window.devicePixelRatio || 1;
        const scale = viewport.cursorScale();
        const key = scale + '@' + dpr;
        if (!cursors[key]) {
          const url = arrowCursor(scale);
          cursors[key] = [`image-set(url("${url}") ${dpr}x) 0 0, default`, `url("${url}") 0 0, default`];
        }
        wanted = cursors[key];
      }
    }
    const choices = Array.isArray(wanted) ? wanted : [wanted];
    if (canvas.dataset.cursor === choices[0]) return;
    canvas.dataset.cursor = choices[0];
    for (const choice of choices) {
      canvas.style.cursor = choice;
      if (canvas.style.cursor) break;  // the browser took it
    }
  }
  function fit() {
    viewport.fit();
    updateCursor();
  }
  viewport.onFit(updateCursor);

  Object.assign(web, {stats, inputArrived, show, requestPresent, damage, present: presentNow, fit, updateCursor,
                      arrowRows: () => arrow});
})(Module.webParts);
