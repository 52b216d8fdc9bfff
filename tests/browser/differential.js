// SPDX-License-Identifier: MIT
// One script of the headless runner played twice, by the runner and by the page with its
// clocks on ?clock=manual, and the two pictures compared at every moment the program
// waits for input: before each input line, every half second of a wait, and at the end.
//
// The runner's lines take effect at fixed virtual times (20 ms for an input line, MS
// for `wait MS`), and its clock moves 0.1 ms for each mouse read besides. The page's
// clock stands still while the program runs and moves only between its sleeps: to each
// line's time, and to each timer's deadline before it (the ticks the game's read-out
// waits for, a stepper's pauses, a delay). What the pictures show then agrees as long as
// no line falls in the few reads after a clock tick or a calendar second begins, where
// the runner's reads would already see the new value and the page's not, or the other
// way round: lines and shots that would are moved a few milliseconds later.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('./harness');

const STEP_US = 20000;          // an input line
const SHOT_EVERY_US = 500000;   // the pictures compared this often during a wait
const MARGIN_US = 2000;         // kept clear after a tick or a second begins
const NUDGE_US = 3000;
const INPUT = new Set(['move', 'press', 'release', 'key', 'type', 'close']);

// When timer tick k begins, in microseconds of virtual time: 18.2 ticks a second.
const tickStart = k => Math.ceil(k * 10000000 / 182);
function nearBoundary(us) {
  const k = Math.floor(us * 182 / 10000000);
  return us - tickStart(k) < MARGIN_US || us % 1000000 < MARGIN_US;
}
// The first time from us on that keeps clear of the boundaries.
function clear(us) {
  while (nearBoundary(us)) us += NUDGE_US - (us % 1000);
  return us;
}

// The script's lines as steps at their virtual times, with a shot before each input
// line but the first (the text screen's prompt comes before it), every half second of
// a wait, and after the last line unless the program ends there.
function plan(text, {ends = false} = {}) {
  let time = null, t = 0, first = true;
  const steps = [];
  const shot = at => steps.push({what: 'shot', at: clear(at)});
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const [word, ...args] = line.split(/\s+/);
    if (word === 'time') { time = Number(args[0]); continue; }
    if (word === 'wait') {
      const end = t + Number(args[0]) * 1000;
      for (let at = t + SHOT_EVERY_US; at < end - MARGIN_US; at += SHOT_EVERY_US) shot(at);
      t = end;
      continue;
    }
    if (!INPUT.has(word)) throw new Error(`the differential scripts take no '${word}' line`);
    const at = clear(t);
    if (!first) steps.push({what: 'shot', at});
    first = false;
    const rest = word === 'type' ? raw.slice(raw.indexOf('type') + 5) : '';
    steps.push({what: word, args, rest, at, line});
    t = at + STEP_US;
  }
  if (!ends) shot(t);
  return {time, steps, end: t};
}

// The runner's script for the steps: the lines at their times, with waits between.
function runnerScript({time, steps}) {
  let s = time !== null ? `time ${time}\n` : '';
  let t = 0, n = 0;
  for (const step of steps) {
    if (step.at > t) s += `wait ${(step.at - t) / 1000}\n`;
    t = Math.max(t, step.at);
    if (step.what === 'shot') s += `shot ${String(n++).padStart(4, '0')}.png\n`;
    else { s += step.line + '\n'; t += STEP_US; }
  }
  return s;
}

// ---- Keys: the runner's key codes as the keys a browser sends. Code page 852's
// letters of Czech, written out here on their own.
const NAMED = {8: 'Backspace', 9: 'Tab', 13: 'Enter', 27: 'Escape'};
const CP852 = {
  0x82: 'é', 0x85: 'ů', 0x9C: 'ť', 0x9F: 'č', 0xA0: 'á', 0xA1: 'í', 0xA2: 'ó', 0xA3: 'ú', 0xA7: 'ž',
  0xD4: 'ď', 0xD8: 'ě', 0xE5: 'ň', 0xE7: 'š', 0xEC: 'ý', 0xFD: 'ř',
  0x90: 'É', 0xA6: 'Ž', 0xAC: 'Č', 0xB5: 'Á', 0xB7: 'Ě', 0xD2: 'Ď', 0xD5: 'Ň', 0xD6: 'Í', 0x9B: 'Ť',
  0xDE: 'Ů', 0xE0: 'Ó', 0xE6: 'Š', 0xE9: 'Ú', 0xED: 'Ý', 0xFC: 'Ř',
};
function browserKey(code) {
  if (NAMED[code]) return {named: NAMED[code]};
  if (code >= 32 && code < 127) return {text: String.fromCharCode(code)};
  if (CP852[code]) return {text: CP852[code]};
  throw new Error(`no browser key gives the code ${code}`);
}

