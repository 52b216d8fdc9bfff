// SPDX-License-Identifier: MIT
// last.cfg in the browser's storage: kept across reloads and closed tabs, and carried in
// and out of the page through its two controls.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

const BACKGROUND = 5;  // the swatch the tests pick for the screen background
const MENU_EMPTY_SPOT = [5, 470];

async function clickAt(page, x, y, button = 'left') {
  const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.move(left + x + 0.5, top + y + 0.5);
  await page.mouse.down({button});
  await page.mouse.up({button});
  await h.settle(page, 80);
}

async function colourAt(page, x, y) {
  return (await h.canvasColours(page))[y * h.W + x];
}

// From the menu: Barvy, the background editor, a swatch, O.K., ZPET.
async function changeBackground(page) {
  for (const [x, y] of [[300, 285], [60, 154], [30 + 35 * BACKGROUND, 310], [125, 410], [60, 354]])
    await clickAt(page, x, y);
}

async function open(browser, url) {
  const page = await h.newPage(browser);
  await page.goto(url);
  await h.settle(page);
  return page;
}

async function firstVisit(browser, url) {
  const page = await open(browser, url);
  await page.keyboard.press(' ');  // the missing-file message
  await h.settle(page);
  return page;
}

async function withBrowser(body) {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    await body(browser, server.url);
  } finally {
    await browser.close();
    await server.close();
  }
}

test('a colour changed before Konec is there after a reload', () => withBrowser(async (browser, url) => {
  const page = await firstVisit(browser, url);
  assert.strictEqual(await colourAt(page, ...MENU_EMPTY_SPOT), 0);
  await changeBackground(page);
  assert.strictEqual(await colourAt(page, ...MENU_EMPTY_SPOT), BACKGROUND);
  await clickAt(page, 300, 445);  // Konec
  await page.waitForSelector('#again:not([hidden])', {timeout: 5000});
  await Promise.all([page.waitForNavigation(), page.click('#again')]);
  await h.settle(page);
  // No missing-file message this time: straight to the menu, in the stored colour.
  assert.strictEqual(await colourAt(page, ...MENU_EMPTY_SPOT), BACKGROUND);
}));

test('a colour changed and the tab closed without Konec is there on the next visit',
     () => withBrowser(async (browser, url) => {
  const page = await firstVisit(browser, url);
  await changeBackground(page);
  await page.close({runBeforeUnload: true});
  const again = await open(browser, url);
  assert.strictEqual(await colourAt(again, ...MENU_EMPTY_SPOT), BACKGROUND);
}));

// A file with every field set apart from the built-in one, bytes after the names'
// terminators included.
function distinctSettings() {
  const b = Buffer.alloc(138);
  const numbers = [3, 14, 12, 4, 2, 9, 1, 7, 8, 0, 15, 13, 11, 10, 6, 5, 1, 2, 16, 9, 20];
  numbers.forEach((v, i) => b.writeInt16LE(v, 2 * i));
  ['Pepa', 'Jana', 'Zdenek'].forEach((name, i) => {
    b.write(name, 42 + 30 * i, 'latin1');
    b[42 + 30 * i + 29] = 0x41 + i;  // after the terminator
  });
  [12, 345, 4321].forEach((t, i) => b.writeUInt16LE(t, 132 + 2 * i));
  return b;
}

async function load(page, bytes) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-upload-')), 'last.cfg');
  fs.writeFileSync(file, bytes);
  const input = await page.$('#upload');
  await Promise.all([page.waitForNavigation(), input.uploadFile(file)]);
  await h.settle(page);
}

const download = page => h.download(page, '#download');

test('load and download of last.cfg give back the same 138 bytes', () => withBrowser(async (browser, url) => {
  const page = await firstVisit(browser, url);
  const bytes = distinctSettings();
  await load(page, bytes);
  // The loaded colours are in force at once: the menu's background is the file's.
  assert.strictEqual(await colourAt(page, ...MENU_EMPTY_SPOT), 3);
  assert.deepStrictEqual(await download(page), bytes);
}));

test('a damaged file loaded into the page is treated as the runner treats it on disk',
     () => withBrowser(async (browser, url) => {
  const cases = [
    {name: 'board too wide', bytes: (() => { const b = distinctSettings(); b.writeInt16LE(41, 36); return b; })()},
    {name: 'more mines than cells', bytes: (() => { const b = distinctSettings(); b.writeInt16LE(500, 40); return b; })()},
    {name: 'cut short in the board', bytes: distinctSettings().subarray(0, 39)},
  ];
  const page = await firstVisit(browser, url);
  for (const c of cases) {
    await load(page, c.bytes);
    await clickAt(page, 300, 45);  // Nova hra: the dialog shows the board values in force
    const dir = h.runHeadless('move 300 45\npress left\nrelease left\nshot dialog.png\n', {'last.cfg': c.bytes});
    const d = h.differences(await h.canvasColours(page), h.pngColours(path.join(dir, 'dialog.png')));
    assert.strictEqual(d.count, 0, `${c.name}: ${d.count} pixels differ, first ${JSON.stringify(d.first)}`);
    await clickAt(page, 370, 290);  // Zpet
  }
}));
