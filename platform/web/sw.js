// SPDX-License-Identifier: MIT
// The page's service worker (offline.js registers it): keeps this build's files in a
// cache named by the page's folder (the worker's scope) and the build, and answers from
// it when the network fails, so that after one visit the game opens and plays offline.
// The program's two files are named by their contents (pastolovina.HASH.js and .wasm), so
// a page loads only its own build's program whatever a cache holds, and the worker
// answers them from this folder's caches first. Everything else comes from the network
// checked against the host (cache: 'no-cache'), so a new build is what a reload shows. A
// new worker takes its files from this folder's older cache or the browser's HTTP cache
// where it can, so a visit costs each file once, and then drops this folder's older
// builds' caches, never those of another copy of the page on the same host.
'use strict';
const BUILD = '@BUILD_VERSION@';
const FILES = [
  './',
@BUILD_FILES@];
const PROGRAM = [@PROGRAM_FILES@];
const SCOPE = new URL(self.registration.scope).pathname;
const OURS = 'pastolovina ' + SCOPE + ' ';  // a cache of this folder: OURS + its build
const CACHE = OURS + BUILD;
const at = f => new URL(f, self.registration.scope).href;
// A file named by its contents, of any build: the same name is the same bytes.
const NAMED_BY_CONTENT = /\/pastolovina\.[0-9a-f]{16}\.(js|wasm)$/;
const namedByContent = url => url.startsWith(self.registration.scope) && NAMED_BY_CONTENT.test(new URL(url).pathname);
// Files answered from the caches first: the program's, and the favicon, which a browser may
// ask for more than once a load (a new build's comes with its worker).
const cachedFirst = url => namedByContent(url) || url === at('favicon.png');

async function ourCaches() {
  return (await caches.keys()).filter(name => name.startsWith(OURS));
}
// A file named by its contents as this folder's caches hold it, this build's first.
async function kept(url) {
  const names = await ourCaches();
  names.sort((a, b) => (b === CACHE) - (a === CACHE));
  for (const name of names) {
    const response = await (await caches.open(name)).match(url, {ignoreSearch: true});
    if (response) return response;
  }
  return undefined;
}
async function got(url, cache) {
  const response = await fetch(url, {cache, credentials: 'same-origin'});
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return response;
}

// The page as this build's: it must load this build's script, or the host already holds
// another build and this worker is not installed (the next visit brings the new one).
async function checkPage(response) {
  const text = await response.clone().text();
  const script = PROGRAM.find(f => f.endsWith('.js')).slice(2);
  if (!text.includes(`src="${script}"`)) throw new Error(`the host's page is not build ${BUILD}'s`);
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const f of FILES) {
      const url = at(f);
      if (url === at('index.html')) continue;  // the folder's page, kept under both names
      // A file named by its contents may come from the HTTP cache as it stands; the others
      // are checked against the host, which answers "not modified" for what the page got.
      const response = cachedFirst(url) ? (await kept(url)) || (await got(url, 'default')) : await got(url, 'no-cache');
      if (url === at('./')) {
        await checkPage(response);
        await cache.put(at('index.html'), response.clone());
      }
      await cache.put(url, response);
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await ourCaches())
      if (name !== CACHE) await caches.delete(name);
    // The caches of the builds before this naming were called pastolovina-BUILD, for every
    // copy on the host alike: only the one holding this folder's page goes.
    for (const name of await caches.keys())
      if (/^pastolovina-[0-9a-f]+$/.test(name) && (await (await caches.open(name)).match(at('./'))))
        await caches.delete(name);
    await self.clients.claim();
  })());
});

// A program file: from this folder's caches, else from the network, kept for the worker
// of the build that names it (which takes it from here as it installs).
async function programFile(event, request) {
  const found = await kept(request.url);
  if (found) return found;
  const response = await fetch(request);
  if (response.ok && response.type === 'basic') {
    const copy = response.clone();
    event.waitUntil(caches.open(CACHE).then(cache => cache.put(request.url, copy)).catch(() => {}));
  }
  return response;
}
// Anything else: from the network, checked against the host; when that fails, as this
// build keeps it (the address's query, the tests' ?clock= and ?time=, names no other file).
async function other(request) {
  try {
    const mode = request.cache === 'no-store' || request.cache === 'reload' ? request.cache : 'no-cache';
    return await fetch(request, {cache: mode});
  } catch (e) {
    const cache = await caches.open(CACHE);
    const found = await cache.match(request, {ignoreSearch: true});
    if (found) return found;
    throw e;
  }
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith(cachedFirst(request.url) ? programFile(event, request) : other(request));
});