// ---- Pictures.
function hash(colours) {
  let x = 0x811c9dc5;
  for (let i = 0; i < colours.length; ++i) x = Math.imul(x ^ (colours[i] & 255), 0x01000193);
  return x >>> 0;
}

const CRC = new Int32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c;
});
function crc32(buf) {
  let c = -1;
  for (const b of buf) c = CRC[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}
// An 8-bit RGB PNG of width x height from a function giving each pixel's 0xRRGGBB.
function writePng(file, width, height, rgbAt) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const rgb = rgbAt(x, y), at = y * (width * 3 + 1) + 1 + 3 * x;
      raw[at] = rgb >>> 16, raw[at + 1] = (rgb >>> 8) & 255, raw[at + 2] = rgb & 255;
    }
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0), ihdr.writeUInt32BE(height, 4), ihdr[8] = 8, ihdr[9] = 2;
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
                                        chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
}
const rgbOf = c => (c >= 0 && c < 16 ? h.VGA[c] : 0x808080);
// Three pictures side by side: the runner's, the page's, and the runner's dimmed with
// every differing pixel in bright magenta.
function writeDifference(file, want, got) {
  const W = h.W, H = h.H;
  writePng(file, 3 * W + 20, H, (x, y) => {
    const panel = Math.floor(x / (W + 10)), px = x - panel * (W + 10);
    if (px >= W) return 0xFFFFFF;
    const i = y * W + px;
    if (panel === 0) return rgbOf(want[i]);
    if (panel === 1) return rgbOf(got[i]);
    if (want[i] !== got[i]) return 0xFF00FF;
    const rgb = rgbOf(want[i]);
    return ((rgb >>> 18) & 0x3F) << 16 | ((rgb >>> 10) & 0x3F) << 8 | ((rgb >>> 2) & 0x3F);
  });
}

// ---- The page side.
// In the page: moves the manual clock to t (ms), firing on the way each timer due
// before t once the program sleeps again; resolves once the program sleeps at t, is
// busy, or has ended.
async function advance(page, t, busyMs = 50) {
  const outcome = await page.evaluate(async (t, busyMs) => {
    const web = document.getElementById('screen').pastolovina;
    // A program that polls without sleeping (a colour editor redrawing its preview
    // while the button is held on the palette) is taken as it is after busyMs.
    const sleeping = async () => {
      const until = performance.now() + busyMs;
      while (!web.asleep()) {
        if (web.ended()) return 'ended';
        if (performance.now() > until) return 'busy';
        await new Promise(r => setTimeout(r, 1));
      }
      return 'asleep';
    };
    for (;;) {
      const state = await sleeping();
      if (state === 'ended' || !web.manualClock.step(t)) return state;
    }
  }, t, busyMs);
  return outcome;
}

// The canvas as colour numbers with their hash, once every present asked for is made;
// the whole picture only when its hash is not the one expected.
async function canvas(page, want) {
  const got = await page.evaluate(async (vga, want) => {
    await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const index = new Map(vga.map((rgb, i) => [rgb, i]));
    const out = new Uint8Array(c.width * c.height);
    let x = 0x811c9dc5;
    for (let i = 0; i < out.length; ++i) {
      const rgb = (d[4 * i] << 16) | (d[4 * i + 1] << 8) | d[4 * i + 2];
      out[i] = index.has(rgb) ? index.get(rgb) : 255;
      x = Math.imul(x ^ out[i], 0x01000193);
    }
    if ((x >>> 0) === want) return {hash: want};
    let s = '';
    for (let i = 0; i < out.length; i += 0x8000) s += String.fromCharCode(...out.subarray(i, i + 0x8000));
    return {hash: x >>> 0, b64: btoa(s)};
  }, h.VGA, want);
  if (!got.b64) return null;
  return new Int8Array(Buffer.from(got.b64, 'base64').buffer.slice(0));
}

// Counts the input events that reach the page, so a step waits for its own.
async function countInputs(page) {
  await page.evaluate(() => {
    window.__inputs = 0;
    const count = () => { ++window.__inputs; };
    const c = document.getElementById('screen');
    for (const type of ['pointerdown', 'pointermove', 'pointerup']) c.addEventListener(type, count);
    document.addEventListener('keydown', count);
  });
}
async function delivered(page, before, n) {
  await page.waitForFunction((n) => window.__inputs >= n, {polling: 1, timeout: 10000}, before + n);
}

