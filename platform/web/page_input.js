// SPDX-License-Identifier: MIT
// The page's input: the pointer, touch and keys over the picture, in a queue the program
// takes from at its polls; an event wakes a sleep at once.
(function (web) {
  'use strict';
  const W = web.W, H = web.H;
  const HOLD_MS = 500;                       // a touch held this long becomes a right press
  const TOUCH_SLOP_PX = 10;                  // in CSS pixels; more is a drag
  const LEFT = 1, RIGHT = 2;
  const setTimeout = web.setTimeout, clearTimeout = web.clearTimeout;
  const canvas = Module.canvas;

  const queue = [];
  // Takes the oldest input into v (three ints); its kind, or 0 when none is queued.
  function take(v) {
    const e = queue.shift();
    if (!e) return 0;
    HEAP32[v >> 2] = e[1], HEAP32[(v >> 2) + 1] = e[2], HEAP32[(v >> 2) + 2] = e[3];
    return e[0];
  }
  // at: when the input happened, on the clock of performance.now (an event's timeStamp).
  function push(kind, a, b, c, at) {
    queue.push([kind, a, b, c]);
    web.inputArrived(at);
    web.poke();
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
    if (touch.mode === 'pending' && !cancelled) {  // a tap
      pushPointer(x, y, LEFT, e.timeStamp);
      web.pictureTapped();
    }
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
      if (!web.pictureTapped()) canvas.focus({preventScroll: true});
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

  // Keys without a character: one code, or 0 and the PC scan code. Tab, F5, F11 and
  // F12 stay the browser's: Tab moves the focus through the page.
  const PLAIN = {Enter: 13, NumpadEnter: 13, Backspace: 8, Escape: 27};
  const EXTENDED = {ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
                    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83, F1: 59, F2: 60, F3: 61,
                    F4: 62, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68};
  function toggleFullscreen() {
    const stage = Module.viewport.stage;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }
  const CONTROLS = 'footer, section, #replay-controls, #share-status, #no-storage, button, input, select, textarea, ' +
                   'a[href], [contenteditable], [tabindex]';
  function keyDown(e) {
    // The page's own controls and fields keep their keys; the name field types the name.
    if (e.target && e.target !== canvas && e.target.closest && e.target.closest(CONTROLS)) return;
    if (web.nameKey(e)) return;
    if (web.steerKey(e)) return;  // the arrows, Space and Ctrl: page_steer.js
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

  Object.assign(web, {take, push, pushInput: push, queued: () => queue.length});
})(Module.webParts);
