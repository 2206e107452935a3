'use strict';

// The page as an app that plays offline: served from a web address, it has
// the browser keep the site's files (service-worker.js) once it is visited,
// and tells the player when a new version has replaced them. The game kept in
// the browser's storage goes on in the new version as in the old. Opened from
// a disk the page has no service worker, and needs none.
(() => {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  // Kept files of an earlier version: the page that is open came from them.
  const earlier = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!earlier) return;
    document.getElementById('notice').textContent =
      'A new version of Escape from Duskmire is here: reload the page to play it. Your game goes on where it is.';
  });
  navigator.serviceWorker.register('service-worker.js').catch((error) => {
    // The page plays on as it was loaded: only offline play is lost.
    console.warn(`The page cannot be kept for playing offline: ${error.message}`);
  });
})();
