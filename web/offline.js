// The page's offline copy: the page's files, and every file it fetched, are
// kept and served from the cache when the network cannot serve it. The network comes first, so a new
// build replaces the copy on the next visit online.
var cacheName = 'ringroad';

// What the page needs to start, copied at once so the first visit is enough.
var pageFiles = ['index.html', 'ringroad.html', 'ringroad.js', 'ringroad.wasm', 'ringroad.data'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    return cache.addAll(pageFiles);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(fetch(event.request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(cacheName).then(function (cache) { cache.put(event.request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(event.request, { ignoreSearch: true });
  }));
});
