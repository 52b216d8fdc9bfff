// SPDX-License-Identifier: MIT
// The page's name field: while the program waits in a best time's name entry, a real text
// field (#name-entry's input) lies over the entry, so a phone's keyboard, its composition
// and its autocorrect can type the name. What the field holds goes to the program as the
// keys a keyboard would give: Backspaces back to where the field's text and the program's
// part, then the characters from there; Enter or the keyboard's "done" ends the entry.
(function (web) {
  'use strict';
  const MAX = 29;                        // the characters a name keeps
  const ENTER = 13, BACKSPACE = 8;
  const canvas = Module.canvas;
  const doc = canvas.ownerDocument;
  const form = doc.getElementById('name-entry');
  const field = form && form.querySelector('input');

  // 'closed', 'open' while the field takes the name, 'done' from its Enter until the
  // program's entry has ended.
  let state = 'closed';
  let sent = '';          // what the program holds of the name, as the field shows it
  let composing = false;  // a composition is under way: its text is not typed yet

  const codeOf = c => Module._web_typed_code(c.codePointAt(0));
  const drawable = text => [...text].filter(c => codeOf(c) >= 0).join('').slice(0, MAX);

  // Brings the program's name in line with the field.
  function sync() {
    if (state !== 'open' || composing) return;
    const want = drawable(field.value);
    if (field.value !== want) {
      const end = Math.min(want.length, field.selectionEnd === null ? want.length : field.selectionEnd);
      field.value = want;
      field.setSelectionRange(end, end);
    }
    let same = 0;
    while (same < sent.length && same < want.length && sent[same] === want[same]) ++same;
    for (let i = sent.length; i > same; --i) web.pushInput(2, BACKSPACE, -1, 0, performance.now());
    for (const c of want.slice(same)) web.pushInput(3, c.codePointAt(0), 0, 0, performance.now());
    sent = want;
  }
  function finish() {
    if (state !== 'open') return;
    composing = false;
    sync();
    web.pushInput(2, ENTER, -1, 0, performance.now());
    close('done');
  }
  function open() {
    state = 'open';
    sent = '', composing = false;
    field.value = '';
    form.hidden = false;
    // On a touch screen the keyboard comes up only with a focus made in a tap: the
    // next tap on the picture makes it (pictureTapped).
    field.focus({preventScroll: true});
  }
  function close(next) {
    const had = doc.activeElement === field;
    state = next;
    form.hidden = true;
    if (had) canvas.focus({preventScroll: true});
  }
  // A replay types its recorded name itself.
  const replaying = () => !!(Module.replays && Module.replays.playing());
  // Called at every sleep of the program: held while a name entry is under way.
  function entry(held) {
    if (!form) return;
    if (held && state === 'closed' && !web.finishing() && !web.leaving && !replaying()) open();
    else if (!held && state !== 'closed') close('closed');
  }

  if (form) {
    field.addEventListener('compositionstart', () => { composing = true; });
    field.addEventListener('compositionend', () => { composing = false; sync(); });
    field.addEventListener('input', e => { if (!e.isComposing) sync(); });
    field.addEventListener('keydown', e => {
      if (e.key === 'Enter' && !e.isComposing && e.keyCode !== 229) { e.preventDefault(); finish(); }
    });
    form.addEventListener('submit', e => { e.preventDefault(); finish(); });
  }

  // A key that reaches the page elsewhere while the field is open types into the field;
  // true when it was taken. Keys the field has no use for (Escape, the cursor keys
  // outside it) are dropped, Tab and the browser's shortcuts stay the page's.
  function keyElsewhere(e) {
    if (state !== 'open' || e.target === field) return false;
    if (e.key === 'Tab' || e.ctrlKey || e.metaKey || (e.altKey && !(e.getModifierState && e.getModifierState('AltGraph'))))
      return false;
    if (e.isComposing || e.keyCode === 229) return false;
    e.preventDefault();
    field.focus({preventScroll: true});
    if (e.key === 'Enter') return finish(), true;
    if (e.key === 'Backspace') field.value = [...sent].slice(0, -1).join('');
    else if ([...e.key].length === 1) field.value = sent + e.key;
    else return true;
    field.setSelectionRange(field.value.length, field.value.length);
    sync();
    return true;
  }
  // A press or tap on the picture while the field is open: the field keeps the focus,
  // and a tap's focus brings a phone's keyboard up.
  function pictureTapped() {
    if (state !== 'open') return false;
    if (doc.activeElement === field) field.blur();
    field.focus({preventScroll: true});
    return true;
  }

  Object.assign(web, {nameEntry: entry, nameKey: keyElsewhere, pictureTapped,
                      nameOpen: () => state === 'open'});
})(Module.webParts);
