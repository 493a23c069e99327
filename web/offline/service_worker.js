// The whole site kept in the browser once it was opened, so that the page, its
// lessons, the examples and the manual work without the network from the next
// start on. Each build is kept whole under its own version (offline.json lists
// its files); a start takes the newest build kept whole, and every file that
// page asks for comes from that build, so no page mixes files of two builds. A
// new build on the server is fetched beside the old one and taken at the next
// start.
'use strict';

const PREFIX = 'wavedemo-';
const CLIENTS = PREFIX + 'clients';  // which build each page was started on
const COMPLETE = '__complete';         // in a build's cache once all of it is there

async function builds() {
  const complete = [];
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === CLIENTS) continue;
    const marker = await (await caches.open(name)).match(COMPLETE);
    if (marker) complete.push({ name, when: Number(await marker.text()) });
  }
  return complete.sort((a, b) => b.when - a.when);
}

// Fetches the server's build into a cache of its own unless it is kept already.
async function keepServerBuild() {
  let listed;
  try {
    const answer = await fetch('offline.json', { cache: 'no-store' });
    if (!answer.ok) return;
    listed = await answer.json();
  } catch (error) {
    return;  // no network: the kept build serves
  }
  const name = PREFIX + listed.version;
  const cache = await caches.open(name);
  if (await cache.match(COMPLETE)) return;
  try {
    await cache.addAll(listed.files.map((file) => new Request(file, { cache: 'reload' })));
    await cache.put(COMPLETE, new Response(String(Date.now())));
  } catch (error) {
    await caches.delete(name);  // a build half fetched is no build
  }
}

// Forgets the builds no open page was started on, but for the newest; `starting`
// is the page being started, which is no client yet.
async function tidy(starting) {
  const kept = await builds();
  const clientsCache = await caches.open(CLIENTS);
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((c) => c.id));
  open.add(starting);
  const used = new Set(kept.slice(0, 1).map((b) => b.name));
  for (const request of await clientsCache.keys()) {
    const id = new URL(request.url).pathname.split('/').pop();
    if (!open.has(id)) {
      await clientsCache.delete(request);
      continue;
    }
    used.add(await (await clientsCache.match(request)).text());
  }
  for (const name of await caches.keys())
    if (name.startsWith(PREFIX) && name !== CLIENTS && !used.has(name)) await caches.delete(name);
}

function clientKey(id) {
  return new Request(new URL('__client/' + id, self.registration.scope));
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepServerBuild().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function answer(event) {
  const request = event.request;
  const clientsCache = await caches.open(CLIENTS);
  let build = null;
  if (request.mode === 'navigate') {
    const newest = (await builds())[0];
    if (newest) {
      build = newest.name;
      if (event.resultingClientId) await clientsCache.put(clientKey(event.resultingClientId), new Response(build));
    }
    event.waitUntil(keepServerBuild().then(() => tidy(event.resultingClientId)));
  } else if (event.clientId) {
    const started = await clientsCache.match(clientKey(event.clientId));
    if (started) build = await started.text();
  }
  if (build) {
    // The page itself whatever its query (?adapter=); other files as asked for.
    const kept = await (await caches.open(build)).match(request, { ignoreSearch: request.mode === 'navigate' });
    if (kept) return kept;
  }
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  // The browser may leave its read of the manifest unfinished: it goes to the
  // server as it would without a worker.
  if (request.method !== 'GET' || request.destination === 'manifest' ||
      new URL(request.url).origin !== location.origin) return;
  event.respondWith(answer(event));
});
