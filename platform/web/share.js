// SPDX-License-Identifier: MIT
// A game shared with one link, linked in front of the program after stats.js: "share" on each
// stored replay packs its text with the browser's CompressionStream (raw deflate) into the
// link's fragment in base64url, as the desktop's --replay-link does, and copies the link (or
// hands it to a phone's share sheet). A page opened from such a link plays that replay first,
// marked as someone's shared game, changing nothing of the player's, and keeps it among the
// replays only when asked. A replay file dropped on the page plays too. A link that is
// damaged, too long or holds no replay is refused with a plain message; what it unpacks to
// goes through the program's replay reader like any replay file.
Module.share = (function () {
  'use strict';
  const FRAGMENT = '#replay=';
  const MAX_LINK = 2 << 20;    // characters of a link, as the desktop's --replay-link allows
  const MAX_TEXT = 64 << 20;   // bytes a link or a dropped file may give, far beyond a game
  const PREFIX = Module.webParts.storageKey('replay/');  // the page's folder's own (page_keys.js)
  const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  const TOO_LONG = 'too long';

  // ---- base64url without padding (RFC 4648, 5).
  function encode(bytes) {
    let out = '';
    for (let i = 0; i < bytes.length; i += 3) {
      const n = bytes.length - i;
      const v = bytes[i] << 16 | (n > 1 ? bytes[i + 1] << 8 : 0) | (n > 2 ? bytes[i + 2] : 0);
      out += ALPHABET[v >> 18 & 63] + ALPHABET[v >> 12 & 63] + (n > 1 ? ALPHABET[v >> 6 & 63] : '') +
             (n > 2 ? ALPHABET[v & 63] : '');
    }
    return out;
  }
  function decode(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    const out = new Uint8Array(Math.floor(text.length * 3 / 4));
    let v = 0, bits = 0, at = 0;
    for (const c of text) {
      v = (v << 6 | ALPHABET.indexOf(c)) & 0xFFFFFF;
      bits += 6;
      if (bits >= 8) { bits -= 8; out[at++] = v >> bits & 0xFF; }
    }
    return out;
  }

  // ---- Packing.
  async function pack(text) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  // The text the bytes unpack to; throws on a damaged stream or one that unpacks
  // beyond MAX_TEXT (read piece by piece, so a small link cannot fill the memory).
  async function unpack(bytes) {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const pieces = [];
    let total = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      total += value.length;
      if (total > MAX_TEXT) { reader.cancel().catch(() => {}); throw new Error(TOO_LONG); }
      pieces.push(value);
    }
    return new TextDecoder().decode(await new Blob(pieces).arrayBuffer());
  }
  const address = () => location.origin + location.pathname;
  async function linkOf(text) { return address() + FRAGMENT + encode(await pack(text)); }

  // ---- What the page says: one line, and the link to select when there is one.
  function say(text, link) {
    const status = document.getElementById('share-status');
    if (!status) { console.warn('pastolovina:', text); return; }
    status.replaceChildren(text);
    if (link) {
      const field = document.createElement('input');
      Object.assign(field, {type: 'text', readOnly: true, value: link, id: 'share-link'});
      field.addEventListener('focus', () => field.select());
      status.append(' ', field);
    }
    const close = document.createElement('button');
    Object.assign(close, {type: 'button', textContent: 'ok'});
    close.addEventListener('click', () => { status.hidden = true; });
    status.append(' ', close);
    status.hidden = false;
  }

  async function share(name, text) {
    let link;
    try {
      link = await linkOf(text);
    } catch (e) {
      say('This browser cannot make a link of a replay.');
      return;
    }
    if (link.length > MAX_LINK) { say('This game is too long for a link.'); return; }
    const phone = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    if (phone && navigator.share) {
      try {
        await navigator.share({title: 'Pastolovina', text: 'A game of Pastolovina', url: link});
        say(`The link is shared (${link.length} characters):`, link);
        return;
      } catch (e) {
        if (e && e.name === 'AbortError') return;  // the player closed the share sheet
      }
    }
    try {
      await navigator.clipboard.writeText(link);
      say(`The link is copied (${link.length} characters):`, link);
    } catch (e) {
      say(`Copy the link (${link.length} characters):`, link);
    }
  }
  if (Module.replays) Module.replays.addItemButton('share', share);

  // ---- Opening a link.
  let opened = null;  // the shared replay's text while it plays
  function nameOf(text) {
    const seed = /^seed (-?\d+)$/m.exec(text), result = /^result (\w+)$/m.exec(text);
    const d = new Date((seed ? Number(seed[1]) >>> 0 : 0) * 1000);
    const two = n => String(n).padStart(2, '0');
    return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-${two(d.getHours())}${two(d.getMinutes())}` +
           `${two(d.getSeconds())}-${result ? result[1] : 'game'}-shared`;
  }
  // Kept among the player's replays on the player's word alone.
  function keep(button) {
    let store = null;
    try { store = window.localStorage; } catch (e) { store = null; }
    const base = nameOf(opened);
    try {
      for (let n = 1; n < 1000; ++n) {
        const key = PREFIX + base + (n > 1 ? `-${n}` : '') + '.replay';
        const there = store.getItem(key);
        if (there === opened) break;
        if (there !== null) continue;
        store.setItem(key, opened);
        break;
      }
      button.textContent = 'kept';
      button.disabled = true;
    } catch (e) {
      say('The browser storage refused the replay.');
    }
  }
  function mark() {
    const part = document.createElement('span');
    part.id = 'shared-mark';
    part.append("Someone's shared game: nothing of yours changes. ");
    const button = document.createElement('button');
    Object.assign(button, {type: 'button', textContent: 'keep this replay'});
    button.addEventListener('click', () => keep(button));
    part.append(button);
    return part;
  }
  function refuse(why) {
    say(`The shared game cannot be played: ${why}.`);
  }
  async function open(data) {
    if (data.length > MAX_LINK) return refuse('the link is too long');
    const bytes = decode(data);
    if (!bytes || !bytes.length) return refuse('the link is damaged');
    let text;
    try {
      text = await unpack(bytes);
    } catch (e) {
      return refuse(e && e.message === TOO_LONG ? 'it holds more than any game' : 'the link is damaged');
    }
    opened = text;
    Module.replays.playShared(text, mark());
  }
  // The program waits for the link's replay: unpacking it takes a moment.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    if (!location.hash.startsWith(FRAGMENT)) return;
    const data = location.hash.slice(FRAGMENT.length);
    // Played once: a reload or the replay's end gives the player's own game.
    history.replaceState(history.state, '', location.pathname + location.search);
    addRunDependency('shared replay');
    open(data).catch(() => refuse('the link is damaged')).finally(() => removeRunDependency('shared replay'));
  });
  // A link pasted into the address bar of the open page.
  window.addEventListener('hashchange', () => {
    if (location.hash.startsWith(FRAGMENT)) location.reload();
  });

  // ---- A replay file dropped on the page.
  window.addEventListener('dragover', e => {
    if (e.dataTransfer && Array.from(e.dataTransfer.types || []).includes('Files')) e.preventDefault();
  });
  window.addEventListener('drop', async e => {
    const file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
    if (!file) return;
    e.preventDefault();
    if (file.size > MAX_TEXT) { say(`${file.name} is too large for a replay.`); return; }
    Module.replays.play(await file.text());
  });

  return {
    // Called by replays.js when the program refused the replay it was given.
    refused(why) {
      const reason = String(why).replace(/^\/pastolovina\/play\.replay: /, '');
      say(opened !== null ? `The shared game cannot be played: ${reason}.` : `The replay cannot be played: ${reason}.`);
      opened = null;
    },
    // For the tests and the benchmark.
    linkOf,
    encode,
    decode,
  };
})();
