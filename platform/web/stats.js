// SPDX-License-Identifier: MIT
// The page's games log and statistics panel, linked in front of the program after replays.js:
// the program hands each ended game's line here (games_log.cpp), and it is kept in the
// browser's storage, one entry a game, so that two tabs ending games at once never lose
// one. The panel shows the program's figures of the log (per category, the last 30 days
// beside all time) in a table and each won game's time and 3BV/s over time in an SVG chart
// drawn here. Whatever the log holds is shown as text, never as markup.
Module.stats = (function () {
  'use strict';
  const PREFIX = Module.webParts.storageKey('game/');  // one local storage entry a game: its line
  const LOG_COPY = '/pastolovina/games.log';  // where the program reads the lines for the panel
  const SVG = 'http://www.w3.org/2000/svg';
  const CHART_W = 480, CHART_H = 150, MARGIN = 44;

  let store = null;
  try { store = window.localStorage; } catch (e) { store = null; }

  // ---- The log.
  let refusedOnce = false;
  function append(line) {
    const key = PREFIX + String(Date.now()).padStart(15, '0') + '-' + Math.random().toString(36).slice(2, 10);
    try {
      if (!store) throw new Error('no storage');
      store.setItem(key, line);
    } catch (e) {
      if (!refusedOnce) console.warn('pastolovina: the browser storage refused the games log:', e);
      refusedOnce = true;
    }
    if (panel && !panel.hidden) render();
  }
  // The lines, oldest first (the keys begin with the moment of their game's end).
  function logText() {
    const keys = [];
    try {
      for (let i = 0; i < (store ? store.length : 0); ++i) {
        const key = store.key(i);
        if (key && key.startsWith(PREFIX)) keys.push(key);
      }
    } catch (e) { /* storage gone */ }
    keys.sort();
    let text = '';
    for (const key of keys) {
      let line = null;
      try { line = store.getItem(key); } catch (e) { line = null; }
      if (line === null) continue;
      text += line.endsWith('\n') ? line : line + '\n';
    }
    return text;
  }
  // The program's figures: "row", "win" and "damaged" lines of tab-separated fields.
  function figures() {
    if (!Module._web_games_stats) return null;
    try {
      FS.writeFile(LOG_COPY, logText());
      return UTF8ToString(Module._web_games_stats(Date.now() / 1000));
    } catch (e) {
      console.warn('pastolovina: no statistics:', e);
      return null;
    }
  }

  // ---- The panel.
  let panel = null, body = null;
  function element(tag, text, attributes = {}) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
    return e;
  }
  function svg(tag, attributes = {}, text) {
    const e = document.createElementNS(SVG, tag);
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, String(v));
    if (text !== undefined) e.textContent = text;
    return e;
  }
  const TITLES = {beginner: 'beginner (8 × 8, 10 mines)', intermediate: 'intermediate (16 × 16, 40 mines)',
                  expert: 'expert (30 × 16, 99 mines)'};
  function titleOf(name) {
    const m = /^custom (\d+)x(\d+) (\d+)$/.exec(name);
    return TITLES[name] || (m ? `custom ${m[1]} × ${m[2]}, ${m[3]} mines` : name);
  }
  function dateText(seconds) {
    const d = new Date(seconds * 1000);
    const two = n => String(n).padStart(2, '0');
    return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}`;
  }
  // Each won game as a point: its time (seconds, left scale) and 3BV/s (right scale)
  // against the moment it was played.
  function chart(name, wins) {
    const box = svg('svg', {class: 'stats-chart', 'data-category': name, width: CHART_W, height: CHART_H,
                            viewBox: `0 0 ${CHART_W} ${CHART_H}`, role: 'img'});
    box.append(svg('title', {}, `time and 3BV/s of each won game, ${titleOf(name)}`));
    const left = MARGIN, right = CHART_W - MARGIN, top = 10, bottom = CHART_H - 22;
    const t0 = Math.min(...wins.map(w => w.when)), t1 = Math.max(...wins.map(w => w.when));
    const maxTime = Math.max(...wins.map(w => w.ms / 1000)), maxRate = Math.max(...wins.map(w => w.rate));
    const x = t => t1 === t0 ? (left + right) / 2 : left + (right - left) * (t - t0) / (t1 - t0);
    const y = (v, max) => max > 0 ? bottom - (bottom - top) * v / max : bottom;
    box.append(svg('rect', {x: left, y: top, width: right - left, height: bottom - top, class: 'frame'}));
    box.append(svg('text', {x: left - 4, y: top + 8, 'text-anchor': 'end', class: 'time'}, `${maxTime.toFixed(1)} s`));
    box.append(svg('text', {x: left - 4, y: bottom, 'text-anchor': 'end', class: 'time'}, '0 s'));
    box.append(svg('text', {x: right + 4, y: top + 8, class: 'rate'}, maxRate.toFixed(2)));
    box.append(svg('text', {x: right + 4, y: bottom, class: 'rate'}, '3BV/s'));
    box.append(svg('text', {x: left, y: CHART_H - 6, class: 'date'}, dateText(t0)));
    if (t1 !== t0) box.append(svg('text', {x: right, y: CHART_H - 6, 'text-anchor': 'end', class: 'date'}, dateText(t1)));
    const series = [{name: 'time', value: w => w.ms / 1000, max: maxTime}, {name: 'rate', value: w => w.rate, max: maxRate}];
    series.forEach(({name: kind, value, max}) => {
      const points = wins.map(w => `${x(w.when).toFixed(1)},${y(value(w), max).toFixed(1)}`);
      if (wins.length > 1) box.append(svg('polyline', {points: points.join(' '), class: kind, fill: 'none'}));
      wins.forEach((w, i) => {
        const at = points[i].split(',');
        const dot = svg('circle', {cx: at[0], cy: at[1], r: 3, class: kind});
        dot.append(svg('title', {}, `${dateText(w.when)}: ${(w.ms / 1000).toFixed(3)} s, ${w.rate.toFixed(3)} 3BV/s`));
        box.append(dot);
      });
    });
    return box;
  }
  function render() {
    if (!body) return;
    body.replaceChildren();
    const text = figures();
    if (text === null) {
      body.append(element('p', 'The statistics are shown once the game has started.'));
      return;
    }
    const categories = new Map();
    let damaged = 0;
    for (const line of text.split('\n')) {
      const f = line.split('\t');
      if (f[0] === 'damaged') damaged = Number(f[1]);
      if (f[0] !== 'row' && f[0] !== 'win') continue;
      if (!categories.has(f[1])) categories.set(f[1], {rows: [], wins: []});
      const c = categories.get(f[1]);
      if (f[0] === 'row') c.rows.push(f.slice(2));
      else c.wins.push({when: Number(f[2]), ms: Number(f[3]), rate: Number(f[4])});
    }
    if (!categories.size) body.append(element('p', 'No games yet: every game ended here is counted.'));
    if (damaged) body.append(element('p', `${damaged} damaged ${damaged === 1 ? 'line' : 'lines'} of the log skipped.`,
                                     {class: 'stats-damaged'}));
    categories.forEach((c, name) => {
      const part = element('div', undefined, {class: 'stats-category', 'data-category': name});
      const table = element('table', undefined, {class: 'stats-table'});
      const head = element('tr');
      head.append(element('th', titleOf(name), {scope: 'col'}), element('th', 'last 30 days', {scope: 'col'}),
                  element('th', 'all time', {scope: 'col'}));
      table.append(head);
      c.rows.forEach(f => {
        const row = element('tr', undefined, {'data-figure': f[0]});
        row.append(element('th', f[0], {scope: 'row'}), element('td', f[1]), element('td', f[2]));
        table.append(row);
      });
      part.append(table);
      if (c.wins.length) part.append(chart(name, c.wins));
      body.append(part);
    });
  }
  function download() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([logText()], {type: 'text/plain'}));
    link.download = 'games.log';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  function build() {
    panel = document.getElementById('stats');
    if (!panel) return;
    body = element('div', undefined, {class: 'stats-body'});
    const save = element('button', 'download games.log', {type: 'button'});
    save.addEventListener('click', download);
    panel.append(element('h2', 'Statistics'), save, body);
    const toggle = document.getElementById('stats-button');
    if (toggle) toggle.addEventListener('click', () => {
      panel.hidden = !panel.hidden;
      if (!panel.hidden) render();
    });
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', build); else build();
  // Another tab ended a game: the open panel counts it too.
  window.addEventListener('storage', e => {
    if (panel && !panel.hidden && (e.key === null || String(e.key).startsWith(PREFIX))) render();
  });

  return {
    // Called by the program (games_log.cpp) as a game's end dialog is answered.
    append,
    // For the tests.
    text: logText,
    render,
  };
})();
