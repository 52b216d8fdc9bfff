// SPDX-License-Identifier: MIT
// The page as a page: nothing moves as it loads, it says what it needs where JavaScript or
// WebAssembly is missing, a sandboxed frame offers only what works there, a phone held
// sideways keeps a hint reachable, and its head and manifest describe it (language,
// description, icons for every purpose).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

async function withBrowser(body, {args = [], prefs = null, folder = h.SITE} = {}) {
  const server = await h.serve('/games/pastolovina/', folder);
  const browser = await h.launch(args, prefs);
  try {
    await body(browser, server.url, server);
  } finally {
    await browser.close();
    await server.close();
  }
}
async function phonePage(browser, phone) {
  const page = await h.newPage(browser, phone.width, phone.height, phone.dpr);
  if (phone.touch && !h.FIREFOX_ENGINE)
    await page.setViewport({width: phone.width, height: phone.height, deviceScaleFactor: phone.dpr,
                            hasTouch: true, isMobile: true});
  return page;
}

const SIZES = [
  {name: 'a phone on its side', width: 844, height: 390, dpr: 3, touch: true},
  {name: 'a phone held upright', width: 360, height: 740, dpr: 4, touch: true},
  {name: 'a laptop', width: 1350, height: 940, dpr: 1},
];

test('the picture has its size before the first paint: nothing shifts as the page loads', async () => {
  for (const size of SIZES) {
    await withBrowser(async (browser, url) => {
      const page = await phonePage(browser, size);
      await page.evaluateOnNewDocument(() => {
        window.__shifts = [];
        if (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes.includes('layout-shift'))
          new PerformanceObserver(l => { for (const e of l.getEntries()) if (!e.hadRecentInput) window.__shifts.push(e.value); })
            .observe({type: 'layout-shift', buffered: true});
        // The frame's size as the page's first script file is met.
        new MutationObserver((_, o) => {
          if (!document.querySelector('script[src]') || !document.getElementById('frame')) return;
          const r = document.getElementById('frame').getBoundingClientRect();
          window.__early = [r.width, r.height];
          o.disconnect();
        }).observe(document, {childList: true, subtree: true});
      });
      await page.goto(url);
      await h.settle(page, 300);
      const got = await page.evaluate(() => {
        const r = document.getElementById('frame').getBoundingClientRect();
        return {shifts: window.__shifts, early: window.__early, final: [r.width, r.height]};
      });
      assert.deepStrictEqual(got.early.map(Math.round), got.final.map(Math.round), `${size.name}: the frame before the scripts`);
      assert.strictEqual(got.shifts.reduce((a, b) => a + b, 0), 0, `${size.name}: layout shifts ${got.shifts}`);
    });
  }
});

test('without JavaScript or WebAssembly the page says what it needs and shows no dead controls', async () => {
  const cases = [
    // Firefox with JavaScript off runs no script of the test's either.
    {name: 'JavaScript off', message: '#no-script', says: /JavaScript/, chromiumOnly: true,
     before: page => page.setJavaScriptEnabled(false)},
    {name: 'WebAssembly missing', message: '#start-failed', says: /WebAssembly/,
     before: page => page.evaluateOnNewDocument(() => { delete window.WebAssembly; })},
    // The page's files refused (here a wasm file that is no WebAssembly).
    {name: 'the program failing to start', message: '#start-failed', says: /could not start/, broken: true},
  ];
  const broken = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-broken-'));
  fs.cpSync(h.SITE, broken, {recursive: true});
  // The program's WebAssembly, named by its contents.
  const wasm = fs.readdirSync(broken).find(f => /^pastolovina\.[0-9a-f]{16}\.wasm$/.test(f));
  assert.ok(wasm, 'the site holds no program');
  fs.writeFileSync(path.join(broken, wasm), 'not WebAssembly');
  for (const c of cases) {
    if (c.chromiumOnly && h.FIREFOX_ENGINE) continue;
    await withBrowser(async (browser, url) => {
      const page = await h.newPage(browser);
      if (c.before) await c.before(page);
      await page.goto(url);
      await new Promise(r => setTimeout(r, 1000));
      const got = await page.$eval(c.message, m => ({shown: m.getClientRects().length > 0, text: m.textContent}))
        .catch(() => ({shown: false, text: ''}));
      assert.ok(got.shown, `${c.name}: no message`);
      assert.match(got.text, c.says, c.name);
      const buttons = await page.$$eval('footer button', b => b.filter(e => e.getClientRects().length > 0).length);
      assert.strictEqual(buttons, 0, `${c.name}: controls shown that cannot work`);
    }, {folder: c.broken ? broken : h.SITE});
  }
  fs.rmSync(broken, {recursive: true, force: true});
});

