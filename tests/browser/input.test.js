// SPDX-License-Identifier: MIT
// The page's input and scale: touch, pointer capture, keys the browser keeps, and the
// mapping of positions through the scale on high-density screens.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const h = require('./harness');

async function withPage(options, body) {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser, options.width, options.height, options.dpr);
    if (options.touch) await page.setViewport({width: 800, height: 640, deviceScaleFactor: 1, hasTouch: true});
    await page.goto(server.url + (options.query || ''));
    await h.settle(page);
    await body(page);
  } finally {
    await browser.close();
    await server.close();
  }
}

// Page coordinates of a picture pixel's middle, whatever the scale.
async function onPicture(page, x, y) {
  const r = await page.$eval('#screen', c => { const b = c.getBoundingClientRect(); return [b.left, b.top, b.width]; });
  const k = r[2] / h.W;
  return [r[0] + (x + 0.5) * k, r[1] + (y + 0.5) * k];
}

function assertSame(got, want, what, skip = () => false) {
  let n = 0, first = null;
  for (let i = 0; i < h.W * h.H; ++i) {
    const x = i % h.W, y = Math.floor(i / h.W);
    if (skip(x, y) || got[i] === want[i]) continue;
    if (!first) first = {x, y, got: got[i], want: want[i]};
    ++n;
  }
  assert.strictEqual(n, 0, `${what}: ${n} pixels differ, first ${JSON.stringify(first)}`);
}

// The game's clock read-out, top right, shows the seconds that passed.
const clockReadout = (x, y) => x >= 400 && y <= 20;

test('a tap uncovers and a touch held half a second flags', async () => {
  const layout = h.mineLayout();
  const isMine = (i, j) => layout.mines.some(([a, b]) => a === i && b === j);
  let safe = [0, 1];
  for (let j = 0; j < h.ROWS; ++j) for (let i = 0; i < h.COLS; ++i) if (!isMine(i, j)) safe = [i, j];
  const mine = layout.mines.find(([i, j]) => i || j);
  const dir = h.runHeadless(`time ${layout.time}\nkey 13\n` +
    'move 300 45\npress left\nrelease left\nmove 270 290\npress left\nrelease left\n' +
    `move ${h.cell(...safe).join(' ')}\npress left\nrelease left\n` +
    `move ${h.cell(...mine).join(' ')}\npress right\nrelease right\nshot touched.png\n`);
  await withPage({touch: true, query: `?time=${layout.time}`}, async page => {
    const tap = async (x, y) => {
      await page.touchscreen.tap(...await onPicture(page, x, y));
      await h.settle(page, 80);
    };
    await tap(320, 240);  // a tap answers the missing-file message, as Enter does
    await tap(300, 45);
    await tap(270, 290);
    await tap(...h.cell(...safe));
    await page.touchscreen.touchStart(...await onPicture(page, ...h.cell(...mine)));
    await new Promise(r => setTimeout(r, 700));
    await page.touchscreen.touchEnd();
    await h.settle(page, 80);
    assertSame(await h.canvasColours(page), h.pngColours(path.join(dir, 'touched.png')), 'after the touches',
               clockReadout);
  });
});

test('a press on the picture released outside the page is seen as released', async () => {
  const dir = h.runHeadless('key 13\nmove 300 45\npress left\nmove 639 0\nrelease left\nmove 300 45\nshot back.png\n');
  await withPage({}, async page => {
    await page.keyboard.press('Enter');
    await h.settle(page);
    await page.mouse.move(...await onPicture(page, 300, 45));
    await page.mouse.down();
    // Beyond the canvas, top right: clamped to (639, 0). WebDriver moves only within the
    // viewport, so in Firefox it is the viewport's last pixel.
    await page.mouse.move(h.FIREFOX_ENGINE ? page.viewport().width - 1 : 999, 0);
    await page.mouse.up();
    await page.mouse.move(...await onPicture(page, 300, 45));
    await h.settle(page);
    assertSame(await h.canvasColours(page), h.pngColours(path.join(dir, 'back.png')), 'hover after the release');
  });
});

// The rule for a room of CSS pixels: a whole factor of device pixels where it fills at
// least three quarters of the largest fit, else the largest fit drawn at the next whole
// factor up.
function expectedShow(roomWidth, roomHeight, dpr) {
  const fit = Math.min(roomWidth * dpr / h.W, roomHeight * dpr / h.H);
  const whole = Math.floor(fit + 1e-9);
  return whole >= 1 && whole >= 0.75 * fit ? {mode: 'crisp', factor: whole, drawn: whole}
                                          : {mode: 'sharp', factor: fit, drawn: Math.max(1, Math.ceil(fit - 1e-9))};
}

// What the page shows: the room, the picture's box in device pixels, the canvases.
function shownOnPage() {
  const screen = document.getElementById('screen'), view = document.getElementById('view');
  const room = document.getElementById('stage').getBoundingClientRect(), box = screen.getBoundingClientRect();
  const dpr = devicePixelRatio, doc = document.scrollingElement;
  return {room: [room.width, room.height], dpr, width: box.width * dpr, height: box.height * dpr,
          mode: screen.dataset.mode, scale: Number(screen.dataset.scale),
          scrolls: doc.scrollWidth > innerWidth || doc.scrollHeight > innerHeight,
          rendering: getComputedStyle(screen).imageRendering, viewShown: !view.hidden,
          viewSize: [view.width, view.height], viewRendering: getComputedStyle(view).imageRendering,
          viewBox: (b => [b.width * dpr, b.height * dpr])(view.getBoundingClientRect())};
}

