// SPDX-License-Identifier: MIT
// The page's half of the browser back end, linked in front of the program: the canvas and
// its presents, the pointer, touch and keys, the PC text screen, and last.cfg in the
// browser's storage. The program reaches it through the calls in page.cpp. The picture's
// size on the page is viewport.js's, the two fingers' zoom zoom.js's.
Module.web = (function () {
  'use strict';
  const W = 640, H = 480;
  const COLS = 80, ROWS = 25, CELL_W = 8, CELL_H = 16;
  const TEXT_TOP = (H - ROWS * CELL_H) / 2;  // the 640 x 400 text screen sits centred
  const TEXT_COLOUR = 7;                     // light grey on black
  const FOLDER = '/pastolovina';             // in memory, the program's current folder; kept in local storage
  const SETTINGS = 'last.cfg';
  const SETTINGS_BYTES = 138;
  const HOLD_MS = 500;                       // a touch held this long becomes a right press
  const TOUCH_SLOP_PX = 10;                  // in CSS pixels; more is a drag
  const LEFT = 1, RIGHT = 2;

  // The palette and the game's arrow come from the program's set-up call. ImageData's
  // bytes are R, G, B, A: as a little-endian 32-bit word that is 0xAABBGGRR.
  const palette = new Uint32Array(16);
  let arrow = [];  // rows of 'X' black outline, 'o' white body, '.' the picture through

  const params = new URLSearchParams(location.search);
  // Test-only: a fixed calendar (seconds since 1970), so the mine layouts are known.
  const fixedTime = /^\d+$/.test(params.get('time') || '') ? Number(params.get('time')) : null;
  // Test-only: with ?clock=manual the page's clocks run on a virtual time that the test
  // moves. The steady clock the program times with reads the virtual milliseconds, the
  // calendar the start (?time=S, or the real one at load) plus the virtual seconds, and
  // the page's timers (the sleeps' wake-ups among them) fire only as the test moves the
  // virtual time past their deadlines, one at a time, earliest first. Each read of the
  // steady clock moves it on by 0.1 microseconds, so that a program busy without sleeping
  // still sees time pass and lets the browser in; the calendar does not count those.
  const manualClock = params.get('clock') === 'manual' ? (() => {
    const pending = new Map();  // id -> [deadline, callback], in the order they were set
    let nextId = 1;
    const clock = {
      now: 0,      // the steady clock, in milliseconds
      set: 0,      // the time the test moved it to, without the reads' microseconds
      start: fixedTime !== null ? fixedTime : Date.now() / 1000,
      setTimeout(f, ms) {
        const id = nextId++;
        pending.set(id, [clock.now + Math.max(0, Number(ms) || 0), f]);
        return id;
      },
      clearTimeout(id) { pending.delete(id); },
      read() { return (clock.now += 0.0001); },
      // Moves the clock to the earliest timer's deadline (the one set first among
      // equals) when that lies before t, and fires that timer; otherwise moves the
      // clock to t. True when a timer fired.
      step(t) {
        let first = null;
        pending.forEach((timer, id) => {
          if (first === null || timer[0] < pending.get(first)[0]) first = id;
        });
        if (first !== null && pending.get(first)[0] < t) {
          const deadline = pending.get(first)[0], f = pending.get(first)[1];
          pending.delete(first);
          clock.now = Math.max(clock.now, deadline);
          clock.set = Math.max(clock.set, deadline);
          try {
            f();
          } catch (e) {
            if (!isExit(e)) throw e;  // the program ended inside the timer's wake-up
          }
          return true;
        }
        clock.now = Math.max(clock.now, t);
        clock.set = Math.max(clock.set, t);
        return false;
      },
    };
    return clock;
  })() : null;
  // The page's timers run on the manual clock when there is one.
  const setTimeout = manualClock ? manualClock.setTimeout : window.setTimeout.bind(window);
  const clearTimeout = manualClock ? manualClock.clearTimeout : window.clearTimeout.bind(window);

  const canvas = Module.canvas;
  const ctx = canvas.getContext('2d', {alpha: false});
  const image = ctx.createImageData(W, H);
  const pixels = new Uint32Array(image.data.buffer);

  let picture = 0, font = 0;          // addresses in the program's memory
  let graphics = false, pointerVisible = false;
  let frameRequested = false;
  let ended = false, leaving = false;
  const viewport = Module.viewport;
  // Read by the tests and the benchmark: presents made, when the first picture of
  // graphics mode was shown, and how long each input took to reach the screen.
  // A latency runs from the input event's own time stamp to the present after it.
  const stats = {presents: 0, programPresents: 0, firstPicture: 0, latencies: []};
  let inputAt = 0;

  // ---- Text screen: what the program prints before graphics start and after they end.
  const cells = new Uint8Array(COLS * ROWS).fill(32);
  let row = 0, col = 0;
  function newline() {
    col = 0;
    if (++row < ROWS) return;
    cells.copyWithin(0, COLS);
    cells.fill(32, (ROWS - 1) * COLS);
    row = ROWS - 1;
  }
  function putByte(b) {
    if (b === 10) newline();
    else if (b === 13) col = 0;
    else if (b === 8) col = Math.max(0, col - 1);
    else if (b !== 7) {
      if (col >= COLS) newline();
      cells[row * COLS + col++] = b;
    }
    if (!graphics) requestPresent();
  }
  let errLine = [];
  function putErrByte(b) {
    if (b !== 10) { errLine.push(b); return; }
    console.warn(String.fromCharCode(...errLine));
    errLine = [];
  }
  function clearText() {
    cells.fill(32);
    row = col = 0;
    if (!graphics) requestPresent();
  }

  // ---- Presents. The program presents the picture itself, when its poll policy says
  // (an input's answer at once); the text screen and the end are presented on the
  // next animation frame, at most one a frame.
  function requestPresent() {
    if (frameRequested) return;
    frameRequested = true;
    requestAnimationFrame(() => { if (frameRequested) present(); });
  }
  // The parts of the picture drawn since the last present; whole when the mode changed.
  const MAX_DAMAGE = 16;
  let damaged = [], wholePicture = true, shownGraphics = false;
  function damage(x1, y1, x2, y2) {
    if (wholePicture) return;
    damaged.push([x1, y1, x2, y2]);
    if (damaged.length > MAX_DAMAGE) wholePicture = true;
  }
  function paintBox([x1, y1, x2, y2]) {
    for (let y = y1; y <= y2; ++y) {
      const row = picture + y * W;
      for (let x = x1; x <= x2; ++x) pixels[y * W + x] = palette[HEAPU8[row + x] & 15];
    }
    ctx.putImageData(image, 0, 0, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  }
  function paintPicture() {
    if (wholePicture) {
      const src = HEAPU8.subarray(picture, picture + W * H);
      for (let i = 0; i < W * H; ++i) pixels[i] = palette[src[i] & 15];
      ctx.putImageData(image, 0, 0);
    } else {
      damaged.forEach(paintBox);
    }
  }
  function paintText() {
    pixels.fill(palette[0]);
    if (!font) return;
    const ink = palette[TEXT_COLOUR];
    for (let r = 0; r < ROWS; ++r) {
      for (let c = 0; c < COLS; ++c) {
        const glyph = font + cells[r * COLS + c] * CELL_H;
        for (let y = 0; y < CELL_H; ++y) {
          const bits = HEAPU8[glyph + y];
          if (!bits) continue;
          const at = (TEXT_TOP + r * CELL_H + y) * W + c * CELL_W;
          for (let x = 0; x < CELL_W; ++x) if (bits & (0x80 >> x)) pixels[at + x] = ink;
        }
      }
    }
  }
  function present() {
    frameRequested = false;
    if (graphics !== shownGraphics) wholePicture = true;
    if (graphics && picture) paintPicture();
    else {
      paintText();
      ctx.putImageData(image, 0, 0);
    }
    shownGraphics = graphics;
    viewport.presented();
    damaged = [];
    wholePicture = false;
    updateCursor();
    stats.presents++;
    if (graphics && !stats.firstPicture) stats.firstPicture = performance.now();
    if (inputAt) {
      if (stats.latencies.length < 10000) stats.latencies.push(performance.now() - inputAt);
      inputAt = 0;
    }
  }
  function presentNow() {
    present();
    stats.programPresents++;
  }

  // ---- The game's arrow as the pointer, at the picture's whole scale nearest its fit.
  let cursors = {};
  function arrowCursor(k) {
    const c = document.createElement('canvas');
    c.width = arrow[0].length * k;
    c.height = arrow.length * k;
    const g = c.getContext('2d');
    arrow.forEach((line, y) => [...line].forEach((ch, x) => {
      if (ch === '.') return;
      g.fillStyle = ch === 'X' ? '#000' : '#fff';
      g.fillRect(x * k, y * k, k, k);
    }));
    return c.toDataURL();
  }
  function updateCursor() {
    let wanted = 'default';
    if (graphics) {
      if (!pointerVisible || !arrow.length) wanted = 'none';
      else {
        const dpr = window.devicePixelRatio || 1;
        const scale = viewport.cursorScale();
        const key = scale + '@' + dpr;
        if (!cursors[key]) {
          const url = arrowCursor(scale);
          cursors[key] = [`image-set(url("${url}") ${dpr}x) 0 0, default`, `url("${url}") 0 0, default`];
        }
        wanted = cursors[key];
      }
    }
    const choices = Array.isArray(wanted) ? wanted : [wanted];
    if (canvas.dataset.cursor === choices[0]) return;
    canvas.dataset.cursor = choices[0];
    for (const choice of choices) {
      canvas.style.cursor = choice;
      if (canvas.style.cursor) break;  // the browser took it
    }
  }
  function fit() {
    viewport.fit();
    updateCursor();
  }
  viewport.onFit(updateCursor);

  // ---- Input: a queue the program takes from at its polls; an event wakes a sleep at once.
  const queue = [];
  // ---- Sleeps: a poll that sleeps, a yield and a save waiting for the lock each hand
  // over the callback that resumes the program (ASYNCIFY unwinds it meanwhile). The
  // program sleeps at one place at a time: resume wakes it there, once.
  let resume = null;
  function sleep(wakeUp) {
    const r = value => {
      if (resume !== r) return;
      resume = null;
      wakeUp(value);
    };
    resume = r;
    return r;
  }
  // An input wakes the program after the event that brought it, as a promise would.
  function poke() {
    const r = resume;
    if (r) queueMicrotask(() => r());
  }
  // While the page is being hidden or closed the program finishes a name entry and its
  // save inside that event: every sleep of the entry then returns at once, so nothing
  // waits for a later task. The count bounds that run; it ends at the first sleep
  // after the entry.
  const FINISHING_WAKES = 100000;
  let finishing = 0;
  function atOnce(held) {
    if (!finishing) return false;
    if (held && --finishing > 0) return true;
    finishing = 0;
    return false;
  }
  // at: when the input happened, on the clock of performance.now (an event's timeStamp).
  function push(kind, a, b, c, at) {
    queue.push([kind, a, b, c]);
    if (!inputAt) inputAt = at;
    poke();
  }
  let lastX = 0, lastY = 0;
  function pushPointer(x, y, held, at) {
    const last = queue[queue.length - 1];
    // Moves with the same buttons fold into one: only the latest position matters.
    if (last && last[0] === 1 && last[3] === held) last[1] = x, last[2] = y;
    else push(1, x, y, held, at);
    lastX = x, lastY = y;
  }
  function toPicture(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * W / r.width);
    const y = Math.floor((e.clientY - r.top) * H / r.height);
    return [Math.min(W - 1, Math.max(0, x)), Math.min(H - 1, Math.max(0, y))];
  }

  let touch = null;  // the one touch being followed: {id, x0, y0, mode, timer}
  function touchDown(e) {
    if (touch) return;
    const [x, y] = toPicture(e);
    touch = {id: e.pointerId, x0: e.clientX, y0: e.clientY, mode: 'pending', timer: 0};
    pushPointer(x, y, 0, e.timeStamp);
    touch.timer = setTimeout(() => {
      if (!touch || touch.mode !== 'pending') return;
      touch.mode = 'flag';
      pushPointer(lastX, lastY, RIGHT, performance.now());
    }, HOLD_MS);
  }
  function touchMove(e) {
    if (!touch || touch.id !== e.pointerId) return;
    const [x, y] = toPicture(e);
    if (touch.mode === 'pending') {
      if (Math.hypot(e.clientX - touch.x0, e.clientY - touch.y0) <= TOUCH_SLOP_PX) return;
      clearTimeout(touch.timer);
      touch.mode = 'drag';
      pushPointer(lastX, lastY, LEFT, e.timeStamp);
    }
    pushPointer(x, y, touch.mode === 'drag' ? LEFT : RIGHT, e.timeStamp);
  }
  function touchUp(e, cancelled) {
    if (!touch || touch.id !== e.pointerId) return;
    clearTimeout(touch.timer);
    const [x, y] = toPicture(e);
    if (touch.mode === 'pending' && !cancelled) pushPointer(x, y, LEFT, e.timeStamp);  // a tap
    pushPointer(x, y, 0, e.timeStamp);
    touch = null;
  }

  function pointerEvent(e) {
    if (e.pointerType === 'touch') {
      if (e.type === 'pointerdown') touchDown(e);
      else if (e.type === 'pointermove') touchMove(e);
      else touchUp(e, e.type === 'pointercancel');
      e.preventDefault();
      return;
    }
    if (e.type === 'pointerdown') {
      canvas.setPointerCapture(e.pointerId);
      canvas.focus({preventScroll: true});
    }
    const [x, y] = toPicture(e);
    pushPointer(x, y, e.type === 'pointercancel' ? 0 : e.buttons & 7, e.timeStamp);
  }
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'])
    canvas.addEventListener(type, pointerEvent);
  // No context menu, middle-click scrolling, text selection or dragging over the picture.
  canvas.addEventListener('contextmenu', e => e.preventDefault());
  canvas.addEventListener('mousedown', e => e.preventDefault());
  canvas.addEventListener('auxclick', e => e.preventDefault());
  canvas.addEventListener('touchstart', e => e.preventDefault(), {passive: false});

  // Keys without a character: one code, or 0 and the PC scan code. F5, F11 and F12
  // stay the browser's.
  const PLAIN = {Enter: 13, NumpadEnter: 13, Backspace: 8, Escape: 27, Tab: 9};
  const EXTENDED = {ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
                    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83, F1: 59, F2: 60, F3: 61,
                    F4: 62, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68};
  function toggleFullscreen() {
    const stage = viewport.stage;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }
  function keyDown(e) {
    if (e.target && e.target.closest && e.target.closest('footer')) return;  // the page's own controls
    if ((e.key === 'Enter' || e.code === 'NumpadEnter') && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    const altGr = e.getModifierState && e.getModifierState('AltGraph');
    if ((e.ctrlKey || e.metaKey || e.altKey) && !altGr) return;  // the browser's shortcuts
    if (e.isComposing) return;
    const code = PLAIN[e.code] !== undefined ? PLAIN[e.code] : PLAIN[e.key];
    if (code !== undefined) push(2, code, -1, 0, e.timeStamp);
    else if (EXTENDED[e.key] !== undefined) push(2, 0, EXTENDED[e.key], 0, e.timeStamp);
    else if ([...e.key].length === 1) push(3, e.key.codePointAt(0), 0, 0, e.timeStamp);
    else return;
    e.preventDefault();
  }
  document.addEventListener('keydown', keyDown);

  // ---- Storage: last.cfg kept in the page's local storage (base64), copied into the
  // program's current folder before main starts. Every save of the program takes the
  // lock the page's tabs share, copies what the storage holds into the file, merges
  // its own changes in, writes the file and puts it into the storage. Local storage is
  // written at once, so a tab that is closing keeps what it wrote; IndexedDB commits
  // later, and a transaction begun as a tab closes can be lost.
  const KEY = 'pastolovina/last.cfg';
  const PROBE = 'pastolovina/probe';
  const LOCK = 'pastolovina/last.cfg';
  const LOCK_WAIT_MS = 5000;   // then the save goes on without the lock, as on the desktop
  let ready = false;           // the program's folder is made
  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  const decode = text => {
    try { return Uint8Array.from(atob(text), c => c.charCodeAt(0)); } catch (e) { return null; }
  };
  function readStored() {
    const s = storage();
    let text = null;
    try { text = s && s.getItem(KEY); } catch (e) { return null; }
    return text === null || text === undefined ? null : decode(text);
  }
  function refused(e) {
    if (e) console.warn('pastolovina: the browser storage refused last.cfg:', e);
    if (Module.onStorageRefused) Module.onStorageRefused();
  }
  // True once the storage holds these bytes.
  function keep(bytes) {
    const s = storage();
    if (!s) { refused(); return false; }
    try {
      s.setItem(KEY, btoa(String.fromCharCode(...bytes)));
      return true;
    } catch (e) {
      refused(e);
      return false;
    }
  }
  // Whether this browser keeps what the page stores: a write of the size of
  // last.cfg and its removal, or, when the storage is full, the stored file
  // written over with itself.
  function canStore() {
    const s = storage();
    if (!s) return false;
    try {
      s.setItem(PROBE, btoa(String.fromCharCode(...new Uint8Array(SETTINGS_BYTES))));
      s.removeItem(PROBE);
      return true;
    } catch (e) { /* full, perhaps: try the stored file */ }
    try {
      const text = s.getItem(KEY);
      if (text === null) return false;
      s.setItem(KEY, text);
      return true;
    } catch (e) {
      return false;
    }
  }
  const settingsPath = () => FOLDER + '/' + SETTINGS;
  function fileBytes() {
    try { return FS.readFile(settingsPath()); } catch (e) { return null; }
  }

  // Calls of the program made from the page's own events, while the program is
  // asleep at one of its polls: their saves cannot wait for the lock.
  let direct = 0;
  function callProgram(f) {
    ++direct;
    try { return f(); } finally { --direct; }
  }

  // The saves under way, by handle; one waits for the lock at most.
  const saves = new Map();
  let nextSave = 1, lockWaiting = false;
  function lockFile(path, wakeUp) {
    const handle = nextSave++;
    const save = {path, release: null};
    saves.set(handle, save);
    const begin = () => {
      const bytes = readStored();
      if (bytes) FS.writeFile(path, bytes);
    };
    if (direct || finishing || !navigator.locks) {
      begin();
      wakeUp(handle);
      return;
    }
    let timer = 0;
    lockWaiting = true;
    const r = sleep(() => {
      lockWaiting = false;
      clearTimeout(timer);
      begin();
      wakeUp(handle);
    });
    timer = setTimeout(r, LOCK_WAIT_MS);
    navigator.locks.request(LOCK, () => {
      if (resume !== r) return undefined;  // the save went on without it
      return new Promise(release => { save.release = release; r(); });
    }).catch(e => { if (!isExit(e)) r(); });
  }
  function unlockFile(handle, written) {
    const save = saves.get(handle);
    saves.delete(handle);
    if (!save) return 0;
    let kept = false;
    try { kept = !!written && keep(FS.readFile(save.path)); } catch (e) { kept = false; }
    if (save.release) save.release();
    return kept ? 1 : 0;
  }

  let running = false;   // main has started and not ended
  const live = () => running && !ended && !leaving;
  // The page is being hidden or closed: a name entry under way ends as Enter would
  // and its record is saved, a save waiting for the lock goes on without it, and
  // otherwise the changes not yet saved are saved; all before the event returns.
  // The program runs here, not at a later task.
  function saveNow() {
    if (!live()) return;
    // Firefox ESR 153 lost the store made further down in this handler of a tab being
    // closed, about one close in three, unless the handler read the storage first.
    readStored();
    if (!Module._web_entry_under_way() && !lockWaiting) {
      callProgram(() => Module._web_save_settings());
      return;
    }
    Module._web_end_entry();
    finishing = FINISHING_WAKES;
    try {
      if (resume) resume();
    } catch (e) {
      if (!isExit(e)) throw e;
    } finally {
      finishing = 0;
    }
  }
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') saveNow(); });
  window.addEventListener('pagehide', saveNow);

  // Another tab stored last.cfg: its bytes become the file here, and the program
  // takes them into its picture, so what this tab saves later keeps them. A save
  // waiting for the lock reads them itself once it has the lock.
  function storedElsewhere(bytes) {
    if (!bytes || !ready || ended || leaving) return;
    FS.writeFile(settingsPath(), bytes);
    if (!running || lockWaiting) return;
    const n = Math.min(bytes.length, SETTINGS_BYTES);
    HEAPU8.set(bytes.subarray(0, n), Module._web_stored_buffer());
    callProgram(() => Module._web_stored_elsewhere(n));
  }
  window.addEventListener('storage', e => {
    if (e.key === KEY && e.newValue !== null && e.storageArea === storage()) storedElsewhere(decode(e.newValue));
  });
  // A page kept in the back-forward cache heard none of the stores meanwhile.
  window.addEventListener('pageshow', e => { if (e.persisted) storedElsewhere(readStored()); });

  // The settings as they stand, for a download: the changes saved first, then the
  // program's picture, or the file when the program cannot give one (a name being
  // entered, before the start, after the end).
  function settingsBytes() {
    if (live()) {
      callProgram(() => Module._web_save_settings());
      const at = Module._web_settings_image();
      if (at) return HEAPU8.slice(at, at + SETTINGS_BYTES);
    }
    return fileBytes();
  }
  // The chosen file replaces the stored one and the game starts again; the program's
  // loading treats a short or damaged file as it does on disk. It reads no more than
  // the first 138 bytes, so only those are kept.
  function replaceSettings(bytes) {
    leaving = true;
    keep(bytes.subarray(0, SETTINGS_BYTES));
    location.reload();
  }
  function restart() {
    leaving = true;
    location.reload();
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.init(null, putByte, putErrByte);
    FS.mkdir(FOLDER);
    FS.chdir(FOLDER);
    const bytes = readStored();
    if (bytes) FS.writeFile(settingsPath(), bytes);
    ready = true;
    if (!canStore()) refused(storage() ? 'a test write failed' : 'no storage');
  });
  // exit() ends the run by throwing ExitStatus through the program's resumed
  // stack; it is the end of the game, not an error of the page.
  const isExit = e => e && e.name === 'ExitStatus';
  window.addEventListener('unhandledrejection', e => { if (isExit(e.reason)) e.preventDefault(); });
  window.addEventListener('error', e => { if (isExit(e.error)) e.preventDefault(); });
  const userExit = Module.onExit;
  Module.onExit = code => {
    ended = true;
    running = false;
    graphics = false;
    requestPresent();
    if (userExit) userExit(code);
  };

  // A zero-delay yield to the browser, which timers' clamping would slow down.
  const yields = [];
  const channel = new MessageChannel();
  channel.port1.onmessage = () => { const r = yields.shift(); if (r) r(); };
  function yieldNow(held, wakeUp) {
    if (atOnce(held)) { wakeUp(); return; }
    yields.push(sleep(wakeUp));
    channel.port2.postMessage(0);
  }
  // Sleeps until input arrives or ms pass (ms < 0: until input).
  function wait(ms, held, wakeUp) {
    if (atOnce(held) || queue.length) { wakeUp(); return; }
    let timer = 0;
    const r = sleep(() => { clearTimeout(timer); wakeUp(); });
    if (ms >= 0) timer = setTimeout(r, ms);
  }

  fit();
  return {
    // Called from the program (page.cpp).
    setup(picturePtr, fontPtr, palettePtr, arrowPtr, arrowW, arrowH) {
      picture = picturePtr, font = fontPtr, running = true;
      for (let i = 0; i < 16; ++i) {
        const rgb = HEAPU32[(palettePtr >> 2) + i];
        palette[i] = (0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >>> 16)) >>> 0;
      }
      arrow = [];
      for (let y = 0; y < arrowH; ++y)
        arrow.push(String.fromCharCode(...HEAPU8.subarray(arrowPtr + y * (arrowW + 1), arrowPtr + y * (arrowW + 1) + arrowW)));
      cursors = {};
      requestPresent();
    },
    steady() { return manualClock ? manualClock.read() : performance.now(); },
    calendar() {
      if (manualClock) return manualClock.start + manualClock.set / 1000;
      return fixedTime !== null ? fixedTime : Date.now() / 1000;
    },
    take(v) {
      const e = queue.shift();
      if (!e) return 0;
      HEAP32[v >> 2] = e[1], HEAP32[(v >> 2) + 1] = e[2], HEAP32[(v >> 2) + 2] = e[3];
      return e[0];
    },
    wait,
    yieldNow,
    lockFile,
    unlockFile,
    damage,
    changed(isGraphics, isVisible) { graphics = !!isGraphics, pointerVisible = !!isVisible; },
    present: presentNow,
    clearText,
    // Called by the page's controls and tests.
    settingsBytes,
    replaceSettings,
    restart,
    ended: () => ended,
    stats,
    fit,
    shown: () => viewport.shown(),
    zoom: () => Module.zoom.state(),
    // With ?clock=manual: the clock, and whether the program sleeps waiting for input
    // or a timer, with no input queued, no yield and no save under way.
    manualClock,
    asleep: () => resume !== null && !yields.length && !lockWaiting && !queue.length,
  };
})();
// The page's controls and the tests reach the running game through its canvas.
Module.canvas.pastolovina = Module.web;
