// SPDX-License-Identifier: MIT
// The page's names in the browser's storage, its local and session storage and its save
// lock: each is the page's folder, a space and the name (`/games/pastolovina/
// pastolovina/last.cfg`), so that two copies of the page on one host keep to themselves.
// The builds before kept last.cfg and the replays under the bare name, one set for the
// whole host: a folder's first start here copies them under its own names (once, marked
// by its "carried" entry) and leaves them as they are for the host's other copies.
(function (web) {
  'use strict';
  // The folder as the address has it, percent-encoded, so it holds no space. A page
  // without a folder (a frame's about:srcdoc) has the host's top.
  const folder = () => {
    try {
      return new URL('.', document.baseURI).pathname || '/';
    } catch (e) {
      return '/';
    }
  };
  const FOLDER = folder();
  const key = name => FOLDER + ' pastolovina/' + name;
  const OLD_SETTINGS = 'pastolovina/last.cfg', OLD_REPLAYS = 'pastolovina/replay/';

  function carryOver() {
    let s = null;
    try { s = window.localStorage; } catch (e) { return; }
    if (!s) return;
    try {
      if (s.getItem(key('carried')) !== null) return;
      const old = [];
      for (let i = 0; i < s.length; ++i) {
        const k = s.key(i);
        if (k === OLD_SETTINGS || (k && k.startsWith(OLD_REPLAYS))) old.push(k);
      }
      for (const k of old) {
        const to = FOLDER + ' ' + k;
        const text = s.getItem(k);
        if (text !== null && s.getItem(to) === null) s.setItem(to, text);
      }
      s.setItem(key('carried'), '1');
    } catch (e) {
      // Full or refused: what was copied stays, the rest is tried at the next start.
      console.warn('pastolovina: the stored settings and replays of the earlier page were not all copied:', e);
    }
  }
  carryOver();

  web.storageKey = key;
})(Module.webParts);
