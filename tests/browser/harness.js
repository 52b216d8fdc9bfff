// SPDX-License-Identifier: MIT
// Shared by the browser tests and the page benchmark: a static server for build-web/site,
// Debian's Chromium or Firefox ESR through puppeteer-core (PASTOLOVINA_BROWSER=chromium or
// firefox, Chromium when unset), and the page's canvas as colour numbers.
'use strict';
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {execFileSync} = require('node:child_process');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.PASTOLOVINA_SITE || path.join(ROOT, 'build-web', 'site');
const HEADLESS = process.env.PASTOLOVINA_HEADLESS || path.join(ROOT, 'build', 'pastolovina-headless');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const ENGINE = process.env.PASTOLOVINA_BROWSER || 'chromium';
if (ENGINE !== 'chromium' && ENGINE !== 'firefox') throw new Error(`PASTOLOVINA_BROWSER=${ENGINE}: chromium or firefox`);
const FIREFOX_ENGINE = ENGINE === 'firefox';
// For a test (or a case) that needs the DevTools protocol or a Chromium-only feature:
// the reason it is skipped in Firefox, or false in Chromium.
const chromiumOnly = why => (FIREFOX_ENGINE ? `Chromium only: ${why}` : false);
const W = 640, H = 480;

const VGA = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
             0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

// Serves the site folder under a sub-path (relative URLs must work anywhere),
// gzip-compressed when the browser asks for it, as a static host would.
// Records the bytes each response put on the wire, and every address asked for in order.
// site may be a function giving the folder at each request (a deployment swaps it).
// caching is what the host says of its files: 'no-store' (the tests' default: every load
// reaches the server), 'last-modified' (python3 -m http.server: Last-Modified from the
// file's time and no Cache-Control, "not modified" to a request that has it), or a
// Cache-Control such as 'max-age=600' beside the Last-Modified.
async function serve(prefix = '/games/pastolovina/', folder = SITE, caching = 'no-store') {
  return serveCopies({[prefix]: folder}, caching);
}
// The same for several copies of the site under one host, {prefix: folder}; url is the
// first's, urls each one's. log holds every answer: {path, status, bytes}.
async function serveCopies(copies, caching = 'no-store') {
  const sent = {}, asked = [], log = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    asked.push(url.pathname);
    const answer = (status, headers, body) => {
      log.push({path: url.pathname, status, bytes: body.length});
      res.writeHead(status, headers);
      res.end(body);
    };
    const prefix = Object.keys(copies).find(p => url.pathname.startsWith(p));
    if (!prefix) { answer(404, {'Content-Type': 'text/plain'}, 'not found'); return; }
    const folder = copies[prefix];
    const site = typeof folder === 'function' ? folder() : folder;
    let name = url.pathname.slice(prefix.length) || 'index.html';
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      answer(404, {'Content-Type': 'text/plain'}, 'not found'); return;
    }
    const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'};
    if (caching === 'no-store') {
      headers['Cache-Control'] = 'no-store';
    } else {
      const modified = Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000;
      headers['Last-Modified'] = new Date(modified).toUTCString();
      if (caching !== 'last-modified') headers['Cache-Control'] = caching;
      const since = Date.parse(req.headers['if-modified-since'] || '');
      if (!Number.isNaN(since) && modified <= since) { answer(304, headers, ''); return; }
    }
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, {level: 9});
      headers['Content-Encoding'] = 'gzip';
    }
    sent[name] = body.length;
    answer(200, headers, body);
  });
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const urls = Object.keys(copies).map(p => origin + p);
  return {url: urls[0], urls, sent, asked, log,
          close: () => new Promise(r => { server.closeAllConnections(); server.close(r); })};
}

// The page's name in the browser's storage for NAME (last.cfg, replay/...): the page's
// folder, a space and pastolovina/NAME.
const storageKey = (name, folder = '/games/pastolovina/') => `${folder} pastolovina/${name}`;

