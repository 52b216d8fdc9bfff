// SPDX-License-Identifier: MIT
// The picture's size and sharpness on the page, linked in front of the program before
// page.js: the 640 x 480 picture fills the room the page's stage gives it in its 4:3
// shape. A whole number of device pixels per picture pixel is used, crisp, where it
// fills at least three quarters of the largest fit; otherwise the picture takes the
// largest fit, drawn at the next whole factor up on a second canvas and scaled down
// smoothly from there ("sharp bilinear"), never nearest-neighbour at a fractional
// factor. The program's canvas keeps its 640 x 480 pixels and takes the pointer; the
// second canvas lies over it and lets the pointer through.
// Page layout it expects: #stage > #frame > #picture > (canvas#screen, canvas#view).
Module.viewport = (function () {
  'use strict';
  const W = 640, H = 480;
  const CRISP_SHARE = 0.75;   // a whole factor this share of the largest fit or more is used
  const MAX_DRAWN = 4;        // the second canvas's largest factor: 2560 x 1920, 20 MB

  const canvas = Module.canvas;
  const doc = canvas.ownerDocument;
  const view = doc.getElementById('view');
  const frame = doc.getElementById('frame') || canvas.parentElement;
  const stage = doc.getElementById('stage') || frame.parentElement;
  const viewCtx = view ? view.getContext('2d', {alpha: false}) : null;

  // How the picture is shown: 'crisp' at a whole factor, or 'sharp' drawn at drawn
  // device pixels per picture pixel and scaled to fit; cssWidth and cssHeight its size.
  let shown = {mode: 'crisp', factor: 1, drawn: 1, cssWidth: W, cssHeight: H};
  let zoom = 1;               // two fingers' zoom on top of the fit, 1 unzoomed
  const listeners = [];

  // The rule itself, for a room of CSS pixels at a device pixel ratio.
  function choose(roomWidth, roomHeight, dpr) {
    const fit = Math.max(1e-6, Math.min(roomWidth * dpr / W, roomHeight * dpr / H));
    const whole = Math.floor(fit + 1e-9);
    if (whole >= 1 && whole >= CRISP_SHARE * fit)
      return {mode: 'crisp', factor: whole, drawn: whole, cssWidth: W * whole / dpr, cssHeight: H * whole / dpr};
    return {mode: 'sharp', factor: fit, drawn: Math.max(1, Math.ceil(fit - 1e-9)),
            cssWidth: W * fit / dpr, cssHeight: H * fit / dpr};
  }

  // The factor the second canvas is drawn at, the zoom counted: none while crisp.
  function drawnFactor() {
    const on = shown.factor * zoom;
    if (shown.mode === 'crisp' && zoom === 1) return 0;
    if (Math.abs(on - Math.round(on)) < 1e-6 && zoom === 1) return 0;
    return Math.min(MAX_DRAWN, Math.max(1, Math.ceil(on - 1e-9)));
  }

  function redraw() {
    const k = drawnFactor();
    if (!view) return;
    view.hidden = k === 0;
    if (!k) return;
    if (view.width !== W * k) view.width = W * k, view.height = H * k;
    viewCtx.imageSmoothingEnabled = false;  // a whole factor: every pixel an exact square
    viewCtx.drawImage(canvas, 0, 0, W * k, H * k);
  }

  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const room = stage.getBoundingClientRect();
    const before = shown;
    shown = choose(room.width, room.height, dpr);
    const moved = before.cssWidth !== shown.cssWidth || before.cssHeight !== shown.cssHeight;
    frame.style.width = shown.cssWidth + 'px';
    frame.style.height = shown.cssHeight + 'px';
    canvas.dataset.scale = shown.mode === 'crisp' ? String(shown.factor) : shown.factor.toFixed(4);
    canvas.dataset.mode = shown.mode;
    redraw();
    if (moved) listeners.forEach(f => f());
  }
  new ResizeObserver(() => fit()).observe(stage);
  window.addEventListener('resize', fit);

  return {
    W, H, stage, frame, choose,
    // Called by page.js.
    fit,
    presented: redraw,           // after every present of the program's canvas
    // The whole factor the game's arrow is drawn at for the pointer.
    cursorScale: () => Math.max(1, Math.round(shown.factor)),
    onFit(f) { listeners.push(f); },  // when the picture's size changes
    // Called by zoom.js when two fingers change the zoom.
    zoomed(z) { zoom = z; redraw(); },
    // Read by the tests.
    shown: () => Object.assign({}, shown, {zoom, drawn: drawnFactor()}),
  };
})();
