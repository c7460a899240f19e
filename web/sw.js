// Keeps this version's files, so a second visit starts with the network off. Every file but the
// page carries its version in its address and never changes; the page is asked of the network
// first, so a new version shows at once, and served from here when the network is away.
"use strict";
const VERSION = "@SKIMBALL_VERSION@";
const FILES = [@SKIMBALL_FILES@];
const CACHE = "skimball-" + VERSION;

// The page has put what it fetched into the cache already; only what is missing is fetched.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(FILES.map((f) => `${f}?v=${VERSION}`).map((url) => cache.match(url)
      .then((hit) => hit ? [] : [url])))
      .then((missing) => cache.addAll(["./", "manifest.webmanifest", ...missing.flat()])))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("skimball-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put("./", copy));
        }
        return response;
      })
      .catch(() => caches.match("./", { cacheName: CACHE }).then((hit) => hit || caches.match("./"))));
    return;
  }
  event.respondWith(caches.match(request).then((hit) => hit || fetch(request)));
});