// prefs, when given, are the profile's preferences at start: Chromium's Preferences file
// (a content setting, say), or Firefox's about:config preferences.
async function launch(extraArgs = [], prefs = null) {
  return FIREFOX_ENGINE ? launchFirefox(prefs) : launchChromium(extraArgs, prefs);
}
// Firefox saves downloads into a folder of the browser's own, without asking.
async function launchFirefox(prefs) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-firefox-downloads-'));
  const browser = await puppeteer.launch({browser: 'firefox', executablePath: FIREFOX, headless: true,
                                          defaultViewport: null, extraPrefsFirefox: {
                                            'browser.download.folderList': 2,
                                            'browser.download.dir': downloads,
                                            'browser.download.useDownloadDir': true,
                                            'browser.download.always_ask_before_handling_new_types': false,
                                            'browser.download.start_downloads_in_tmp_dir': false,
                                            ...(prefs || {})}});
  browser.downloads = downloads;
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(downloads, {recursive: true, force: true});
  };
  return browser;
}
async function launchChromium(extraArgs, prefs) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-chromium-'));
  if (prefs) {
    fs.mkdirSync(path.join(profile, 'Default'));
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(prefs));
  }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`, ...extraArgs];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: CHROMIUM, headless: true, args,
                                          userDataDir: profile, defaultViewport: null});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A page of the given CSS size at device pixel ratio 1; the default size shows the
// picture at one CSS pixel per picture pixel.
async function newPage(browser, width = 800, height = 640, scaleFactor = 1) {
  const page = await browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor: scaleFactor});
  page.on('pageerror', e => { page.errors = (page.errors || []).concat(String(e)); });
  return page;
}

// Clicks the selector and returns the bytes of the last.cfg the page had the browser save.
async function download(page, selector) {
  let dir;
  if (FIREFOX_ENGINE) {
    dir = page.browser().downloads;
    fs.rmSync(path.join(dir, 'last.cfg'), {force: true});
  } else {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-download-'));
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir});
  }
  await page.click(selector);
  const file = path.join(dir, 'last.cfg');
  for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise(r => setTimeout(r, 50));
  for (let i = 0; i < 40 && fs.existsSync(file + '.part'); ++i) await new Promise(r => setTimeout(r, 50));
  return fs.readFileSync(file);
}

// The canvas as colour numbers, row by row; -1 for a pixel outside the VGA palette.
async function canvasColours(page) {
  const b64 = await page.evaluate(vga => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const index = new Map(vga.map((rgb, i) => [rgb, i]));
    const out = new Uint8Array(c.width * c.height);
    for (let i = 0; i < out.length; ++i) {
      const rgb = (d[4 * i] << 16) | (d[4 * i + 1] << 8) | d[4 * i + 2];
      out[i] = index.has(rgb) ? index.get(rgb) : 255;
    }
    let s = '';
    for (let i = 0; i < out.length; i += 0x8000) s += String.fromCharCode(...out.subarray(i, i + 0x8000));
    return btoa(s);
  }, VGA);
  return new Int8Array(Buffer.from(b64, 'base64').buffer.slice(0));
}

// A screenshot of the runner (8-bit RGB, not interlaced) as colour numbers.
function pngColours(file) {
  const data = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0;
  const idat = [];
  while (pos < data.length) {
    const length = data.readUInt32BE(pos), type = data.toString('latin1', pos + 4, pos + 8);
    if (type === 'IHDR') {
      width = data.readUInt32BE(pos + 8), height = data.readUInt32BE(pos + 12);
      if (data[pos + 16] !== 8 || data[pos + 17] !== 2 || data[pos + 20] !== 0) throw new Error(`${file}: not 8-bit RGB`);
    }
    if (type === 'IDAT') idat.push(data.subarray(pos + 8, pos + 8 + length));
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 3;
  const index = new Map(VGA.map((rgb, i) => [rgb, i]));
  const out = new Int8Array(width * height);
  let prev = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= 3 ? line[x - 3] : 0, b = prev[x], c = x >= 3 ? prev[x - 3] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const rgb = (line[3 * x] << 16) | (line[3 * x + 1] << 8) | line[3 * x + 2];
      out[y * width + x] = index.has(rgb) ? index.get(rgb) : -1;
    }
    prev = line;
  }
  return out;
}

// Waits until the page has presented and nothing changed for quietMs since the call.
// The one-file page starts its program only once it has unpacked it.
async function settle(page, quietMs = 150, timeoutMs = 10000) {
  await page.waitForFunction(() => document.getElementById('screen')?.pastolovina, {timeout: timeoutMs});
  await page.evaluate(() => {
    window.__seenPresents = document.getElementById('screen').pastolovina.stats.presents;
    window.__since = performance.now();
  });
  await page.waitForFunction(quiet => {
    const n = document.getElementById('screen').pastolovina.stats.presents;
    if (window.__seenPresents !== n) { window.__seenPresents = n; window.__since = performance.now(); return false; }
    return performance.now() - window.__since >= quiet;
  }, {polling: 10, timeout: timeoutMs}, quietMs);
}

// The PC text screen's font, read from Debian's console font itself.
const TEXT_FONT = '/usr/share/consolefonts/Uni2-VGA16.psf.gz';
const TEXT_TOP = 40, LIGHTGRAY = 7;

// The glyph rows of each Unicode character of the font.
function glyphs() {
  const d = zlib.gunzipSync(fs.readFileSync(TEXT_FONT));
  if (!(d[0] === 0x36 && d[1] === 0x04 && d[3] === 16 && (d[2] & 2))) throw new Error('not a PSF1 font of 16 rows with a Unicode table');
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

// The expected text screen for lines of text, written from the top left.
function textScreen(lines) {
  const of = glyphs();
  const out = new Int8Array(W * H);
  lines.forEach((line, row) => [...line].forEach((ch, col) => {
    const rows = of.get(ch.codePointAt(0));
    for (let y = 0; y < 16; ++y)
      for (let x = 0; x < 8; ++x)
        if (rows[y] & (0x80 >> x)) out[(TEXT_TOP + row * 16 + y) * W + col * 8 + x] = LIGHTGRAY;
  }));
  return out;
}

// Runs the headless runner on a script in a fresh folder; returns the folder.
function runHeadless(script, files = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-headless-'));
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  try {
    execFileSync(HEADLESS, ['script.txt'], {cwd: dir, stdio: ['ignore', 'pipe', 'pipe']});
  } catch (e) {
    if (e.status !== 0 && e.status !== 3) throw e;
  }
  return dir;
}

// Board of the built-in settings: 10 x 10 cells of 15 pixels, centred.
const CELL = 15, XOK = 245, YOK = 165, COLS = 10, ROWS = 10;
const cell = (i, j) => [XOK + CELL * i + 7, YOK + CELL * j + 7];

// The runner's calendar is the start time plus its virtual seconds, the page's is fixed
// by ?time=; the first game starts well inside the runner's first second, so both seed
// the mines alike. A seed is picked whose corner cell holds a mine, and the layout is
// read from the loss that one click there gives.
const PROBE = 'key 32\nmove 300 45\npress left\nrelease left\nmove 270 290\npress left\nrelease left\n' +
              `move ${cell(0, 0).join(' ')}\npress left\nrelease left\nwait 100\nshot probe.png\n`;

function mineLayout() {
  for (let t = 1000000000; t < 1000000200; ++t) {
    const dir = runHeadless(`time ${t}\n${PROBE}`);
    const shot = pngColours(path.join(dir, 'probe.png'));
    const at = (x, y) => shot[y * W + x];
    // A revealed mine is a black disc on the cell; a covered cell is dark grey in the middle.
    const mines = [];
    for (let i = 0; i < COLS; ++i)
      for (let j = 0; j < ROWS; ++j)
        if (at(...cell(i, j)) === 0) mines.push([i, j]);
    if (mines.some(([i, j]) => i === 0 && j === 0)) return {time: t, mines};
  }
  throw new Error('no seed puts a mine in the corner');
}

// The beginner board (8 x 8, 10 mines), centred as the program draws it.
const BEGINNER_COLS = 8, BEGINNER_ROWS = 8;
const beginnerCell = (i, j) => [(W - CELL * BEGINNER_COLS) / 2 + CELL * i + 7, (H - CELL * BEGINNER_ROWS) / 2 + CELL * j + 7];
const clickScript = (x, y) => `move ${x} ${y}\npress left\nrelease left\n`;

// last.cfg as the runner leaves it after the beginner preset was chosen: the built-in
// settings and records, on the beginner board.
function beginnerFile() {
  const dir = runHeadless('key 32\n' + clickScript(300, 125) + clickScript(520, 100) + clickScript(320, 410) +
                          clickScript(300, 445));
  const bytes = fs.readFileSync(path.join(dir, 'last.cfg'));
  const board = [bytes.readInt16LE(36), bytes.readInt16LE(38), bytes.readInt16LE(40)];
  if (board.join() !== '8,8,10') throw new Error(`the beginner preset saved the board ${board}`);
  return bytes;
}

// A calendar second whose first beginner game (on the settings file) has a mine in the
// corner, and the game's mines, read from the runner's screenshot of the loss a click
// there gives.
function beginnerLayout(file) {
  for (let t = 1000000000; t < 1000000200; ++t) {
    const dir = runHeadless(`time ${t}\n` + clickScript(300, 45) + clickScript(270, 290) +
                            clickScript(...beginnerCell(0, 0)) + 'wait 100\nshot probe.png\n', {'last.cfg': file});
    const shot = pngColours(path.join(dir, 'probe.png'));
    const mines = [];
    for (let i = 0; i < BEGINNER_COLS; ++i)
      for (let j = 0; j < BEGINNER_ROWS; ++j)
        if (shot[beginnerCell(i, j)[1] * W + beginnerCell(i, j)[0]] === 0) mines.push([i, j]);
    if (mines.some(([i, j]) => i === 0 && j === 0)) return {time: t, mines};
  }
  throw new Error('no seed puts a mine in the corner');
}

function differences(a, b) {
  let n = 0, first = null;
  for (let i = 0; i < W * H; ++i) {
    if (a[i] !== b[i]) {
      if (first === null) first = {x: i % W, y: Math.floor(i / W), got: a[i], want: b[i]};
      ++n;
    }
  }
  return {count: n, first};
}

// The network off for the page and for its service worker: Chromium's through the DevTools
// protocol; Firefox's, which WebDriver BiDi cannot turn off, by closing the server, so
// that every connection is refused.
async function offline(browser, page, server) {
  if (FIREFOX_ENGINE) { await server.close(); return; }
  const conditions = {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1};
  const sessions = [await page.createCDPSession()];
  for (const target of browser.targets())
    if (target.type() === 'service_worker') sessions.push(await target.createCDPSession());
  for (const s of sessions) {
    await s.send('Network.enable');
    await s.send('Network.emulateNetworkConditions', conditions);
  }
}

// Waits until the service worker controls the page; the names of the page's caches.
async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
  return page.evaluate(async () => (await caches.keys()).filter(k => k.startsWith('pastolovina ')));
}

// The program started without last.cfg: its message, then after Enter the menu, each the
// runner's picture.
const MISSING = 'Nelze otevrit soubor last.cfg, nenactou se posledni informace ...';
async function menuAfterMessage(page, what) {
  await settle(page);
  let d = differences(await canvasColours(page), textScreen([MISSING]));
  assert.strictEqual(d.count, 0, `${what}: the text screen, ${d.count} pixels differ`);
  await page.keyboard.press('Enter');
  await settle(page);
  const dir = runHeadless('key 13\nshot menu.png\n');
  d = differences(await canvasColours(page), pngColours(path.join(dir, 'menu.png')));
  assert.strictEqual(d.count, 0, `${what}: the menu, ${d.count} pixels differ, first ${JSON.stringify(d.first)}`);
}


// A copy of the site as another build of the program would make it, told apart by MARK:
// a custom section at the wasm's end, a line at the script's end setting
// window.pastolovinaBuild, both files named by their contents as the build names them,
// the page's title "Pastolovina MARK" and the worker's build. Its files are dated AGE
// seconds back. {dir, js, wasm, mark}.
function siteBuild(mark, age = 0) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-site-'));
  const hash = bytes => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);
  const files = fs.readdirSync(SITE);
  const oldJs = files.find(f => /^pastolovina\.[0-9a-f]{16}\.js$/.test(f));
  const oldWasm = files.find(f => /^pastolovina\.[0-9a-f]{16}\.wasm$/.test(f));
  if (!oldJs || !oldWasm) throw new Error(`${SITE} holds no program named by its contents`);
  for (const f of files) if (f !== oldJs && f !== oldWasm) fs.copyFileSync(path.join(SITE, f), path.join(dir, f));
  const section = Buffer.concat([Buffer.from([5]), Buffer.from('build'), Buffer.from(mark)]);
  if (section.length > 127) throw new Error('a mark of more than 121 bytes');
  const wasm = Buffer.concat([fs.readFileSync(path.join(SITE, oldWasm)), Buffer.from([0, section.length]), section]);
  const wasmName = `pastolovina.${hash(wasm)}.wasm`;
  const js = fs.readFileSync(path.join(SITE, oldJs), 'utf8').split(oldWasm).join(wasmName) +
             `\nwindow.pastolovinaBuild = ${JSON.stringify(mark)};\n`;
  const jsName = `pastolovina.${hash(js)}.js`;
  fs.writeFileSync(path.join(dir, wasmName), wasm);
  fs.writeFileSync(path.join(dir, jsName), js);
  const edit = (f, change) => fs.writeFileSync(path.join(dir, f), change(fs.readFileSync(path.join(dir, f), 'utf8')));
  edit('index.html', t => t.split(oldJs).join(jsName).replace('<title>Pastolovina</title>', `<title>Pastolovina ${mark}</title>`));
  edit('sw.js', t => t.split(oldJs).join(jsName).split(oldWasm).join(wasmName)
    .replace(/const BUILD = '([0-9a-f]+)';/, (m, b) => `const BUILD = '${hash(mark + b)}';`));
  const when = (Date.now() - age * 1000) / 1000;
  for (const f of fs.readdirSync(dir)) fs.utimesSync(path.join(dir, f), when, when);
  return {dir, js: jsName, wasm: wasmName, mark};
}

// Which build the page runs: its title, its script's mark, and the program files it loaded.
async function shownBuild(page) {
  return page.evaluate(() => ({
    title: document.title,
    script: window.pastolovinaBuild,
    program: performance.getEntriesByType('resource').map(e => new URL(e.name).pathname.split('/').pop())
      .filter(n => /^pastolovina\.[0-9a-f]{16}\.(js|wasm)$/.test(n)).sort(),
  }));
}
function assertBuild(shown, build, what) {
  assert.deepStrictEqual(shown, {title: `Pastolovina ${build.mark}`, script: build.mark,
                                 program: [build.js, build.wasm].sort()}, what);
}

module.exports = {offline, controlled, MISSING, menuAfterMessage, siteBuild, shownBuild, assertBuild, storageKey, serveCopies, ROOT, SITE, HEADLESS, ENGINE, FIREFOX_ENGINE, chromiumOnly, W, H, VGA, serve, launch, newPage, download, canvasColours, settle,
                  runHeadless, pngColours, differences, CELL, XOK, YOK, COLS, ROWS, cell, mineLayout, beginnerFile, beginnerLayout,
                  TEXT_FONT, textScreen};
