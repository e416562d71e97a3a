// The page's service worker: on install it fetches every file of this build
// into a cache of its own (named after the build), and from then on serves
// the page from that cache, so the game starts and plays with no network.
// A new build is a new worker with a new cache: it is filled whole before the
// new worker takes over, and the old cache is deleted once it has. It takes
// over once no page runs the old build, or when the one page of the site asks
// before it starts the game; a page keeps the worker it started with, so it
// never mixes files of two builds.
// make_page.mjs fills in the version and the file list.
'use strict';

const kVersion = '@VERSION@';
const kFiles = '@FILES@';  // [name, size in bytes]; './' is the page
const kNames = kFiles.map(([name]) => name);
const kPrefix = 'trackside-';
const kCache = kPrefix + kVersion;

// Tells the pages waiting for the first install how far it has come.
async function tellProgress(done, total) {
  for (const client of await self.clients.matchAll({ includeUncontrolled: true, type: 'window' }))
    client.postMessage({ type: 'trackside-caching', done, total });
}

// Fetches one file of this build (past the browser's HTTP cache) into the
// cache, counting its bytes as they arrive.
async function fetchInto(cache, name, counted) {
  const response = await fetch(new Request(name, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const reader = response.clone().body.getReader();
  const stored = cache.put(name, response);
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    counted(value.length);
  }
  await stored;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    const total = kFiles.reduce((sum, [, size]) => sum + size, 0);
    let done = 0, told = 0;
    try {
      await Promise.all(kNames.map((name) => fetchInto(cache, name, (bytes) => {
        done += bytes;
        if (done - told > total / 50 || done === total) {
          told = done;
          tellProgress(done, total);
        }
      })));
    } catch (error) {
      // All or nothing: a build half cached is no build.
      await caches.delete(kCache);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page's address with its options (?autopilot=1) is the page itself.
function cachedName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' || name === '' || name === 'index.html') return './';
  return kNames.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = cachedName(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const hit = await cache.match(name);
    // Missing only while the install is still filling the cache.
    return hit || fetch(event.request);
  })());
});

// A page about to start asks the waiting worker of a new build to take over;
// it does when that page is the site's only one.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'trackside-take-over') return;
  event.waitUntil((async () => {
    const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    if (windows.length <= 1) await self.skipWaiting();
  })());
});
