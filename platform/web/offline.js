// SPDX-License-Identifier: MIT
// The page's offline half: registers the service worker (sw.js) that keeps the page's
// files, where the browser has service workers and the page is served over HTTP(S).
'use strict';
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  navigator.serviceWorker.register('sw.js').catch(e => console.warn('pastolovina: no offline copy:', e));
}
