// SPDX-License-Identifier: MIT
// The page in one file (build-web/single/pastolovina.html): opened from the disk it shows
// the text screen, plays, and keeps last.cfg where the browser lets a file:// page store;
// inside a frame sandboxed without allow-same-origin it plays, says on the page that it
// cannot store, and the game says its save failed.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

const SINGLE = process.env.PASTOLOVINA_SINGLE || path.join(path.dirname(h.SITE), 'single', 'pastolovina.html');
const MISSING = 'Nelze otevrit soubor last.cfg, nenactou se posledni informace ...';
// Opened from the disk, the page's folder is the file's.
const KEY = h.storageKey('last.cfg', new URL('.', 'file://' + SINGLE).pathname);

function failedSaveScreen() {
  const text = MISSING + 'Saving ...' + 'Nelze zapisovat na disk, informace se neukladaji ...';
  const lines = [];
  for (let i = 0; i < text.length; i += 80) lines.push(text.slice(i, i + 80));
  return h.textScreen(lines);
}
const menu = () => h.pngColours(path.join(h.runHeadless('key 13\nshot menu.png\n'), 'menu.png'));

function same(got, want, what) {
  const d = h.differences(got, want);
  assert.strictEqual(d.count, 0, `${what}: ${d.count} pixels differ, first ${JSON.stringify(d.first)}`);
}

// A click on a picture pixel of the game in frame (the page's own frame or a child).
async function clickPicture(page, frame, x, y) {
  const inner = await frame.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width]; });
  let outer = [0, 0];
  if (frame !== page.mainFrame()) {
    const element = await frame.frameElement();
    const box = await element.boundingBox();
    outer = [box.x, box.y];
  }
  const k = inner[2] / h.W;
  await page.mouse.click(outer[0] + inner[0] + (x + 0.5) * k, outer[1] + inner[1] + (y + 0.5) * k);
}

test('the one-file page names no other file', () => {
  const html = fs.readFileSync(SINGLE, 'utf8');
  assert.doesNotMatch(html, /<script[^>]+src=|<link[^>]+rel="manifest"|pastolovina\.wasm"/);
  assert.doesNotMatch(html, /<link[^>]+href="(?!data:)/, 'no linked file');
});

test('opened from the disk, the one-file page plays and keeps last.cfg where the browser lets it', async () => {
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    const url = 'file://' + SINGLE;
    await page.goto(url);
    await h.settle(page);
    same(await h.canvasColours(page), h.textScreen([MISSING]), 'the text screen');
    await page.keyboard.press('Enter');
    await h.settle(page);
    same(await h.canvasColours(page), menu(), 'the menu');
    const stores = await page.$eval('#no-storage', e => e.hidden);
    // Chromium lets a page from the disk store; where a browser does not, the page says so.
    if (!h.FIREFOX_ENGINE) assert.strictEqual(stores, true, 'Chromium stores for file://');
    await clickPicture(page, page.mainFrame(), 300, 445);  // Konec saves
    await page.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 5000});
    if (stores) {
      const kept = await page.evaluate(key => localStorage.getItem(key), KEY);
      assert.strictEqual(Buffer.from(kept || '', 'base64').length, 138, 'last.cfg stored');
      await page.reload();
      await h.settle(page);
      const start = await h.canvasColours(page);
      assert.notStrictEqual(h.differences(start, h.textScreen([MISSING])).count, 0, 'no missing-file message after the save');
    } else {
      assert.match(await page.$eval('#no-storage', e => e.textContent), /cannot be kept in this browser/);
      same(await h.canvasColours(page), failedSaveScreen(), 'the failed save');
    }
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
  }
});

test('in a frame sandboxed without allow-same-origin the one-file page plays and says it cannot store',
     async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-frame-'));
  fs.copyFileSync(SINGLE, path.join(dir, 'pastolovina.html'));
  fs.writeFileSync(path.join(dir, 'index.html'),
                   '<!DOCTYPE html><html><body style="margin:0">' +
                   '<iframe sandbox="allow-scripts" src="pastolovina.html" width="800" height="640" ' +
                   'style="border:0"></iframe></body></html>');
  const server = await h.serve('/host/', dir);
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser, 820, 660);
    await page.goto(server.url);
    let frame = null;
    await page.waitForFunction(() => document.querySelector('iframe'));
    for (let i = 0; i < 100 && !frame; ++i) {
      frame = page.frames().find(f => f !== page.mainFrame() && f.url().endsWith('pastolovina.html')) || null;
      if (!frame) await new Promise(r => setTimeout(r, 50));
    }
    assert.ok(frame, 'the frame');
    assert.strictEqual(await frame.evaluate(() => origin), 'null', 'the frame has no origin of its own');
    await frame.waitForFunction(() => document.getElementById('screen').pastolovina, {timeout: 10000});
    await h.settle(frame);
    same(await h.canvasColours(frame), h.textScreen([MISSING]), 'the text screen');
    assert.strictEqual(await frame.$eval('#no-storage', e => e.hidden), false, 'the notice');
    assert.match(await frame.$eval('#no-storage', e => e.textContent), /cannot be kept in this browser/);
    await clickPicture(page, frame, 320, 240);  // a click answers the missing-file message
    await h.settle(frame);
    same(await h.canvasColours(frame), menu(), 'the menu');
    await clickPicture(page, frame, 300, 445);  // Konec
    await frame.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 5000});
    await h.settle(frame);
    same(await h.canvasColours(frame), failedSaveScreen(), 'the failed save');
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
