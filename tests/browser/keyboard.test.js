// SPDX-License-Identifier: MIT
// The page with the keyboard alone: Tab and Shift+Tab move through the picture and every
// control in the page's order, each control has a name a screen reader says (Chromium's
// accessibility tree), and Enter and Space work each one.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

async function withPage(body) {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url + 'nothing-here');
    await page.evaluate(key => localStorage.setItem(key, ''), h.storageKey('last.cfg'));  // straight into the menu
    await page.goto(server.url);
    await h.settle(page);
    // What the controls do, counted instead of done: a download's link, a file input opened.
    await page.evaluate(() => {
      window.__done = [];
      HTMLAnchorElement.prototype.click = function () { window.__done.push('download ' + this.download); };
      HTMLInputElement.prototype.click = function () { window.__done.push('open ' + this.id); };
    });
    await body(page);
  } finally {
    await browser.close();
    await server.close();
  }
}

// The focused element's id, and whether its focus shows.
const focused = page => page.evaluate(() => {
  const e = document.activeElement;
  if (!e || e === document.body) return null;
  return {id: e.id || e.textContent.trim(), outline: getComputedStyle(e).outlineStyle};
});

// The controls the desktop page shows, in their order after the picture.
const ORDER = ['screen', 'download', 'load', 'replays-button'];

test('Tab and Shift+Tab move through the picture and every control, and out of the page', async () => {
  await withPage(async page => {
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    const forward = [];
    for (let i = 0; i < ORDER.length + 1; ++i) {
      await page.keyboard.press('Tab');
      const f = await focused(page);
      forward.push(f && f.id);
      if (i < ORDER.length) assert.notStrictEqual(f && f.outline, 'none', `${f && f.id}: no visible focus`);
    }
    assert.deepStrictEqual(forward.slice(0, ORDER.length), ORDER, 'Tab');
    // Past the last control the focus leaves the page's controls (to the browser, or
    // round to the start).
    assert.ok(!ORDER.slice(1).includes(forward[ORDER.length]), `after the last control: ${forward[ORDER.length]}`);
    await page.focus('#replays-button');
    const back = [];
    for (let i = 0; i < ORDER.length - 1; ++i) {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      back.push((await focused(page) || {}).id);
    }
    assert.deepStrictEqual(back, ORDER.slice(0, -1).reverse(), 'Shift+Tab');
  });
});

test('Enter and Space work every control', async () => {
  await withPage(async page => {
    for (const key of ['Enter', 'Space']) {
      const cases = [
        {sel: '#download', done: ['download last.cfg']},
        {sel: '#load', done: ['open upload']},
        {sel: '#replays > button', done: ['open replay-file'], open: true},  // "load a replay"
        {sel: '#replays-button', panel: true},
      ];
      for (const c of cases) {
        if (c.open) await page.$eval('#replays', p => { if (p.hidden) document.getElementById('replays-button').click(); });
        await page.evaluate(() => { window.__done = []; });
        const before = await page.$eval('#replays', p => p.hidden);
        await page.focus(c.sel);
        await page.keyboard.press(key === 'Space' ? ' ' : key);
        await new Promise(r => setTimeout(r, 100));
        if (c.done) assert.deepStrictEqual(await page.evaluate(() => window.__done), c.done, `${key} on ${c.sel}`);
        if (c.panel) assert.strictEqual(await page.$eval('#replays', p => p.hidden), !before, `${key} on ${c.sel}`);
      }
    }
  });
});

test('every control has a name a screen reader says', {skip: h.chromiumOnly('Accessibility.getFullAXTree')}, async () => {
  await withPage(async page => {
    const cdp = await page.createCDPSession();
    await cdp.send('Accessibility.enable');
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    const named = new Map();
    for (const n of nodes) {
      if (n.ignored) continue;
      const focusable = (n.properties || []).some(p => p.name === 'focusable' && p.value.value);
      if (focusable && n.role.value !== 'RootWebArea') named.set(n.backendDOMNodeId, {role: n.role.value, name: n.name ? n.name.value : ''});
    }
    const got = [];
    const {root} = await cdp.send('DOM.getDocument');
    for (const id of ORDER) {
      const {nodeId} = await cdp.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#' + id});
      const {node} = await cdp.send('DOM.describeNode', {nodeId});
      got.push(named.get(node.backendNodeId) || {role: 'not focusable', name: ''});
    }
    assert.deepStrictEqual(got.map(g => g.name), ['Pastolovina: the game, in Czech; mouse or touch', 'download last.cfg',
                                                  'load last.cfg', 'replays']);
    assert.deepStrictEqual(got.slice(1).map(g => g.role), ['button', 'button', 'button']);
    for (const [, n] of named) assert.ok(n.name.trim(), `a focusable ${n.role} without a name`);
  });
});