// The one-file page is the one for frames: a frame without its origin cannot fetch the
// three-file page's program.
test('in a sandboxed frame the one-file page offers only what works there', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-frame-'));
  fs.copyFileSync(path.join(path.dirname(h.SITE), 'single', 'pastolovina.html'), path.join(folder, 'index.html'));
  const cases = [
    {sandbox: 'allow-scripts', stored: false, download: false, load: false},
    {sandbox: 'allow-scripts allow-same-origin', stored: true, download: false, load: true},
    {sandbox: 'allow-scripts allow-same-origin allow-downloads', stored: true, download: true, load: true},
  ];
  try {
    for (const c of cases) {
      fs.writeFileSync(path.join(folder, 'frame.html'),
                       `<!DOCTYPE html><title>frame</title><iframe sandbox="${c.sandbox}" src="index.html" width="800" height="640"></iframe>`);
      await withBrowser(async (browser, url) => {
        const page = await h.newPage(browser, 900, 700);
        await page.goto(url + 'frame.html');
        let frame = null;
        for (let i = 0; i < 100 && !frame; ++i) {
          frame = page.frames().find(f => f.url().endsWith('/index.html'));
          if (!frame) await new Promise(r => setTimeout(r, 50));
        }
        await frame.waitForFunction(() => document.getElementById('screen').pastolovina, {timeout: 10000});
        await new Promise(r => setTimeout(r, 300));
        const shown = await frame.evaluate(() => {
          const visible = e => !!e && e.getClientRects().length > 0;
          return {notice: visible(document.getElementById('no-storage')),
                  download: [...document.querySelectorAll('button.download')].some(visible),
                  load: visible(document.getElementById('load'))};
        });
        assert.deepStrictEqual(shown, {notice: !c.stored, download: c.download, load: c.load}, c.sandbox);
        if (!c.stored) {
          // A file that cannot be kept does not reload the page and lose it.
          const kept = await frame.evaluate(() => {
            window.__same = true;
            return document.getElementById('screen').pastolovina.replaceSettings(new Uint8Array(138));
          });
          await new Promise(r => setTimeout(r, 500));
          assert.strictEqual(kept, false, `${c.sandbox}: the file claimed kept`);
          assert.strictEqual(await frame.evaluate(() => window.__same), true, `${c.sandbox}: the frame reloaded`);
        }
      }, {folder});
    }
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
});

test('a phone on its side keeps a one-line hint behind a "?" control', async () => {
  const cases = [
    {name: 'a phone on its side', width: 844, height: 390, dpr: 3, touch: true, hint: true},
    {name: 'a small phone on its side', width: 740, height: 360, dpr: 4, touch: true, hint: true},
    {name: 'a laptop', width: 1350, height: 940, dpr: 1, hint: false},
  ];
  for (const c of cases) {
    await withBrowser(async (browser, url) => {
      const page = await phonePage(browser, c);
      await page.goto(url);
      await h.settle(page);
      const header = await page.$eval('header', e => getComputedStyle(e).display !== 'none');
      const button = await page.$eval('#hint-button', b => b.getClientRects().length > 0);
      assert.deepStrictEqual([header, button], [!c.hint, c.hint], `${c.name}: the header and the "?"`);
      if (!c.hint) return;
      const before = await page.$eval('#frame', f => f.getBoundingClientRect().height);
      await page.$eval('#hint-button', b => b.click());
      await h.settle(page);
      const got = await page.evaluate(() => {
        const hint = document.getElementById('hint'), doc = document.scrollingElement;
        return {shown: hint.getClientRects().length > 0, lines: hint.getBoundingClientRect().height / parseFloat(getComputedStyle(hint).lineHeight),
                expanded: document.getElementById('hint-button').getAttribute('aria-expanded'), text: hint.textContent,
                scrolls: doc.scrollWidth > innerWidth || doc.scrollHeight > innerHeight,
                frame: document.getElementById('frame').getBoundingClientRect().height};
      });
      assert.ok(got.shown && got.expanded === 'true', `${c.name}: the hint`);
      assert.ok(got.lines < 1.5, `${c.name}: the hint takes ${got.lines} lines`);
      assert.match(got.text, /zoom/);
      assert.strictEqual(got.scrolls, false, `${c.name}: the page scrolls`);
      assert.ok(got.frame <= before, `${c.name}: the picture keeps within its room`);
      await page.$eval('#hint-button', b => b.click());
      assert.strictEqual(await page.$eval('#hint', e => e.hidden), true, `${c.name}: the "?" folds it away`);
    });
  }
});

