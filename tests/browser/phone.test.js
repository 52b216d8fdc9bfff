// SPDX-License-Identifier: MIT
// The page on a phone: the picture's size at a phone's viewports held either way up, no
// scrolling, the note to turn the phone, and the fingers: a tap uncovers, a held touch
// flags, two fingers zoom and a tap on the zoomed picture lands on the cell under it, and
// a double tap with two fingers or the "zoom out" button zooms back out. Touch screens
// are Chromium's device emulation; Firefox, which has none, gets the same sizes and the
// same fingers through WebDriver BiDi's touch actions on its desktop page.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const h = require('./harness');

const PHONES = [
  {name: 'a phone held upright', width: 390, height: 844, dpr: 3, mode: 'sharp', turn: true},
  {name: 'a phone on its side', width: 844, height: 390, dpr: 3, mode: 'crisp', turn: false},
];

async function withPhone(phone, query, body) {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser, phone.width, phone.height, phone.dpr);
    if (!h.FIREFOX_ENGINE)
      await page.setViewport({width: phone.width, height: phone.height, deviceScaleFactor: phone.dpr,
                              hasTouch: true, isMobile: true});
    await page.goto(server.url + query);
    await h.settle(page);
    await body(page);
  } finally {
    await browser.close();
    await server.close();
  }
}

// The largest fit of the stage's room, in device pixels per picture pixel.
const fitOf = (room, dpr) => Math.min(room.width * dpr / h.W, room.height * dpr / h.H);

test('on a phone the picture fills its room by the rule, nothing scrolls, and upright it asks to be turned',
     async () => {
  for (const phone of PHONES) {
    await withPhone(phone, '', async page => {
      const got = await page.evaluate(() => {
        const screen = document.getElementById('screen'), doc = document.scrollingElement;
        const room = document.getElementById('stage').getBoundingClientRect(), box = screen.getBoundingClientRect();
        return {room: {width: room.width, height: room.height}, box: {width: box.width, height: box.height},
                mode: screen.dataset.mode, dpr: devicePixelRatio, innerWidth, innerHeight,
                scrolls: doc.scrollWidth > innerWidth || doc.scrollHeight > innerHeight,
                turn: getComputedStyle(document.getElementById('turn')).display !== 'none'};
      });
      assert.deepStrictEqual([got.innerWidth, got.innerHeight, got.dpr], [phone.width, phone.height, phone.dpr]);
      const fit = fitOf(got.room, got.dpr), whole = Math.floor(fit);
      assert.strictEqual(got.mode, phone.mode, phone.name);
      const factor = phone.mode === 'crisp' ? whole : fit;
      if (phone.mode === 'crisp') assert.ok(whole >= 0.75 * fit, phone.name);
      else assert.ok(whole < 0.75 * fit, phone.name);
      assert.ok(Math.abs(got.box.width * got.dpr - h.W * factor) < 0.6, `${phone.name}: width ${got.box.width}`);
      assert.ok(Math.abs(got.box.height * got.dpr - h.H * factor) < 0.6, `${phone.name}: height ${got.box.height}`);
      // Upright, the picture spans the phone's width; on its side it is at least 5/6 of the height.
      if (phone.turn) assert.ok(Math.abs(got.box.width - phone.width) < 0.6, phone.name);
      else assert.ok(got.box.height >= phone.height * 5 / 6 * 0.75, phone.name);
      assert.strictEqual(got.scrolls, false, `${phone.name}: the page scrolls`);
      assert.strictEqual(got.turn, phone.turn, `${phone.name}: the note to turn the phone`);
    });
  }
});

// ---- Fingers, in CSS pixels of the viewport. Through the DevTools protocol every event
// carries all the fingers on the screen; through WebDriver BiDi each finger is a touch
// source of its own, moved one after the other.
async function fingers(page) {
  if (h.FIREFOX_ENGINE) {
    let down = [];
    return {
      async put(points) { for (const [x, y] of points) down.push(await page.touchscreen.touchStart(x, y)); },
      async move(points) { for (let i = 0; i < points.length; ++i) await down[i].move(...points[i]); },
      async lift() { for (const d of down) await d.end(); down = []; },
    };
  }
  const cdp = await page.createCDPSession();
  const down = new Map();
  const send = type => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: [...down.values()].map(([x, y], id) => ({x, y, id, radiusX: 1, radiusY: 1, force: 1}))});
  return {
    async put(points) { points.forEach((p, i) => down.set(i, p)); await send('touchStart'); },
    async move(points) { points.forEach((p, i) => down.set(i, p)); await send('touchMove'); },
    async lift() {
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      down.clear();
    },
  };
}
const pause = ms => new Promise(r => setTimeout(r, ms));

// Where a picture pixel's middle is on the screen, from the frame, the zoom and the fit
// alone (not from the canvas's own box, which the page maps the pointer with).
async function onScreen(page, x, y) {
  const {frame, zoom} = await page.evaluate(() => {
    const f = document.getElementById('frame').getBoundingClientRect();
    return {frame: {left: f.left, top: f.top, width: f.width}, zoom: document.getElementById('screen').pastolovina.zoom()};
  });
  const k = frame.width / h.W;
  return [frame.left + zoom.x + zoom.zoom * (x + 0.5) * k, frame.top + zoom.y + zoom.zoom * (y + 0.5) * k];
}

