'use strict';

// The site kept in the browser, so that a page once visited plays without the
// network: every file of the site (the game, the studio, the shipped world,
// its scripts and icons) fetched whole when this worker installs, and served
// from there ever after. web/offline.mjs puts the list of files and their
// version in at build time; a site whose files change is a new version, whose
// worker the browser finds at the next visit: it fetches the new files beside
// the old ones, takes over, and drops the old ones; the page then tells the
// player (page/offline.js). What the player keeps (the games, the worlds of
// their own) is the page's storage, which no version of the files touches.

const VERSION = 'unbuilt';
const FILES = [];
const CACHE = `duskmire-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // Fetched past the browser's own cache, so that every file is of this
      // version.
      await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith('duskmire-') && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

// The site's files from the kept copy; anything else from the network. A
// page's address with a query is the page.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      return (await cache.match(event.request, { ignoreSearch: true })) ?? fetch(event.request);
    })(),
  );
});

