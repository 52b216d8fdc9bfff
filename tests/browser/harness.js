// Shared by the browser tests and the page benchmark: a static server for build-web/site,
// Debian's Chromium through puppeteer-core, and the page's canvas as colour numbers.
'use strict';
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
const W = 640, H = 480;

const VGA = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
             0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// Serves the site folder under a sub-path (relative URLs must work anywhere),
// gzip-compressed when the browser asks for it, as a static host would.
// Records the bytes each response put on the wire.
async function serve(prefix = '/games/pastolovina/') {
  const sent = {};
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    if (!url.pathname.startsWith(prefix)) { res.writeHead(404); res.end(); return; }
    let name = url.pathname.slice(prefix.length) || 'index.html';
    const file = path.join(SITE, path.normalize(name));
    if (!file.startsWith(SITE) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    let body = fs.readFileSync(file);
    const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                     'Cache-Control': 'no-store'};
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, {level: 9});
      headers['Content-Encoding'] = 'gzip';
    }
    sent[name] = body.length;
    res.writeHead(200, headers);
    res.end(body);
  });
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${server.address().port}${prefix}`;
  return {url, sent, close: () => new Promise(r => { server.closeAllConnections(); server.close(r); })};
}

async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-chromium-'));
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

// A page of the given CSS size at device pixel ratio 1.
async function newPage(browser, width = 1000, height = 800, scaleFactor = 1) {
  const page = await browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor: scaleFactor});
  page.on('pageerror', e => { page.errors = (page.errors || []).concat(String(e)); });
  return page;
}

// The canvas as colour numbers, row by row; -1 for a pixel outside the VGA palette.
async function canvasColours(page) {
  const rgba = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    return Array.from(d);
  });
  return rgbaToColours(rgba);
}

function rgbaToColours(rgba) {
  const index = new Map(VGA.map((rgb, i) => [rgb, i]));
  const out = new Int8Array(W * H);
  for (let i = 0; i < W * H; ++i) {
    const rgb = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
    out[i] = index.has(rgb) ? index.get(rgb) : -1;
  }
  return out;
}

// Waits until the page has presented and nothing changed for quietMs.
async function settle(page, quietMs = 150, timeoutMs = 10000) {
  await page.waitForFunction(quiet => {
    const s = document.getElementById('screen').pastolovina.stats;
    const n = s.presents;
    if (window.__lastPresents !== n) { window.__lastPresents = n; window.__since = performance.now(); return false; }
    return performance.now() - window.__since >= quiet;
  }, {polling: 25, timeout: timeoutMs}, quietMs);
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

// A PNG screenshot of the runner as colour numbers, read with Chromium's own decoder.
async function pngColours(page, file) {
  const b64 = fs.readFileSync(file).toString('base64');
  const rgba = await page.evaluate(async data => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width, c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return Array.from(g.getImageData(0, 0, c.width, c.height).data);
  }, b64);
  return rgbaToColours(rgba);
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

module.exports = {ROOT, SITE, HEADLESS, W, H, VGA, serve, launch, newPage, canvasColours, settle,
                  runHeadless, pngColours, differences};
