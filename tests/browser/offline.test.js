// SPDX-License-Identifier: MIT
// The page as a web app: its manifest and icons; the service worker: it controls the page
// after the first visit, the game opens and plays with the network gone, and a new
// build's files are what one reload shows; and Chromium finds the page installable
// (Page.getInstallabilityErrors, Chromium only). Chromium's network is turned off through
// the DevTools protocol, for the page and its worker; Firefox's, which WebDriver BiDi
// cannot turn off, by closing the server, so that every connection is refused.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('./harness');

const MISSING = 'Nelze otevrit soubor last.cfg, nenactou se posledni informace ...';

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

// The network off for the page and for its service worker.
async function offline(browser, page, server) {
  if (h.FIREFOX_ENGINE) { await server.close(); return; }
  const conditions = {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1};
  const sessions = [await page.createCDPSession()];
  for (const target of browser.targets())
    if (target.type() === 'service_worker') sessions.push(await target.createCDPSession());
  for (const s of sessions) {
    await s.send('Network.enable');
    await s.send('Network.emulateNetworkConditions', conditions);
  }
}

async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
  return page.evaluate(async () => (await caches.keys()).filter(k => k.startsWith('pastolovina-')));
}

async function menuAfterMessage(page, what) {
  await h.settle(page);
  let d = h.differences(await h.canvasColours(page), h.textScreen([MISSING]));
  assert.strictEqual(d.count, 0, `${what}: the text screen, ${d.count} pixels differ`);
  await page.keyboard.press('Enter');
  await h.settle(page);
  const dir = h.runHeadless('key 13\nshot menu.png\n');
  d = h.differences(await h.canvasColours(page), h.pngColours(path.join(dir, 'menu.png')));
  assert.strictEqual(d.count, 0, `${what}: the menu, ${d.count} pixels differ, first ${JSON.stringify(d.first)}`);
}

test('after one visit the service worker keeps the page: it opens and plays with the network off', async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url);
    await h.settle(page);
    const caches = await controlled(page);
    assert.strictEqual(caches.length, 1, `one build kept: ${caches}`);
    const asked = server.asked.length;
    await offline(browser, page, server);
    await page.reload();
    if (!h.FIREFOX_ENGINE) assert.strictEqual(await page.evaluate(() => navigator.onLine), false);
    await menuAfterMessage(page, 'offline');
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
    await controlled(page);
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

// A copy of the site as another build would make it: another page and another version
// of the service worker.
function newBuild(site) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-site-'));
  for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(dir, f));
  const index = path.join(dir, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>Pastolovina</title>',
                                                                 '<title>Pastolovina (new build)</title>'));
  const sw = path.join(dir, 'sw.js');
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const BUILD = '([0-9a-f]+)';/, "const BUILD = 'new$1';"));
  return dir;
}

test('a new build\'s files are what one reload shows, and the old build\'s are dropped', async () => {
  const old = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-site-'));
  for (const f of fs.readdirSync(h.SITE)) fs.copyFileSync(path.join(h.SITE, f), path.join(old, f));
  const next = newBuild(h.SITE);
  // One server whose folder is swapped, as a host's is by a deployment.
  let site = old;
  const server = await h.serve('/games/pastolovina/', () => site);
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url);
    await h.settle(page);
    const before = await controlled(page);
    site = next;
    await page.reload();
    await h.settle(page);
    assert.strictEqual(await page.title(), 'Pastolovina (new build)', 'one reload');
    await page.waitForFunction(old => caches.keys().then(k => k.length === 1 && k[0] !== old), {timeout: 10000},
                               before[0]);
    // Offline, the kept files are the new build's.
    await offline(browser, page, server);
    await page.reload();
    assert.strictEqual(await page.title(), 'Pastolovina (new build)', 'offline after the new build');
    await menuAfterMessage(page, 'the new build offline');
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(old, {recursive: true, force: true});
    fs.rmSync(next, {recursive: true, force: true});
  }
});
