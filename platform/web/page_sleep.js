// SPDX-License-Identifier: MIT
// The program's sleeps: a poll that sleeps, a yield and a save waiting for the lock each
// hand over the callback that resumes the program (ASYNCIFY unwinds it meanwhile). The
// program sleeps at one place at a time: resume wakes it there, once.
(function (web) {
  'use strict';
  let resume = null;
  function sleep(wakeUp) {
    const r = value => {
      if (resume !== r) return;
      resume = null;
      wakeUp(value);
    };
    resume = r;
    return r;
  }
  // An input wakes the program after the event that brought it, as a promise would.
  function poke() {
    const r = resume;
    if (r) queueMicrotask(() => r());
  }
  // While the page is being hidden or closed the program finishes a name entry and its
  // save inside that event: every sleep of the entry then returns at once, so nothing
  // waits for a later task. The count bounds that run; it ends at the first sleep
  // after the entry.
  const FINISHING_WAKES = 100000;
  let finishing = 0;
  function atOnce(held) {
    if (!finishing) return false;
    if (held && --finishing > 0) return true;
    finishing = 0;
    return false;
  }
  // Runs the program on from where it sleeps to the end of its name entry, inside the
  // event that calls this.
  function finishEntry() {
    finishing = FINISHING_WAKES;
    try {
      if (resume) resume();
    } catch (e) {
      if (!web.isExit(e)) throw e;
    } finally {
      finishing = 0;
    }
  }

  // A zero-delay yield to the browser, which timers' clamping would slow down.
  const yields = [];
  const channel = new MessageChannel();
  channel.port1.onmessage = () => { const r = yields.shift(); if (r) r(); };
  function yieldNow(held, wakeUp) {
    if (atOnce(held)) { wakeUp(); return; }
    yields.push(sleep(wakeUp));
    channel.port2.postMessage(0);
  }
  // Sleeps until input arrives or ms pass (ms < 0: until input).
  function wait(ms, held, wakeUp) {
    if (atOnce(held) || web.queued()) { wakeUp(); return; }
    let timer = 0;
    const r = sleep(() => { web.clearTimeout(timer); wakeUp(); });
    if (ms >= 0) timer = web.setTimeout(r, ms);
  }

  Object.assign(web, {
    sleep, poke, finishEntry, yieldNow, wait,
    finishing: () => finishing !== 0,
    sleepsAt: r => resume === r,  // whether the program sleeps at r
    // Whether the program sleeps waiting for input or a timer, with no input queued,
    // no yield and no save under way.
    asleep: () => resume !== null && !yields.length && !web.lockWaiting() && !web.queued(),
  });
})(Module.webParts);
