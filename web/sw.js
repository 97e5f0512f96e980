// The page's service worker: it keeps one version of the game (every file the page needs) in
// a cache named after that version, and serves the game from it, so the game loads and plays
// with no network at all. The build writes the version (a digest of the files) and the list.
//
// Updating: a new build is a new sw.js; the browser installs it beside the old one, which goes
// on serving meanwhile. The new one caches its whole version first and only then takes over and
// removes every other version's cache: a cache never mixes two versions, a page that is
// already playing has everything it needs in memory, and the next load is the new game. (A page
// starts its three downloads at the same moment, so they come from one version.)
'use strict';
const kVersion = '@SUNDAE_VERSION@';
const kFiles = @SUNDAE_FILES@;
const kCache = 'sundae-run-' + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('sundae-run-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's files from the cache of this version (the page itself whatever its query, which
// only tells the game what to do); anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '') name = 'index.html';
  if (name === null || !kFiles.includes(name)) return;
  event.respondWith(caches.open(kCache).then((cache) => cache.match(name).then((hit) => hit || fetch(request))));
});
