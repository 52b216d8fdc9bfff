// SPDX-License-Identifier: MIT
// A best time's name typed as phones type it: while the program waits in its name entry
// the page shows a real text field over it, and what is typed there (a phone keyboard's
// key 229 and insertText, a composition, an autocorrected word, Backspace, characters the
// program cannot draw) reaches the record as a keyboard's keys would. Chromium plays a
// phone held sideways (touch, a mobile viewport) through the DevTools protocol; Firefox
// types into the field through WebDriver BiDi's keys.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const BEGINNER_NAME = 42;
const COLS = 8, ROWS = 8, XOK = (640 - 15 * COLS) / 2, YOK = (480 - 15 * ROWS) / 2;
const cell = (i, j) => [XOK + 15 * i + 7, YOK + 15 * j + 7];
const PHONE = {width: 844, height: 390, dpr: 3};

let fixture = null;
function beginner() {
  if (!fixture) {
    const file = h.beginnerFile();
    fixture = {file, layout: h.beginnerLayout(file)};
  }
  return fixture;
}

// The page's stored last.cfg, whatever its storage key.
async function storedSettings(page) {
  const text = await page.evaluate(() => {
    const key = Object.keys(localStorage).find(k => k.endsWith('last.cfg'));
    return key === undefined ? null : localStorage.getItem(key);
  });
  return text === null ? null : Buffer.from(text, 'base64');
}

// Where a picture pixel is on the screen.
async function onScreen(page, x, y) {
  const r = await page.$eval('#screen', c => { const b = c.getBoundingClientRect(); return [b.left, b.top, b.width]; });
  const k = r[2] / h.W;
  return [r[0] + (x + 0.5) * k, r[1] + (y + 0.5) * k];
}

// A page on the beginner settings, touch on a phone in Chromium, the mouse in Firefox.
async function withGame(body) {
  const {file, layout} = beginner();
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser, PHONE.width, PHONE.height, PHONE.dpr);
    const touch = !h.FIREFOX_ENGINE;
    if (touch)
      await page.setViewport({width: PHONE.width, height: PHONE.height, deviceScaleFactor: PHONE.dpr,
                              hasTouch: true, isMobile: true});
    await page.goto(server.url + 'nothing-here');
    await page.evaluate((key, b64) => localStorage.setItem(key, b64), h.storageKey('last.cfg'), file.toString('base64'));
    await page.goto(`${server.url}?time=${layout.time}`);
    await h.settle(page);
    const tap = async (x, y, settle = true) => {
      const [cx, cy] = await onScreen(page, x, y);
      if (touch) await page.touchscreen.tap(cx, cy);
      else await page.mouse.click(cx, cy);
      if (settle) await h.settle(page, 80);
    };
    await tap(300, 45);   // Nova hra
    await tap(270, 290);  // O.K.
    const isMine = (i, j) => layout.mines.some(([a, b]) => a === i && b === j);
    for (let j = 0; j < ROWS; ++j)
      for (let i = 0; i < COLS; ++i)
        if (!isMine(i, j)) await tap(...cell(i, j), false);
    await h.settle(page, 150);
    await body(page, tap);
  } finally {
    await browser.close();
    await server.close();
  }
}

const field = page => page.evaluate(() => {
  const f = document.getElementById('name');
  const form = f && f.closest('form');
  if (!f || !form || form.hidden || getComputedStyle(form).display === 'none') return null;
  const box = f.getBoundingClientRect(), picture = document.getElementById('screen').getBoundingClientRect();
  return {focused: document.activeElement === f, value: f.value, label: f.labels[0] && f.labels[0].textContent,
          attributes: ['enterkeyhint', 'autocapitalize', 'autocomplete'].map(a => f.getAttribute(a)),
          // The field's box in picture pixels.
          box: [box.left, box.top, box.right, box.bottom].map((v, i) =>
            Math.round((v - (i % 2 ? picture.top : picture.left)) * 640 / picture.width))};
});

// The name as the record keeps it: the program's code page, padded with spaces.
const CP852 = {'ř': 0xFD, 'í': 0xA1, 'á': 0xA0, 'ž': 0xA7, 'é': 0x82};
function recordOf(name) {
  const bytes = Buffer.alloc(30, 32);
  [...name].forEach((c, i) => { bytes[i] = CP852[c] || c.charCodeAt(0); });
  bytes[29] = 0;
  return bytes;
}
async function assertRecord(page, name, what) {
  const bytes = await storedSettings(page);
  assert.ok(bytes, `${what}: nothing stored`);
  assert.deepStrictEqual([...bytes.subarray(BEGINNER_NAME, BEGINNER_NAME + 30)], [...recordOf(name)], what);
}

test('a best time\'s name entry shows a real text field over the entry, which ends with it', async () => {
  await withGame(async (page, tap) => {
    const f = await field(page);
    assert.ok(f, 'no text field while the program asks for the name');
    assert.deepStrictEqual(f.attributes, ['done', 'words', 'off']);
    assert.match(f.label, /name/i);
    // Over the entry: x from 210, y from 25, 29 characters of 8 pixels.
    assert.ok(f.box[0] <= 210 && f.box[2] >= 210 + 8 * 29 && f.box[1] <= 25 && f.box[3] >= 33, `box ${f.box}`);
    // On a touch screen the keyboard comes up with a focus made in a tap: a tap on the
    // picture gives the field the focus.
    await page.evaluate(() => document.getElementById('name').blur());
    await tap(100, 400);
    assert.strictEqual((await field(page)).focused, true, 'a tap on the picture focuses the field');
    // Typed, a word replaced (as autocorrect does), a character the program cannot draw
    // dropped, a Backspace.
    await page.keyboard.type('Jiri');
    await page.evaluate(() => document.getElementById('name').setSelectionRange(0, 4));
    await page.keyboard.type('Jiří€x');
    assert.strictEqual((await field(page)).value, 'Jiříx');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    await h.settle(page);
    assert.strictEqual(await field(page), null, 'the field stays after the entry');
    await assertRecord(page, 'Jiří', 'typed into the field');
  });
});

