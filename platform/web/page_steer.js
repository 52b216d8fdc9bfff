// SPDX-License-Identifier: MIT
// The keyboard and a gamepad as the mouse in the page: the steering keys (the arrows, Space and
// Ctrl) and a gamepad read through the Gamepad API go to the program's steering
// (platform/input/steering.h) as events of their own, and the game's arrow is drawn over the picture
// where they put the pointer. The program decides what a key does: inside its key wait
// every key is still typed.
(function (web) {
  'use strict';
  const W = web.W, H = web.H;
  const canvas = Module.canvas;
  // The event kinds of platform/web/services.h and the controls of platform/input/steering.h.
  const STEER_KEY = 4, PAD_BUTTON = 5, PAD_STICK = 6, LET_GO = 7;
  const UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, LEFT_BUTTON = 4, RIGHT_BUTTON = 5;
  const ARROWS = {ArrowUp: UP, ArrowDown: DOWN, ArrowLeft: LEFT, ArrowRight: RIGHT};
  const DEAD_ZONE = 0.2;  // as the steering's own; the page sends nothing inside it

  web.steering = {on: false, x: 0, y: 0};

  // ---- The keys, for the picture only: a key in one of the page's own controls is the
  // control's.
  function forPicture(e) {
    const t = e.target;
    if (!t || t === document.body || t === document.documentElement || t === canvas) return true;
    return false;
  }
  function control(e) {
    if (ARROWS[e.key] !== undefined) return ARROWS[e.key];
    if (e.key === ' ' || e.code === 'Space') return LEFT_BUTTON;
    if (e.key === 'Control') return RIGHT_BUTTON;
    return -1;
  }
  // Called by the page's key handling (page_input.js) for every key down, and here for
  // every key up: true when the key went to the steering as an event of its own.
  function steerKey(e) {
    if (!web.graphics || !forPicture(e) || e.isComposing) return false;
    const c = control(e);
    if (c < 0 || e.altKey || e.metaKey) return false;
    const down = e.type === 'keydown';
    web.push(STEER_KEY, c, down ? 1 : 0, (e.shiftKey ? 1 : 0) | (e.repeat ? 2 : 0), e.timeStamp);
    // Ctrl stays the browser's for its shortcuts; the arrows and Space would scroll the page.
    if (c !== RIGHT_BUTTON) e.preventDefault();
    return true;
  }
  web.steerKey = steerKey;
  document.addEventListener('keyup', steerKey);
  // A key let go while the page has no focus never comes: nothing stays held.
  window.addEventListener('blur', () => web.push(LET_GO, 0, 0, 0, performance.now()));

  // ---- The game's arrow where the keys or the pad put the pointer, over the picture.
  let overlay = null;
  function arrowImage() {
    const rows = web.arrowRows();
    const c = document.createElement('canvas');
    c.width = rows[0].length, c.height = rows.length;
    const g = c.getContext('2d');
    rows.forEach((line, y) => [...line].forEach((ch, x) => {
      if (ch === '.') return;
      g.fillStyle = ch === 'X' ? '#000' : '#fff';
      g.fillRect(x, y, 1, 1);
    }));
    c.setAttribute('aria-hidden', 'true');
    c.dataset.steeredArrow = '';
    Object.assign(c.style, {position: 'absolute', pointerEvents: 'none', imageRendering: 'pixelated',
                            width: `${c.width / W * 100}%`, height: `${c.height / H * 100}%`});
    return c;
  }
  function place() {
    const s = web.steering;
    const shown = s.on && web.graphics && web.pointerVisible && web.arrowRows().length > 0;
    if (shown && !overlay) {
      overlay = arrowImage();
      canvas.parentElement.appendChild(overlay);
    }
    if (overlay) {
      overlay.hidden = !shown;
      overlay.style.display = shown ? 'block' : 'none';
      overlay.style.left = `${s.x / W * 100}%`;
      overlay.style.top = `${s.y / H * 100}%`;
    }
    web.updateCursor();
  }
  // Called by the program (platform/web/steering.cpp) when the steered pointer moves or ends.
  web.steered = (on, x, y) => {
    Object.assign(web.steering, {on: !!on, x, y});
    place();
  };

  // ---- A gamepad, read in the page's frames while one is connected; with none, nothing
  // runs. A pad untouched sends nothing, so the program sleeps as before.
  const PAD_BUTTONS = [[12, UP], [13, DOWN], [14, LEFT], [15, RIGHT], [0, LEFT_BUTTON], [1, RIGHT_BUTTON],
                       [2, RIGHT_BUTTON]];
  let frame = 0, held = {}, moving = false;
  // For bench/web: the frames that read a pad and the events they sent.
  const stats = web.stats;
  stats.padFrames = 0, stats.padEvents = 0;
  function pads() {
    return [...(navigator.getGamepads ? navigator.getGamepads() : [])].filter(p => p && p.connected);
  }
  function pressed(b) { return !!b && (typeof b === 'object' ? b.pressed : b > 0.5); }
  function send(kind, a, b) {
    stats.padEvents++;
    web.push(kind, a, b, 0, performance.now());
  }
  function read() {
    frame = 0;
    const list = pads();
    if (!list.length) {
      if (Object.keys(held).length || moving) send(LET_GO, 0, 0);
      held = {}, moving = false;
      return;
    }
    stats.padFrames++;
    const pad = list[0];
    // B and X are both the right button: it is held while either is.
    const now = {};
    PAD_BUTTONS.forEach(b => { if (pressed(pad.buttons[b[0]])) now[b[1]] = true; });
    for (const c of [UP, DOWN, LEFT, RIGHT, LEFT_BUTTON, RIGHT_BUTTON])
      if (!!now[c] !== !!held[c]) send(PAD_BUTTON, c, now[c] ? 1 : 0);
    held = now;
    const x = pad.axes[0] || 0, y = pad.axes[1] || 0;
    const out = Math.hypot(x, y) > DEAD_ZONE;
    const dpad = now[UP] || now[DOWN] || now[LEFT] || now[RIGHT];
    // Every frame while the stick is out or the d-pad held: the steering's steps go by them.
    if (out || dpad || moving) send(PAD_STICK, Math.round((out ? x : 0) * 10000), Math.round((out ? y : 0) * 10000));
    moving = out || dpad;
    frame = requestAnimationFrame(read);
  }
  function start() {
    if (!frame && pads().length) frame = requestAnimationFrame(read);
  }
  window.addEventListener('gamepadconnected', start);
  window.addEventListener('gamepaddisconnected', () => { if (!frame) read(); });
})(Module.webParts);
