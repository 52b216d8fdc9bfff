// SPDX-License-Identifier: MIT
// The page's clocks: the steady clock the program times with, its calendar and the page's
// timers, with the tests' fixed calendar and manual clock.
(function (web) {
  'use strict';
  const params = new URLSearchParams(location.search);
  // Test-only: a fixed calendar (seconds since 1970), so the mine layouts are known.
  const fixedTime = /^\d+$/.test(params.get('time') || '') ? Number(params.get('time')) : null;
  // Test-only: with ?clock=manual the page's clocks run on a virtual time that the test
  // moves. The steady clock the program times with reads the virtual milliseconds, the
  // calendar the start (?time=S, or the real one at load) plus the virtual seconds, and
  // the page's timers (the sleeps' wake-ups among them) fire only as the test moves the
  // virtual time past their deadlines, one at a time, earliest first. Each read of the
  // steady clock moves it on by 0.1 microseconds, so that a program busy without sleeping
  // still sees time pass and lets the browser in; the calendar does not count those.
  const manualClock = params.get('clock') === 'manual' ? (() => {
    const pending = new Map();  // id -> [deadline, callback], in the order they were set
    let nextId = 1;
    const clock = {
      now: 0,      // the steady clock, in milliseconds
      set: 0,      // the time the test moved it to, without the reads' microseconds
      start: fixedTime !== null ? fixedTime : Date.now() / 1000,
      setTimeout(f, ms) {
        const id = nextId++;
        pending.set(id, [clock.now + Math.max(0, Number(ms) || 0), f]);
        return id;
      },
      clearTimeout(id) { pending.delete(id); },
      read() { return (clock.now += 0.0001); },
      // Moves the clock to the earliest timer's deadline (the one set first among
      // equals) when that lies before t, and fires that timer; otherwise moves the
      // clock to t. True when a timer fired.
      step(t) {
        let first = null;
        pending.forEach((timer, id) => {
          if (first === null || timer[0] < pending.get(first)[0]) first = id;
        });
        if (first !== null && pending.get(first)[0] < t) {
          const deadline = pending.get(first)[0], f = pending.get(first)[1];
          pending.delete(first);
          clock.now = Math.max(clock.now, deadline);
          clock.set = Math.max(clock.set, deadline);
          try {
            f();
          } catch (e) {
            if (!web.isExit(e)) throw e;  // the program ended inside the timer's wake-up
          }
          return true;
        }
        clock.now = Math.max(clock.now, t);
        clock.set = Math.max(clock.set, t);
        return false;
      },
    };
    return clock;
  })() : null;
  web.manualClock = manualClock;
  // The page's timers run on the manual clock when there is one.
  web.setTimeout = manualClock ? manualClock.setTimeout : window.setTimeout.bind(window);
  web.clearTimeout = manualClock ? manualClock.clearTimeout : window.clearTimeout.bind(window);

  web.steady = () => manualClock ? manualClock.read() : performance.now();
  web.calendar = () => {
    if (manualClock) return manualClock.start + manualClock.set / 1000;
    return fixedTime !== null ? fixedTime : Date.now() / 1000;
  };
})(Module.webParts);
