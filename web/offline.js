// The site for use without the network: where the page is served, the worker in
// service_worker.js keeps every file of it; from the next start on, the page
// starts from what it kept, online or not.
'use strict';

if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  // A browser that refuses the worker (a private window, say) has the page online as before.
  navigator.serviceWorker.register('service_worker.js').catch(() => {});
}
