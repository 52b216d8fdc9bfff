// SPDX-License-Identifier: MIT
// Two fingers zoom into the picture and pan it, linked in front of the program after
// viewport.js and before page.js. One finger stays the game's (page.js: a tap uncovers,
// a touch held flags); a second finger on the picture takes the touch from the game (a
// pointercancel for the first finger) and, until every finger is lifted, the fingers
// move and scale the picture inside its frame. A double tap with two fingers, the
// page's "zoom out" button (#unzoom) or a change of the room zooms back out. The zoom
// is a CSS transform of #picture, so the game's canvas maps the pointer through it.
Module.zoom = (function () {
  'use strict';
  const MAX_ZOOM = 6;
  const TAP_MS = 300;         // two fingers down and up this quickly, hardly moved, are a tap
  const DOUBLE_TAP_MS = 500;  // between the two taps of a double tap
  const TAP_SLOP_PX = 10;

  const viewport = Module.viewport;
  const canvas = Module.canvas;
  const doc = canvas.ownerDocument;
  const picture = doc.getElementById('picture') || canvas.parentElement;
  const frame = viewport.frame;
  const unzoom = doc.getElementById('unzoom');

  let z = 1, tx = 0, ty = 0;  // picture point p shows at frame's corner + (tx, ty) + z p
  const fingers = new Map();  // touch pointers on the picture: id -> {x, y, x0, y0}
  let gesture = null;         // two fingers at work, until the last is lifted
  let lastTap = -Infinity;

  function apply() {
    picture.style.transformOrigin = '0 0';
    picture.style.transform = z === 1 ? '' : `translate(${tx}px, ${ty}px) scale(${z})`;
    if (unzoom) unzoom.disabled = z === 1;
    viewport.zoomed(z);
  }
  function set(newZ, newTx, newTy) {
    const r = frame.getBoundingClientRect();
    z = Math.min(MAX_ZOOM, Math.max(1, newZ));
    tx = Math.min(0, Math.max(r.width * (1 - z), newTx));
    ty = Math.min(0, Math.max(r.height * (1 - z), newTy));
    apply();
  }
  function reset() { set(1, 0, 0); }

  const two = () => [...fingers.values()].slice(0, 2);
  const middle = ([a, b]) => [(a.x + b.x) / 2, (a.y + b.y) / 2];
  const apart = ([a, b]) => Math.max(1, Math.hypot(a.x - b.x, a.y - b.y));

  function begin(e) {
    const r = frame.getBoundingClientRect();
    const pair = two();
    const [mx, my] = middle(pair);
    gesture = {at: e.timeStamp, z0: z, d0: apart(pair), moved: false,
               px: (mx - r.left - tx) / z, py: (my - r.top - ty) / z};
    // The first finger's touch is the game's no longer.
    const [first] = fingers.entries().next().value;
    const f = fingers.get(first);
    canvas.dispatchEvent(new PointerEvent('pointercancel', {pointerId: first, pointerType: 'touch',
                                                            clientX: f.x, clientY: f.y, bubbles: true}));
  }
  function follow() {
    const pair = two();
    if (pair.length < 2) return;
    const r = frame.getBoundingClientRect();
    const [mx, my] = middle(pair);
    const newZ = Math.min(MAX_ZOOM, Math.max(1, gesture.z0 * apart(pair) / gesture.d0));
    set(newZ, mx - r.left - newZ * gesture.px, my - r.top - newZ * gesture.py);
  }
  function end(e) {
    if (fingers.size) return;
    const tap = !gesture.moved && e.timeStamp - gesture.at <= TAP_MS;
    gesture = null;
    if (!tap) { lastTap = -Infinity; return; }
    if (e.timeStamp - lastTap <= DOUBLE_TAP_MS) { lastTap = -Infinity; reset(); } else lastTap = e.timeStamp;
  }

  // Seen before the game's own listeners on the canvas; a touch of a gesture goes no further.
  function onPointer(e) {
    if (e.pointerType !== 'touch' || !e.isTrusted) return;
    if (e.type === 'pointerdown') {
      fingers.set(e.pointerId, {x: e.clientX, y: e.clientY, x0: e.clientX, y0: e.clientY});
      if (!gesture && fingers.size === 2) begin(e);
    } else if (fingers.has(e.pointerId)) {
      const f = fingers.get(e.pointerId);
      f.x = e.clientX, f.y = e.clientY;
      if (gesture && Math.hypot(f.x - f.x0, f.y - f.y0) > TAP_SLOP_PX) gesture.moved = true;
      if (e.type === 'pointermove') { if (gesture) follow(); }
      else fingers.delete(e.pointerId);
    } else return;
    if (!gesture) return;
    e.stopPropagation();
    e.preventDefault();
    if (e.type === 'pointerup' || e.type === 'pointercancel') end(e);
  }
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'])
    frame.addEventListener(type, onPointer, {capture: true});
  if (unzoom) unzoom.addEventListener('click', reset);
  viewport.onFit(() => { if (z !== 1) reset(); });

  return {reset, state: () => ({zoom: z, x: tx, y: ty})};
})();
