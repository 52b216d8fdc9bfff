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
    const page = await h.newPage(browser, options.width || 1000, options.height || 800, options.dpr || 1);
    if (options.touch) await page.setViewport({width: 1000, height: 800, deviceScaleFactor: 1, hasTouch: true});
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
    await page.mouse.move(999, 0);  // beyond the canvas, top right: clamped to (639, 0)
    await page.mouse.up();
    await page.mouse.move(...await onPicture(page, 300, 45));
    await h.settle(page);
    assertSame(await h.canvasColours(page), h.pngColours(path.join(dir, 'back.png')), 'hover after the release');
  });
});

test('the picture takes the largest whole scale of device pixels and maps the pointer through it',
     async () => {
  const dir = h.runHeadless('key 13\nmove 300 205\nshot hover.png\n');
  const cases = [
    {name: 'density 1', dpr: 1, width: 1000, height: 800},
    {name: 'density 2', dpr: 2, width: 1000, height: 800},
    {name: 'density 1.5', dpr: 1.5, width: 1500, height: 1100},
    {name: 'window too small', dpr: 1, width: 500, height: 300},
  ];
  for (const c of cases) {
    await withPage(c, async page => {
      const got = await page.evaluate(() => {
        const canvas = document.getElementById('screen'), stage = canvas.parentElement;
        const room = stage.getBoundingClientRect(), box = canvas.getBoundingClientRect(), dpr = devicePixelRatio;
        return {scale: Number(canvas.dataset.scale), dpr, width: box.width * dpr, height: box.height * dpr,
                fits: Math.floor(Math.min(room.width * dpr / 640, room.height * dpr / 480)),
                scrolls: stage.scrollWidth > stage.clientWidth || stage.scrollHeight > stage.clientHeight,
                rendering: getComputedStyle(canvas).imageRendering};
      });
      assert.strictEqual(got.scale, Math.max(1, got.fits), c.name);
      assert.strictEqual(Math.round(got.width), 640 * got.scale, c.name);
      assert.strictEqual(Math.round(got.height), 480 * got.scale, c.name);
      assert.strictEqual(got.rendering, 'pixelated', c.name);
      assert.strictEqual(got.scrolls, got.fits < 1, c.name);
      await page.keyboard.press('Enter');
      await h.settle(page);
      await page.evaluate(() => document.getElementById('screen').scrollIntoView());
      await page.mouse.move(...await onPicture(page, 300, 205));
      await h.settle(page);
      assertSame(await h.canvasColours(page), h.pngColours(path.join(dir, 'hover.png')), `${c.name}: hover`);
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
