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

  // last.cfg first: a replay too big for the room left must not keep it back, or the
  // program would start without the player's settings and save the built-in ones here.
  function carryOver() {
    let s = null;
    try { s = window.localStorage; } catch (e) { return; }
    if (!s) return;
    const copy = k => {
      try {
        const text = s.getItem(k), to = FOLDER + ' ' + k;
        if (text !== null && s.getItem(to) === null) s.setItem(to, text);
        return true;
      } catch (e) {
        console.warn('pastolovina: the earlier page\'s', k, 'was not copied for this folder:', e);
        return false;
      }
    };
    try {
      if (s.getItem(key('carried')) !== null) return;
      const replays = [];
      for (let i = 0; i < s.length; ++i) {
        const k = s.key(i);
        if (k && k.startsWith(OLD_REPLAYS)) replays.push(k);
      }
      let all = copy(OLD_SETTINGS);
      for (const k of replays) all = copy(k) && all;
      // What was not copied (the storage full) is tried again at the next start.
      if (all) s.setItem(key('carried'), '1');
    } catch (e) {
      console.warn('pastolovina: the earlier page\'s settings and replays were not copied:', e);
    }
  }
  carryOver();

  web.storageKey = key;
})(Module.webParts);