// The second canvas holds the picture at a whole factor: every picture pixel a square of
// k x k equal pixels, the colour of the program's own pixel.
async function viewIsWhole(page, k) {
  return page.evaluate(k => {
    const screen = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const view = document.getElementById('view').getContext('2d').getImageData(0, 0, 640 * k, 480 * k).data;
    let bad = 0;
    for (let y = 0; y < 480 * k; ++y)
      for (let x = 0; x < 640 * k; ++x) {
        const s = 4 * (Math.floor(y / k) * 640 + Math.floor(x / k)), v = 4 * (y * 640 * k + x);
        if (view[v] !== screen[s] || view[v + 1] !== screen[s + 1] || view[v + 2] !== screen[s + 2]) ++bad;
      }
    return bad;
  }, k);
}

test('the picture fits the room, crisp at a whole factor or sharp bilinear, and maps the pointer through it',
     async () => {
  const dir = h.runHeadless('key 13\nmove 300 205\nshot hover.png\n');
  const cases = [
    {name: 'density 1, room for 1', dpr: 1, width: 800, height: 640, mode: 'crisp'},
    {name: 'density 2, between 2 and 3', dpr: 2, width: 1000, height: 750, mode: 'sharp'},
    {name: 'density 1.5, room for 3', dpr: 1.5, width: 1500, height: 1100, mode: 'crisp'},
    {name: 'a 700 x 500 window', dpr: 1, width: 700, height: 500, mode: 'sharp'},
    {name: 'a 1920 x 1080 window', dpr: 1, width: 1920, height: 1080, mode: 'crisp'},
    {name: 'window too small', dpr: 1, width: 500, height: 300, mode: 'sharp'},
  ];
  for (const c of cases) {
    await withPage(c, async page => {
      await page.keyboard.press('Enter');
      await h.settle(page);
      const got = await page.evaluate(shownOnPage);
      const want = expectedShow(got.room[0], got.room[1], got.dpr);
      assert.strictEqual(got.mode, c.mode, c.name);
      assert.strictEqual(got.mode, want.mode, c.name);
      assert.ok(Math.abs(got.scale - want.factor) < 1e-3, `${c.name}: scale ${got.scale}, want ${want.factor}`);
      assert.ok(Math.abs(got.width - 640 * want.factor) < 0.6 && Math.abs(got.height - 480 * want.factor) < 0.6,
                `${c.name}: ${got.width} x ${got.height} device pixels for ${want.factor}`);
      assert.ok(got.width <= got.room[0] * got.dpr + 0.5 && got.height <= got.room[1] * got.dpr + 0.5, c.name);
      assert.strictEqual(got.scrolls, false, `${c.name}: the page scrolls`);
      if (want.mode === 'crisp') {
        assert.strictEqual(got.rendering, 'pixelated', c.name);
        assert.strictEqual(got.viewShown, false, c.name);
      } else {
        assert.strictEqual(got.viewShown, true, c.name);
        assert.deepStrictEqual(got.viewSize, [640 * want.drawn, 480 * want.drawn], c.name);
        assert.strictEqual(got.viewRendering, 'auto', `${c.name}: scaled down smoothly`);
        assert.ok(Math.abs(got.viewBox[0] - got.width) < 0.6, `${c.name}: the drawn picture covers the program's`);
        assert.strictEqual(await viewIsWhole(page, want.drawn), 0, `${c.name}: the drawn picture`);
      }
      await page.mouse.move(...await onPicture(page, 300, 205));
      await h.settle(page);
      assertSame(await h.canvasColours(page), h.pngColours(path.join(dir, 'hover.png')), `${c.name}: hover`);
      if (want.mode === 'sharp') assert.strictEqual(await viewIsWhole(page, want.drawn), 0, `${c.name}: after a present`);
    });
  }
});

test('the page takes only the keys the game uses', async () => {
  const cases = [
    {key: 'Backspace', taken: true},
    {key: 'Enter', taken: true},
    {key: 'a', taken: true},
    {key: 'ArrowLeft', taken: true},
    {key: 'F1', taken: true},
    {key: 'F5', taken: false},
    {key: 'F12', taken: false},
    {key: 'Tab', taken: false},  // it moves the focus through the page
    {key: 'Control+a', taken: false},
  ];
  await withPage({}, async page => {
    await page.keyboard.press('Enter');
    await h.settle(page);
    await page.evaluate(() => {
      window.__prevented = {};
      window.addEventListener('keydown', e => { window.__prevented[e.key] = e.defaultPrevented; });
    });
    for (const c of cases) {
      const parts = c.key.split('+');
      for (const k of parts) await page.keyboard.down(k);
      for (const k of [...parts].reverse()) await page.keyboard.up(k);
      const prevented = await page.evaluate(k => window.__prevented[k], parts[parts.length - 1]);
      assert.strictEqual(prevented, c.taken, c.key);
    }
    // The context menu never opens over the picture.
    const menu = await page.evaluate(() => {
      const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      document.getElementById('screen').dispatchEvent(e);
      return e.defaultPrevented;
    });
    assert.strictEqual(menu, true);
    // Alt+Enter toggles full screen and gives the game no key.
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: 3000});
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement === null, {timeout: 3000});
  });
});

test('the desktop pointer over the picture is the game\'s arrow while the driver shows it', async () => {
  await withPage({}, async page => {
    const cursor = () => page.$eval('#screen', c => getComputedStyle(c).cursor);
    assert.match(await cursor(), /^(default|auto)$/, 'text screen');
    await page.keyboard.press('Enter');
    await h.settle(page);
    assert.match(await cursor(), /url\("data:image\/png/, 'menu');
    // Konec ends graphics mode, and the text screen has no arrow of its own.
    const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
    await page.mouse.click(left + 300, top + 445);
    await page.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 5000});
    await h.settle(page);
    assert.match(await cursor(), /^(default|auto)$/, 'after the end');
  });
});