// Plays one input line on the page at its time.
async function play(page, cdp, step, pointer, origin) {
  const inputs = await page.evaluate(() => window.__inputs);
  const at = (x, y) => [origin[0] + x + 0.5, origin[1] + y + 0.5];
  const button = b => (b === 'middle' ? 'middle' : b);
  let expected = 1;
  switch (step.what) {
    case 'move': {
      const x = Math.min(h.W - 1, Math.max(0, Number(step.args[0])));
      const y = Math.min(h.H - 1, Math.max(0, Number(step.args[1])));
      if (x === pointer.x && y === pointer.y) return;
      pointer.x = x, pointer.y = y;
      await page.mouse.move(...at(x, y));
      break;
    }
    case 'press': await page.mouse.down({button: button(step.args[0])}); break;
    case 'release': await page.mouse.up({button: button(step.args[0])}); break;
    case 'key':
    case 'type': {
      const codes = step.what === 'key' ? step.args.map(Number) : [...Buffer.from(step.rest, 'latin1')];
      for (const code of codes) {
        const k = browserKey(code);
        if (k.named) await page.keyboard.press(k.named);
        else if (!cdp) await page.keyboard.press(k.text);  // WebDriver BiDi takes any character
        else {
          await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key: k.text, text: k.text, unmodifiedText: k.text});
          await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: k.text});
        }
      }
      expected = codes.length;
      break;
    }
    case 'close':
      await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false})));
      return;
    default: throw new Error(step.what);
  }
  await delivered(page, inputs, expected);
}

const KEY = h.storageKey('last.cfg');

// Plays the script on both and returns the differences: [{at, line, count, picture}],
// and the two last.cfg when the program ended.
async function compare(browser, url, name, text, {ends = false, diffDir} = {}) {
  const p = plan(text, {ends});
  const dir = h.runHeadless(runnerScript(p));
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 800, height: 640, deviceScaleFactor: 1});
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  const differences = [];
  try {
    const query = `?clock=manual${p.time !== null ? `&time=${p.time}` : ''}`;
    await page.goto(url + query);
    await page.waitForFunction(() => document.getElementById('screen').pastolovina.asleep(), {timeout: 20000});
    await countInputs(page);
    const cdp = h.FIREFOX_ENGINE ? null : await page.createCDPSession();
    const origin = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
    const scale = await page.$eval('#screen', c => c.dataset.scale);
    if (scale !== '1') throw new Error(`the picture is scaled by ${scale}`);
    const pointer = {x: -1, y: -1};
    let n = 0, last = '(start)';
    for (const step of p.steps) {
      const outcome = await advance(page, step.at / 1000);
      if (step.what === 'shot') {
        const file = path.join(dir, `${String(n++).padStart(4, '0')}.png`);
        const want = h.pngColours(file);
        const got = outcome === 'ended' ? new Int8Array(h.W * h.H).fill(-2) : await canvas(page, hash(want));
        if (!got) continue;
        const d = h.differences(got, want);
        if (d.count === 0) continue;
        const picture = path.join(diffDir, `${name}-${String(n - 1).padStart(4, '0')}.png`);
        writeDifference(picture, want, got);
        differences.push({at: step.at / 1000, after: last, count: d.count, first: d.first, picture});
        if (differences.length >= 5) break;  // the rest follows from these
      } else {
        if (outcome === 'ended') throw new Error(`the page's program ended before '${step.line}' at ${step.at / 1000} ms`);
        await play(page, cdp, step, pointer, origin);
        last = `${step.line} at ${step.at / 1000} ms`;
      }
    }
    let files = null;
    if (ends && !differences.length) {
      // The farewell's pause, then the end; last.cfg as each left it.
      const now = await page.evaluate(() => document.getElementById('screen').pastolovina.manualClock.now);
      await advance(page, Math.max(p.end / 1000, now) + 1000);
      await page.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 10000});
      const stored = await page.evaluate(key => localStorage.getItem(key), KEY);
      files = {runner: fs.readFileSync(path.join(dir, 'last.cfg')),
               page: stored === null ? null : Buffer.from(stored, 'base64')};
    }
    return {differences, files, errors, shots: n, dir};
  } finally {
    await context.close();
  }
}

module.exports = {plan, runnerScript, compare, writeDifference, tickStart, STEP_US};