test('fingers on a phone: a tap, a held touch and a tap on the zoomed picture act on their cells', async () => {
  const layout = h.mineLayout();
  const isMine = (i, j) => layout.mines.some(([a, b]) => a === i && b === j);
  const safe = [];
  for (let j = 0; j < h.ROWS; ++j) for (let i = 0; i < h.COLS; ++i) if (!isMine(i, j)) safe.push([i, j]);
  const first = safe[safe.length - 1], mine = layout.mines.find(([i, j]) => i || j);
  const start = `time ${layout.time}\nkey 13\nmove 300 45\npress left\nrelease left\nmove 270 290\npress left\nrelease left\n` +
                `move ${h.cell(...first).join(' ')}\npress left\nrelease left\n` +
                `move ${h.cell(...mine).join(' ')}\npress right\nrelease right\nshot before.png\n`;
  // The zoomed tap goes to a safe cell the first tap left covered.
  const before = h.pngColours(path.join(h.runHeadless(start), 'before.png'));
  const covered = ([i, j]) => before[h.cell(i, j)[1] * h.W + h.cell(i, j)[0]] !== before[h.cell(...first)[1] * h.W + h.cell(...first)[0]];
  const second = safe.find(c => covered(c) && (c[0] !== first[0] || c[1] !== first[1]));
  assert.ok(second, 'a safe cell still covered');
  const dir = h.runHeadless(start + `move ${h.cell(...second).join(' ')}\npress left\nrelease left\nshot after.png\n`);
  const want = h.pngColours(path.join(dir, 'after.png'));
  // The game's clock read-out, top right, shows the seconds that passed.
  const differing = (got, wanted) => {
    let n = 0, first = null;
    for (let i = 0; i < h.W * h.H; ++i) {
      const x = i % h.W, y = Math.floor(i / h.W);
      if ((x >= 400 && y <= 20) || got[i] === wanted[i]) continue;
      if (!first) first = {x, y, got: got[i], want: wanted[i]};
      ++n;
    }
    return {count: n, first};
  };
  for (const phone of PHONES) {
    await withPhone(phone, `?time=${layout.time}`, async page => {
      const hand = await fingers(page);
      const tap = async (x, y) => {
        await hand.put([await onScreen(page, x, y)]);
        await hand.lift();
        await h.settle(page, 80);
      };
      await tap(320, 240);  // the missing-file message
      await tap(300, 45);
      await tap(270, 290);
      await tap(...h.cell(...first));
      await hand.put([await onScreen(page, ...h.cell(...mine))]);
      await pause(700);
      await hand.lift();
      await h.settle(page, 80);
      assert.strictEqual(differing(await h.canvasColours(page), before).count, 0, `${phone.name}: tap and hold`);

      // Two fingers spread apart around the second cell: the picture zooms in about them.
      const [cx, cy] = await onScreen(page, ...h.cell(...second));
      await hand.put([[cx - 20, cy], [cx + 20, cy]]);
      for (let d = 30; d <= 80; d += 10) await hand.move([[cx - d, cy], [cx + d, cy]]);
      await hand.lift();
      await h.settle(page, 80);
      const zoom = await page.evaluate(() => document.getElementById('screen').pastolovina.zoom());
      assert.ok(zoom.zoom > 3, `${phone.name}: zoomed ${zoom.zoom}`);
      // Zoomed, the picture is drawn at the next whole factor up (at most 4) and scaled down.
      const shown = await page.evaluate(() => document.getElementById('screen').pastolovina.shown());
      const view = await page.$eval('#view', v => [v.hidden, v.width, getComputedStyle(v).imageRendering]);
      const drawn = Math.min(4, Math.ceil(shown.factor * zoom.zoom));
      assert.deepStrictEqual([shown.drawn, ...view], [drawn, false, 640 * drawn, 'auto'], `${phone.name}: the zoomed picture`);
      assert.strictEqual(differing(await h.canvasColours(page), before).count, 0, `${phone.name}: the zoom plays nothing`);
      const cellPx = await page.$eval('#frame', (f, W) => f.getBoundingClientRect().width / W, h.W);
      const [zx, zy] = await onScreen(page, ...h.cell(...second));
      assert.ok(Math.hypot(zx - cx, zy - cy) < 15 * cellPx, `${phone.name}: the cell stays near the fingers`);
      await tap(...h.cell(...second));
      const d = differing(await h.canvasColours(page), want);
      assert.strictEqual(d.count, 0, `${phone.name}: the zoomed tap, ${d.count} pixels differ, first ${JSON.stringify(d.first)}`);

      // A double tap with two fingers zooms out, and so does the button.
      for (let n = 0; n < 2; ++n) {
        await hand.put([[cx - 30, cy], [cx + 30, cy]]);
        await hand.lift();
        await pause(60);
      }
      assert.strictEqual((await page.evaluate(() => document.getElementById('screen').pastolovina.zoom())).zoom, 1,
                         `${phone.name}: the double tap`);
      await hand.put([[cx - 20, cy], [cx + 20, cy]]);
      for (let d = 30; d <= 60; d += 10) await hand.move([[cx - d, cy], [cx + d, cy]]);
      await hand.lift();
      assert.ok((await page.evaluate(() => document.getElementById('screen').pastolovina.zoom())).zoom > 1);
      // Firefox's desktop page has no coarse pointer, so the button stays folded away there.
      assert.strictEqual(await page.$eval('#unzoom', b => getComputedStyle(b).display !== 'none' && !b.disabled),
                         !h.FIREFOX_ENGINE);
      if (h.FIREFOX_ENGINE) await page.$eval('#unzoom', b => b.click());
      else await page.click('#unzoom');
      assert.strictEqual((await page.evaluate(() => document.getElementById('screen').pastolovina.zoom())).zoom, 1,
                         `${phone.name}: the button`);
    });
  }
});
