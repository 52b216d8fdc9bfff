// SPDX-License-Identifier: MIT
// The page's storage: last.cfg kept in the page's local storage (base64), copied into the
// program's current folder before main starts. Every save of the program takes the
// lock the page's tabs share, copies what the storage holds into the file, merges
// its own changes in, writes the file and puts it into the storage. Local storage is
// written at once, so a tab that is closing keeps what it wrote; IndexedDB commits
// later, and a transaction begun as a tab closes can be lost.
(function (web) {
  'use strict';
  const FOLDER = '/pastolovina';             // in memory, the program's current folder; kept in local storage
  const SETTINGS = 'last.cfg';
  const SETTINGS_BYTES = 138;
  const KEY = web.storageKey('last.cfg');   // the page's folder's own (page_keys.js)
  const PROBE = web.storageKey('probe');
  const LOCK = web.storageKey('last.cfg');
  const setTimeout = web.setTimeout, clearTimeout = web.clearTimeout;
  const isExit = web.isExit;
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

  // The saves under way, by handle; one waits for the lock at most. A save never
  // writes while another tab holds the lock: when the wait is over first, it
  // writes nothing and its changes wait for the next save. Only a save made from
  // the page's own events (hidden, closed), which cannot wait, and a browser
  // without locks go on at once; what such a save stores, and what any other
  // stores, is checked against the storage right before the file is written
  // (lockStillCurrent), so no tab stores a merge made from an older read.
  const saves = new Map();
  let nextSave = 1, lockWaiting = false;
  function storedText() {
    const s = storage();
    try { return s ? s.getItem(KEY) : null; } catch (e) { return null; }
  }
  function lockFile(path, waitMs, wakeUp) {
    const handle = nextSave++;
    const save = {path, release: null, seen: null};
    const begin = () => {
      save.seen = storedText();
      const bytes = readStored();
      if (bytes) FS.writeFile(path, bytes);
      saves.set(handle, save);
      wakeUp(handle);
    };
    if (direct || web.finishing() || !navigator.locks) {
      begin();
      return;
    }
    let timer = 0, got = 'busy', timedOut = false, r = null;
    lockWaiting = true;
    const woken = () => {
      // An input wakes every sleep of the program: this one sleeps on.
      if (got === 'busy' && !timedOut && !web.finishing()) {
        r = web.sleep(woken);
        return;
      }
      lockWaiting = false;
      clearTimeout(timer);
      // The page being hidden or closed cannot wait: that save goes on as one
      // without a lock, checked against the storage as it stores.
      if (got !== 'busy' || web.finishing()) {
        begin();
        return;
      }
      wakeUp(-1);
    };
    r = web.sleep(woken);
    timer = setTimeout(() => {
      timedOut = true;
      if (web.sleepsAt(r)) r();
    }, waitMs);
    navigator.locks.request(LOCK, () => {
      if (!web.sleepsAt(r)) return undefined;  // the wait was over: that save wrote nothing
      got = 'held';
      return new Promise(release => { save.release = release; r(); });
    }).catch(e => {
      if (isExit(e) || !web.sleepsAt(r)) return;
      got = 'none';  // a browser that refuses the lock has none to hold either
      r();
    });
  }
  // Right before the file is written: whether the storage still holds what was
  // copied into the file; if not, the file takes what it holds now, to be read
  // and merged again.
  function lockStillCurrent(handle) {
    const save = saves.get(handle);
    if (!save) return 1;
    const now = storedText();
    if (now === save.seen) return 1;
    save.seen = now;
    const bytes = readStored();
    try {
      if (bytes) FS.writeFile(save.path, bytes); else FS.unlink(save.path);
    } catch (e) { /* a file that is not there */ }
    return 0;
  }
  // A silent save failed: said on the console and in the page's notice, outside the picture.
  function saveFailed(line) {
    console.error(line);
    if (Module.onSaveFailed) Module.onSaveFailed(line);
  }
  function unlockFile(handle, written) {
    const save = saves.get(handle);
    saves.delete(handle);
    if (!save) return 0;
    // Checked once more as it stores: a tab that stored meanwhile without the
    // lock is merged with by the save made again.
    if (written && storedText() !== save.seen) {
      if (save.release) save.release();
      return 2;
    }
    let kept = false;
    try { kept = !!written && keep(FS.readFile(save.path)); } catch (e) { kept = false; }
    if (save.release) save.release();
    return kept ? 1 : 0;
  }

  const live = () => web.running && !web.ended && !web.leaving;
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
    web.finishEntry();
  }
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') saveNow(); });
  window.addEventListener('pagehide', saveNow);

  // Another tab stored last.cfg: its bytes become the file here, and the program
  // takes them into its picture, so what this tab saves later keeps them. A save
  // waiting for the lock reads them itself once it has the lock.
  function storedElsewhere(bytes) {
    if (!bytes || !ready || web.ended || web.leaving) return;
    FS.writeFile(settingsPath(), bytes);
    if (!web.running || lockWaiting) return;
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
  // the first 138 bytes, so only those are kept. False, and the game goes on, when the
  // storage refuses the file: a reload would lose it.
  function replaceSettings(bytes) {
    if (!keep(bytes.subarray(0, SETTINGS_BYTES))) return false;
    web.leaving = true;
    location.reload();
    return true;
  }
  function restart() {
    web.leaving = true;
    location.reload();
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.init(null, web.putByte, web.putErrByte);
    FS.mkdir(FOLDER);
    FS.chdir(FOLDER);
    const bytes = readStored();
    if (bytes) FS.writeFile(settingsPath(), bytes);
    ready = true;
    if (!canStore()) refused(storage() ? 'a test write failed' : 'no storage');
  });

  Object.assign(web, {lockFile, lockStillCurrent, unlockFile, saveFailed, settingsBytes, replaceSettings, restart,
                      lockWaiting: () => lockWaiting});
})(Module.webParts);
