// SPDX-License-Identifier: MIT
// The page's service worker (offline.js registers it): keeps this build's files in a
// cache of the build's own name and answers from it when the network fails, so that
// after one visit the game opens and plays offline. Online, every file comes from the
// network, so a new build is what a reload shows; its worker takes the new build's
// files whole into a cache of their own and drops the older builds' caches.
'use strict';
const BUILD = '@BUILD_VERSION@';
const CACHE = 'pastolovina-' + BUILD;
const FILES = [
  './',
@BUILD_FILES@];

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map(f => new Request(f, {cache: 'reload'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('pastolovina-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page's own files only; the address's query (the tests' ?clock=, ?time=) does not
// name another file.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    try {
      return await fetch(request);
    } catch (e) {
      const cache = await caches.open(CACHE);
      const kept = await cache.match(request, {ignoreSearch: true});
      if (kept) return kept;
      throw e;
    }
  })());
});
