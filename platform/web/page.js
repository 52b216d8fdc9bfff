// SPDX-License-Identifier: MIT
// The bridge between the page's parts (page_parts.js lists them) and the program:
// Module.web, the calls the program makes through page.cpp and those the page's
// controls and tests make, and the program's end.
Module.web = (function (web) {
  'use strict';
  const isExit = web.isExit;
  window.addEventListener('unhandledrejection', e => { if (isExit(e.reason)) e.preventDefault(); });
  window.addEventListener('error', e => { if (isExit(e.error)) e.preventDefault(); });
  const userExit = Module.onExit;
  Module.onExit = code => {
    web.ended = true;
    web.running = false;
    web.graphics = false;
    web.requestPresent();
    if (userExit) userExit(code);
  };

  web.fit();
  return {
    // Called from the program (page.cpp).
    setup(picturePtr, fontPtr, palettePtr, arrowPtr, arrowW, arrowH) {
      web.show(picturePtr, fontPtr, palettePtr, arrowPtr, arrowW, arrowH);
      web.running = true;
      web.requestPresent();
    },
    steady: web.steady,
    calendar: web.calendar,
    take: web.take,
    wait(ms, held, wake) { web.nameEntry(held); web.wait(ms, held, wake); },
    yieldNow(held, wake) { web.nameEntry(held); web.yieldNow(held, wake); },
    lockFile: web.lockFile,
    lockStillCurrent: web.lockStillCurrent,
    unlockFile: web.unlockFile,
    saveFailed: web.saveFailed,
    damage: web.damage,
    changed(isGraphics, isVisible) { web.graphics = !!isGraphics, web.pointerVisible = !!isVisible; },
    present: web.present,
    clearText: web.clearText,
    // Called by the page's controls and tests.
    settingsBytes: web.settingsBytes,
    replaceSettings: web.replaceSettings,
    restart: web.restart,
    ended: () => web.ended,
    stats: web.stats,
    fit: web.fit,
    shown: () => Module.viewport.shown(),
    zoom: () => Module.zoom.state(),
    // With ?clock=manual: the clock, and whether the program sleeps waiting for input
    // or a timer, with no input queued, no yield and no save under way.
    manualClock: web.manualClock,
    asleep: web.asleep,
  };
})(Module.webParts);
// The page's controls and the tests reach the running game through its canvas.
Module.canvas.pastolovina = Module.web;