test('a phone keyboard\'s input reaches the name as a keyboard\'s keys would',
     {skip: h.chromiumOnly('Input.insertText and Input.imeSetComposition')}, async () => {
  await withGame(async (page, tap) => {
    await tap(100, 400);
    const cdp = await page.createCDPSession();
    const key229 = async () => {
      await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: 'Unidentified', code: '', windowsVirtualKeyCode: 229});
      await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Unidentified', code: '', windowsVirtualKeyCode: 229});
    };
    const insert = async text => { await key229(); await cdp.send('Input.insertText', {text}); };
    const steps = [
      ['insertText after key 229', () => insert('Jiri'), 'Jiri'],
      ['autocorrect replacing the word', async () => {
        await page.evaluate(() => document.getElementById('name').setSelectionRange(0, 4));
        await insert('Jiří');
      }, 'Jiří'],
      ['a composition, typed only once it ends', async () => {
        await insert(' ');
        for (const text of ['N', 'No', 'Nová']) {
          await key229();
          await cdp.send('Input.imeSetComposition', {text, selectionStart: text.length, selectionEnd: text.length});
        }
        await cdp.send('Input.insertText', {text: 'Novák'});
      }, 'Jiří Novák'],
      ['characters the program cannot draw', () => insert('€😀'), 'Jiří Novák'],
      ['deleteContentBackward', async () => {
        await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8});
        await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8});
      }, 'Jiří Nová'],
      ['a character after the Backspace', () => insert('k'), 'Jiří Novák'],
    ];
    for (const [what, step, value] of steps) {
      await step();
      assert.strictEqual((await field(page)).value, value, what);
    }
    // The keyboard's "done" submits the field.
    await page.evaluate(() => document.getElementById('name').form.requestSubmit());
    await h.settle(page);
    assert.strictEqual(await field(page), null, 'the field after "done"');
    await assertRecord(page, 'Jiří Novák', 'the phone keyboard\'s name');
  });
});

test('keys typed with the picture focused during the entry reach the field and the name alike', async () => {
  await withGame(async page => {
    await page.focus('#screen');
    await page.keyboard.type('Ada');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('am ' + 'x'.repeat(40));
    const f = await field(page);
    assert.strictEqual(f.focused, true, 'the field takes the focus');
    assert.strictEqual(f.value, ('Adam ' + 'x'.repeat(40)).slice(0, 29));
    // Tab leaves the field without ending the entry; Enter back in the field ends it.
    await page.keyboard.press('Tab');
    assert.strictEqual((await field(page)).focused, false, 'Tab moves on');
    await page.focus('#name');
    await page.keyboard.press('Enter');
    await h.settle(page);
    await assertRecord(page, ('Adam ' + 'x'.repeat(40)).slice(0, 29), 'the name typed on the picture');
  });
});

test('a replay of a won game types its recorded name: no field shows', async () => {
  const {file, layout} = beginner();
  const fs = require('node:fs'), os = require('node:os'), path = require('node:path');
  const {execFileSync} = require('node:child_process');
  const click = (x, y) => `move ${x} ${y}\npress left\nrelease left\n`;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-record-'));
  fs.writeFileSync(path.join(dir, 'last.cfg'), file);
  const isMine = (i, j) => layout.mines.some(([a, b]) => a === i && b === j);
  let script = `time ${layout.time}\n` + click(300, 45) + click(270, 290);
  for (let j = 0; j < ROWS; ++j) for (let i = 0; i < COLS; ++i) if (!isMine(i, j)) script += click(...cell(i, j));
  script += 'wait 300\ntype Eva\nwait 300\nkey 13\nwait 500\n' + click(375, 65) + click(300, 445);
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  execFileSync(h.HEADLESS, ['--record', 'script.txt'], {cwd: dir, stdio: 'ignore'});
  const replay = path.join(dir, 'replays', fs.readdirSync(path.join(dir, 'replays')).find(n => n.includes('won')));
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url);
    await h.settle(page);
    await page.click('#replays-button');
    const input = await page.$('#replay-file');
    await Promise.all([page.waitForNavigation(), input.uploadFile(replay)]);
    await page.waitForFunction(() => document.title === 'Pastolovina (replay)', {timeout: 10000});
    // Watched from inside the page, at every change of the document.
    const shown = await page.evaluate(() => new Promise(resolve => {
      let seen = false;
      const form = document.getElementById('name-entry');
      const look = () => { if (!form.hidden) seen = true; };
      new MutationObserver(look).observe(form, {attributes: true});
      const until = () => (document.getElementById('screen').pastolovina.ended() ? resolve(seen) : setTimeout(until, 50));
      until();
    }));
    assert.strictEqual(shown, false, 'the name field showed during the replay');
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
