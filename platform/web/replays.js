// SPDX-License-Identifier: MIT
// The page's replays, linked in front of the program after page.js: the program writes each
// game's replay into its folder, and this keeps them in the browser's storage, lists them
// (date, board, result, time, holder, and the program's statistics), downloads them, loads
// one from the disk, and plays one in the canvas on a playback clock with Space, +, -,
// Right and Esc and buttons for touch. Whatever a replay holds is shown as text, never as
// markup.
Module.replays = (function () {
  'use strict';
  const FOLDER = '/pastolovina/replays';   // where the program keeps them
  const TO_PLAY = '/pastolovina/play.replay';
  const TO_SHOW = '/pastolovina/info.replay';
  const PREFIX = Module.webParts.storageKey('replay/');  // one local storage entry a replay
  const PLAY_NEXT = Module.webParts.storageKey('play-replay');  // session storage: the replay to play after the reload
  const SYNC_MS = 1000;
  // The names the program gives its replays (replay_store.cpp, is_replay_file_name):
  // the date and time, the result, a best time's category, the attempt 2 to 100.
  const REPLAY_NAME = new RegExp('^[0-9]{8}-[0-9]{6}-(won|lost|abandoned)(-best-(custom|beginner|intermediate|expert))?' +
                                 '(-([2-9]|[1-9][0-9]|100))?\\.replay$');
  const SLOWEST = -2, FASTEST = 3;
  const LEFT = 1, RIGHT = 2;

  let store = null;
  try { store = window.localStorage; } catch (e) { store = null; }
  let session = null;
  try { session = window.sessionStorage; } catch (e) { session = null; }

  // ---- Keeping: the program's folder mirrored into the storage.
  const kept = new Set();  // names the storage holds
  // The replays' names the storage holds, newest first; with all, every name under the
  // prefix, of any form.
  function storedNames(all = false) {
    const names = [];
    if (!store) return names;
    try {
      for (let i = 0; i < store.length; ++i) {
        const key = store.key(i);
        if (key && key.startsWith(PREFIX)) names.push(key.slice(PREFIX.length));
      }
    } catch (e) { /* storage gone */ }
    return names.filter(n => all || REPLAY_NAME.test(n)).sort().reverse();
  }
  function storedText(name) {
    try { return store ? store.getItem(PREFIX + name) : null; } catch (e) { return null; }
  }
  function folderNames() {
    try { return FS.readdir(FOLDER).filter(n => REPLAY_NAME.test(n)); } catch (e) { return null; }
  }
  // A replay asked for before the reload is played instead of the game.
  let toPlay = null;
  try {
    toPlay = session && session.getItem(PLAY_NEXT);
    if (toPlay !== null) session.removeItem(PLAY_NEXT);
  } catch (e) { toPlay = null; }
  let playing = toPlay !== null && toPlay !== undefined;
  function sync() {
    if (playing || !prepared) return;
    const names = folderNames();
    if (names === null) return;
    const here = new Set(names);
    for (const name of names) {
      if (kept.has(name)) continue;
      try {
        store.setItem(PREFIX + name, FS.readFile(FOLDER + '/' + name, {encoding: 'utf8'}));
        kept.add(name);
      } catch (e) {
        console.warn('pastolovina: the browser storage refused the replay', name, e);
        kept.add(name);  // said once
      }
    }
    // What the program removed as too old goes from the storage too.
    for (const name of storedNames()) {
      if (here.has(name)) continue;
      try { store.removeItem(PREFIX + name); } catch (e) { /* left for next time */ }
      kept.delete(name);
    }
    // Drawn again only when the stored replays changed: a list drawn anew each
    // time would close the statistics a player opened and drop a click under way.
    if (panel && !panel.hidden && storedNames().join('\n') !== rendered) render();
  }

  // Called once as the program starts (its first question, wanted), when page.js has
  // made the program's folder: the stored replays go into it, and the one to play. A
  // stored name of another form (written by another script of the page's origin, say
  // "../last.cfg") names no replay of the program and is left where it is.
  let prepared = false;
  function prepare() {
    if (prepared) return;
    prepared = true;
    try { FS.mkdir(FOLDER); } catch (e) { /* there already */ }
    for (const name of storedNames(true)) {
      if (!REPLAY_NAME.test(name)) {
        console.warn('pastolovina: skipped a stored replay whose name the game does not give:', JSON.stringify(name));
        continue;
      }
      const text = storedText(name);
      if (text === null) continue;
      try { FS.writeFile(FOLDER + '/' + name, text); kept.add(name); } catch (e) { /* skipped */ }
    }
    if (playing) FS.writeFile(TO_PLAY, toPlay);
  }
  setInterval(sync, SYNC_MS);
  window.addEventListener('pagehide', sync);

  // ---- What a replay says of itself, read from its header.
  function header(text) {
    const h = {};
    for (const line of String(text).split('\n', 64)) {
      const space = line.indexOf(' ');
      const key = space < 0 ? line : line.slice(0, space);
      if (!(key in h)) h[key] = space < 0 ? '' : line.slice(space + 1);
      if (key === 'events') break;
    }
    return h;
  }
  // A holder's name as the file escapes it (\xNN), in the PC code page's letters we
  // know, without the spaces the name entry pads it with.
  function holderName(escaped) {
    return String(escaped || '').replace(/\\x([0-9A-Fa-f]{2})/g, (m, hex) => {
      const b = parseInt(hex, 16);
      return b === 0x82 ? 'é' : b === 0xA1 ? 'í' : b >= 0x20 && b < 0x7F ? String.fromCharCode(b) : '?';
    }).replace(/ +$/, '');
  }
  function dateOf(name) {
    const m = /^(\d{4})(\d\d)(\d\d)-(\d\d)(\d\d)(\d\d)/.exec(name);
    return m ? `${m[1]}-${m[2]}-${m[3]} ${m[4]}:${m[5]}:${m[6]}` : name;
  }
  // The program's statistics of a replay, "key: value" lines.
  function info(text) {
    if (!Module._web_replay_info) return '';
    try {
      FS.writeFile(TO_SHOW, text);
      return UTF8ToString(Module._web_replay_info());
    } catch (e) {
      console.warn('pastolovina: no statistics of the replay:', e);
      return '';
    }
  }

  // ---- The list.
  let panel = null, list = null, controls = null;
  function element(tag, text, attributes = {}) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
    return e;
  }
  function button(label, action) {
    const b = element('button', label, {type: 'button'});
    b.addEventListener('click', action);
    return b;
  }
  function download(name, text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  function play(text) {
    if (!session) return;
    session.setItem(PLAY_NEXT, text);
    const canvas = Module.canvas;
    if (canvas.pastolovina) canvas.pastolovina.restart(); else location.reload();
  }
  let rendered = null;  // the names the list shows, one a line
  function render() {
    list.replaceChildren();
    const names = storedNames();
    rendered = names.join('\n');
    if (!names.length) list.append(element('li', 'No replays yet: every game played here is kept.'));
    for (const name of names) {
      const text = storedText(name);
      if (text === null) continue;
      const h = header(text);
      const board = (h.board || '').split(' ');
      const item = element('li', undefined, {'data-name': name});
      const line = element('span', undefined, {class: 'replay-line'});
      line.append(element('span', dateOf(name), {class: 'replay-date'}), ' ',
                  element('span', `${board[0]} × ${board[1]}, ${board[2]} mines`, {class: 'replay-board'}), ' ',
                  element('span', h.result || '', {class: 'replay-result'}), ' ',
                  element('span', `${h.time || '?'} s`, {class: 'replay-time'}));
      if ('holder' in h) line.append(' ', element('span', holderName(h.holder), {class: 'replay-holder'}));
      const stats = element('pre', '', {class: 'replay-info', hidden: ''});
      item.append(line, ' ',
                  button('play', () => play(text)),
                  button('download', () => download(name, text)),
                  button('3BV', () => {
                    stats.textContent = info(text);
                    stats.hidden = !stats.hidden;
                  }),
                  ...itemButtons.map(([label, action]) => button(label, () => action(name, text, item))),
                  stats);
      list.append(item);
    }
  }
  function build() {
    panel = document.getElementById('replays');
    if (!panel) return;
    list = element('ol', undefined, {class: 'replay-list'});
    const load = element('input', undefined, {type: 'file', id: 'replay-file', accept: '.replay,text/plain'});
    load.addEventListener('change', async e => {
      const file = e.target.files[0];
      if (file) play(await file.text());
    });
    load.tabIndex = -1;
    panel.append(element('h2', 'Replays'), button('load a replay', () => load.click()), load, list);
    const toggle = document.getElementById('replays-button');
    if (toggle) toggle.addEventListener('click', () => {
      panel.hidden = !panel.hidden;
      if (!panel.hidden) { sync(); render(); }
    });
    controls = document.getElementById('replay-controls');
    if (playing) showControls();
  }
  let ownTitle = null;  // the page's title before a replay's was given it
  function showControls() {
    if (!controls || !controls.hidden) return;
    ownTitle = document.title;
    document.title += shared ? ' (shared replay)' : ' (replay)';
    if (shared) controls.append(shared);
    controls.append(button('pause', togglePause), button('slower', () => changeSpeed(-1)),
                    button('faster', () => changeSpeed(1)), button('next click', nextClick),
                    button('end', end), element('span', '', {id: 'replay-speed'}));
    controls.hidden = false;
    showSpeed();
  }
  // Buttons other parts put on each replay of the list: label, action(name, text, item).
  const itemButtons = [];
  // A replay someone shared, played before the game instead of a stored one (share.js
  // calls it before the program starts); marked so, and kept only if the player asks.
  let shared = null;
  function playShared(text, mark) {
    toPlay = text;
    playing = true;
    shared = mark;
    if (controls) showControls();
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', build); else build();

  // ---- Playing: the playback clock, in the recording's milliseconds.
  let step = 0, paused = false, baseReal = 0, baseMs = 0;
  const speed = () => Math.pow(2, step);
  const realNow = () => performance.now();
  const playbackNow = () => paused ? baseMs : baseMs + (realNow() - baseReal) * speed();
  function rebase() { baseMs = playbackNow(); baseReal = realNow(); }
  function showSpeed() {
    const s = document.getElementById('replay-speed');
    if (s) s.textContent = (paused ? 'paused, ' : '') + `${speed()}×`;
  }
  function togglePause() { rebase(); paused = !paused; showSpeed(); }
  function changeSpeed(by) { rebase(); step = Math.min(FASTEST, Math.max(SLOWEST, step + by)); showSpeed(); }
  // The next press of the left or right button after the clock, from the replay's events.
  let presses = null;
  function nextClick() {
    if (presses === null) {
      presses = [];
      let held = 0;
      let text = '';
      try { text = FS.readFile(TO_PLAY, {encoding: 'utf8'}); } catch (e) { text = ''; }
      for (const line of text.split('\n')) {
        const w = line.split(' ');
        if (w[0] !== 'm' || w.length !== 6) continue;
        const buttons = Number(w[3]);
        if (buttons & ~held & (LEFT | RIGHT)) presses.push(Number(w[1]));
        held = buttons;
      }
    }
    const t = playbackNow();
    const next = presses.find(ms => ms > t);
    if (next === undefined) return;
    rebase();
    baseMs = next;
  }
  function end() {
    playing = false;
    const canvas = Module.canvas;
    if (canvas.pastolovina) canvas.pastolovina.restart(); else location.reload();
  }
  window.addEventListener('keydown', e => {
    if (!playing) return;
    if (e.key === ' ') togglePause();
    else if (e.key === '+') changeSpeed(1);
    else if (e.key === '-') changeSpeed(-1);
    else if (e.key === 'ArrowRight') nextClick();
    else if (e.key === 'Escape') end();
    else return;
    e.preventDefault();
  }, true);

  return {
    // Called by the program (replay.cpp).
    wanted() { prepare(); return playing; },
    playbackMs: () => playbackNow(),
    started() { baseMs = 0; baseReal = realNow(); },
    // Real milliseconds until the playback clock reaches ms; -1 while paused.
    realMsUntil: ms => paused ? -1 : Math.max(0, (ms - playbackNow()) / speed()),
    // Called by the program when the replay it was given is refused.
    refused(why) {
      playing = false;
      if (controls) { controls.replaceChildren(); controls.hidden = true; }
      if (ownTitle !== null) document.title = ownTitle;
      if (Module.share) Module.share.refused(why);
    },
    // For the other parts of the page.
    addItemButton: (label, action) => itemButtons.push([label, action]),
    playShared,
    play: text => play(text),
    // For the tests.
    playing: () => playing,
    sync,
    names: storedNames,
    text: storedText,
  };
})();
