// SPDX-License-Identifier: MIT
// The page as a web app: its manifest and icons; the service worker: it controls the page
// after the first visit and the game opens and plays with the network gone (h.offline);
// and Chromium finds the page installable (Page.getInstallabilityErrors, Chromium only).
// New builds are versions.test.js's, copies on one host copies.test.js's.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

// A PNG's width and height from its header.
function pngSize(bytes) {
  assert.strictEqual(bytes.toString('latin1', 1, 4), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the page links a web app manifest with its name, icons, standalone display and black colours',
     async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url);
    const links = await page.evaluate(() => ({
      manifest: document.querySelector('link[rel=manifest]').href,
      icon: document.querySelector('link[rel~=icon]').href,
    }));
    const manifestUrl = new URL(links.manifest);
    assert.ok(manifestUrl.href.startsWith(server.url), 'the manifest sits beside the page');
    const manifest = JSON.parse(fs.readFileSync(path.join(h.SITE, manifestUrl.pathname.slice(new URL(server.url).pathname.length))));
    assert.strictEqual(manifest.name, 'Pastolovina');
    assert.strictEqual(manifest.short_name, 'Pastolovina');
    assert.strictEqual(manifest.display, 'standalone');
    assert.match(manifest.orientation, /^landscape/);
    assert.strictEqual(manifest.theme_color, '#000000');
    assert.strictEqual(manifest.background_color, '#000000');
    assert.strictEqual(new URL(manifest.start_url, manifestUrl).href, server.url);
    // The icons for any use; the maskable one is page.test.js's.
    const sizes = manifest.icons.filter(i => i.purpose !== 'maskable').map(i => i.sizes).sort();
    assert.deepStrictEqual(sizes, ['192x192', '512x512']);
    // The icons are the game's own, drawn by the runner: a flagged cell, whole squares
    // of the 16 x 16 cut-out.
    for (const icon of manifest.icons) {
      const n = Number(icon.sizes.split('x')[0]);
      const url = new URL(icon.src, manifestUrl);
      assert.ok(url.href.startsWith(server.url), 'relative');
      const bytes = fs.readFileSync(path.join(h.SITE, icon.src));
      assert.deepStrictEqual(pngSize(bytes), [n, n], icon.src);
      assert.strictEqual(icon.type, 'image/png');
    }
    assert.ok(links.icon.startsWith(server.url) && links.icon.endsWith('.png'), `the favicon: ${links.icon}`);
    // The favicon is the icon the runner draws: the flagged cell at (245, 165) of its picture.
    const dir = h.runHeadless(fs.readFileSync(path.join(h.ROOT, 'data', 'icon.script'), 'utf8'), {'last.cfg': ''});
    const shot = h.pngColours(path.join(dir, 'shot.png'));
    // From 128 pixels up the cell is drawn anew with smooth edges on a transparent
    // ground, so the favicon is held to what such a drawing of the runner's cell keeps:
    // the ground transparent along the top and left edges, the face's dark grey in the
    // middle of the cut-out's point (12, 12), and the flag's red in the middle of most
    // of the points where the cut-out has it.
    const icon = await page.evaluate(async src => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = c.height = img.naturalWidth;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return {n: img.naturalWidth, px: [...g.getImageData(0, 0, c.width, c.height).data]};
    }, links.icon);
    const f = icon.n / 16;
    const at = (x, y) => icon.px.slice(4 * (y * icon.n + x), 4 * (y * icon.n + x) + 4);
    const rgb = ([r, g, b]) => (r << 16) | (g << 8) | b;
    for (let i = 0; i < icon.n; ++i) {
      assert.strictEqual(at(i, 0)[3], 0, `the top row is transparent at ${i}`);
      assert.strictEqual(at(0, i)[3], 0, `the left column is transparent at ${i}`);
    }
    const DARKGRAY = 8, RED = 4;
    assert.strictEqual(rgb(at(12 * f, 12 * f)), h.VGA[DARKGRAY], 'the face\'s grey in the middle');
    let red = 0, flag = 0;
    for (let y = 0; y < 16; ++y)
      for (let x = 0; x < 16; ++x)
        if (shot[(165 + y) * h.W + 245 + x] === RED) {
          ++red;
          const p = at(Math.floor(x * f + f / 2), Math.floor(y * f + f / 2));
          if (p[3] === 255 && rgb(p) === h.VGA[RED]) ++flag;
        }
    assert.ok(red > 0 && flag > red / 2, `the flag's red where the runner's cell has it: ${flag} of ${red}`);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('after one visit the service worker keeps the page: it opens and plays with the network off', async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url);
    await h.settle(page);
    const caches = await h.controlled(page);
    assert.strictEqual(caches.length, 1, `one build kept: ${caches}`);
    const asked = server.asked.length;
    await h.offline(browser, page, server);
    await page.reload();
    if (!h.FIREFOX_ENGINE) assert.strictEqual(await page.evaluate(() => navigator.onLine), false);
    await h.menuAfterMessage(page, 'offline');
    assert.deepStrictEqual(server.asked.slice(asked), [], 'nothing reached the server');
    // And it plays: Nova hra opens the new-game dialog as the runner's does.
    const dir = h.runHeadless('key 13\nmove 300 45\npress left\nrelease left\nshot new.png\n');
    const box = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
    await page.mouse.click(box[0] + 300.5, box[1] + 45.5);
    await h.settle(page);
    const d = h.differences(await h.canvasColours(page), h.pngColours(path.join(dir, 'new.png')));
    assert.strictEqual(d.count, 0, `offline, Nova hra: ${d.count} pixels differ`);
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('Chromium finds the page installable', {skip: h.chromiumOnly('Page.getInstallabilityErrors')}, async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url);
    await h.controlled(page);
    const cdp = await page.createCDPSession();
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepStrictEqual(installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepStrictEqual(manifest.errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});