test('the page\'s head and manifest describe it, with an icon for every purpose', async () => {
  await withBrowser(async (browser, url) => {
    const page = await h.newPage(browser);
    await page.goto(url);
    await h.settle(page);
    const head = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      description: (document.querySelector('meta[name=description]') || {}).content,
      apple: (document.querySelector('link[rel=apple-touch-icon]') || {}).href,
      label: document.getElementById('screen').getAttribute('aria-label'),
    }));
    assert.strictEqual(head.lang, 'en');
    assert.ok(head.description && head.description.length > 30, `description ${head.description}`);
    assert.match(head.label, /Czech/);
    assert.ok(head.apple, 'no apple-touch-icon');
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.ok(manifest.description);
    const purposes = manifest.icons.flatMap(i => (i.purpose || 'any').split(' '));
    assert.ok(purposes.includes('any') && purposes.includes('maskable'), `purposes ${purposes}`);
    // Every icon is there at its size; a maskable one fills its square and keeps its
    // drawing inside the safe zone, the middle circle 0.8 of its size across.
    const icons = [...manifest.icons, {src: head.apple}];
    for (const icon of icons) {
      const got = await page.evaluate(async src => {
        const image = new Image();
        image.src = src;
        await image.decode();
        const c = document.createElement('canvas');
        c.width = image.naturalWidth, c.height = image.naturalHeight;
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        const d = g.getImageData(0, 0, c.width, c.height).data;
        const n = c.width;
        let transparent = 0, outside = 0;
        for (let y = 0; y < n; ++y)
          for (let x = 0; x < n; ++x) {
            const i = 4 * (y * n + x);
            if (d[i + 3] < 255) ++transparent;
            const lit = d[i] + d[i + 1] + d[i + 2] > 0;
            if (lit && Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) > 0.4 * n) ++outside;
          }
        return {width: c.width, height: c.height, transparent, outside};
      }, new URL(icon.src, url).href);
      if (icon.sizes) assert.strictEqual(`${got.width}x${got.height}`, icon.sizes, icon.src);
      if ((icon.purpose || '').includes('maskable'))
        assert.deepStrictEqual([got.transparent, got.outside], [0, 0], `${icon.src}: not maskable`);
    }
  });
});

// The favicon is asked of the host once, at the first visit: a reload, in which the
// browser may ask for it more than once, has it from the worker's cache of this build.
test('the favicon is fetched from the host once, not at every load', async () => {
  for (const caching of ['last-modified', 'max-age=600']) {
    const server = await h.serve('/games/pastolovina/', h.SITE, caching);
    const browser = await h.launch();
    try {
      const page = await h.newPage(browser);
      await page.goto(server.url);
      await h.settle(page);
      await h.controlled(page);
      const icon = await page.evaluate(() => new URL(document.querySelector('link[rel=icon]').href).pathname);
      const asked = () => server.log.filter(a => a.path === icon).length;
      await new Promise(r => setTimeout(r, 1000));
      assert.strictEqual(asked(), 1, `${caching}: the first visit fetched ${icon} ${asked()} times`);
      for (let i = 0; i < 2; ++i) {
        await page.reload();
        await h.settle(page);
        await new Promise(r => setTimeout(r, 1000));
      }
      assert.strictEqual(asked(), 1, `${caching}: two reloads fetched ${icon} again`);
    } finally {
      await browser.close();
      await server.close();
    }
  }
});
