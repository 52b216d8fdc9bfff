// SPDX-License-Identifier: MIT
// The object the page's parts share, Module.webParts. The page's half of the browser back
// end is linked in front of the program in parts, one --pre-js file each, in this order:
// this object, the clocks (page_clock.js), the PC text screen (page_text.js), the canvas
// and its presents (page_present.js), the pointer, touch and keys (page_input.js), the
// best time's name field (page_name.js), the keyboard's and a gamepad's steering of the
// pointer (page_steer.js), the program's sleeps (page_sleep.js), the names in
// the browser's storage (page_keys.js), last.cfg in the browser's storage (page_storage.js),
// and the bridge to the program (page.js), which the program reaches through the calls in
// page.cpp. The picture's size on the page is viewport.js's, the two fingers' zoom zoom.js's.
// Each part puts into this object what the others call, and they call it only once the
// page runs, so a part may call one linked after it.
Module.webParts = (function () {
  'use strict';
  return {
    W: 640, H: 480,
    // The program as the page follows it: its mode and pointer as it last said them
    // (page.js sets them), main started and not ended, the run ended, the page reloading.
    graphics: false, pointerVisible: false,
    running: false,
    ended: false, leaving: false,
    // exit() ends the run by throwing ExitStatus through the program's resumed
    // stack; it is the end of the game, not an error of the page.
    isExit: e => e && e.name === 'ExitStatus',
  };
})();
