#!/usr/bin/python3
"""The first visit on a hall's Wi-Fi: from the address entered to the first key
answered (F1 pressed as soon as the program waits, and its page drawn), in
headless Chromium with the network at 1.6 Mbit/s down, 750 kbit/s up and 150 ms
latency and the processor slowed 4× (the DevTools protocol's throttling, a
phone's pace), the browser's cache off and the page's storage empty. Served as
scripts/web served it before (python3 -m http.server, uncompressed) and as it
serves it now (scripts/serve-site, gzip), loads in turn, medians. With
--baseline SITE_DIR (another checkout's site), that site is the one served as
before.

    /usr/bin/python3 bench/first_key.py [SITE_DIR] [--loads N] [--baseline SITE_DIR]
"""
import argparse
import os
import statistics
import subprocess
import sys
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import browsers  # noqa: E402
import web_support as ws  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
NETWORK = {'offline': False, 'latency': 150, 'downloadThroughput': 1.6e6 / 8, 'uploadThroughput': 750e3 / 8}
SLOWER = 4
# Run before the page's scripts: F1 as soon as the program first waits for a
# key; the time of its next wait, once the page is drawn, in ms since the
# address was entered.
PROBE = '''addEventListener('DOMContentLoaded', () => {
  if (!window.wavedemoTest) return;
  wavedemoTest.nextWait().then(() => setTimeout(() => {
    wavedemoTest.nextWait().then((answered) => { window.firstAnswer = answered; });
    document.getElementById('screen').dispatchEvent(
      new KeyboardEvent('keydown', {key: 'F1', code: 'F1', keyCode: 112, bubbles: true}));
  }));
});'''

SERVERS = {
    'before': lambda site, port: [sys.executable, '-m', 'http.server', '--bind', '127.0.0.1', '--directory', site,
                                  str(port)],
    'after': lambda site, port: [sys.executable, os.path.join(ROOT, 'scripts', 'serve-site'), site, str(port)],
}


def serve(side, site):
    port = browsers.free_port()
    process = subprocess.Popen(SERVERS[side](site, port), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    origin = 'http://127.0.0.1:%d' % port
    def answers():
        try:
            return urllib.request.urlopen(origin + '/index.html', timeout=1).status == 200
        except OSError:
            return False
    ws.wait_for(answers, 'the %s server' % side)
    return process, origin


def first_answer(browser, origin):
    """One first visit: ms to the first answered key, and the bytes that came."""
    browser.cdp('Network.emulateNetworkConditions', {'offline': False, 'latency': 0, 'downloadThroughput': -1,
                                                      'uploadThroughput': -1})
    browser.driver.get(origin + '/examples/index.json')
    browser.cdp('Storage.clearDataForOrigin', {'origin': origin, 'storageTypes': 'all'})
    browser.driver.get('about:blank')
    browser.cdp('Network.emulateNetworkConditions', NETWORK)
    browser.cdp('Emulation.setCPUThrottlingRate', {'rate': SLOWER})
    try:
        browser.driver.get(origin + '/index.html')
        answered = ws.wait_for(lambda: browser.run('return window.firstAnswer'), 'the first answered key', timeout=120)
        received = browser.run('return performance.getEntriesByType("resource").concat('
                               'performance.getEntriesByType("navigation"))'
                               '.reduce((sum, e) => sum + e.transferSize, 0)')
    finally:
        browser.cdp('Emulation.setCPUThrottlingRate', {'rate': 1})
    return answered, received


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('site', nargs='?', default=os.path.join(ROOT, 'build/web/site'))
    parser.add_argument('--loads', type=int, default=5, help='first visits a server (5)')
    parser.add_argument('--baseline', help="another checkout's site, served as before")
    args = parser.parse_args()
    sites = {'before': args.baseline or args.site, 'after': args.site}
    servers = {side: serve(side, sites[side]) for side in SERVERS}
    browser = browsers.Chromium()
    times, sizes = {side: [] for side in SERVERS}, {}
    try:
        browser.cdp('Network.enable')
        browser.cdp('Network.setCacheDisabled', {'cacheDisabled': True})
        browser.cdp('Page.addScriptToEvaluateOnNewDocument', {'source': PROBE})
        for _ in range(args.loads):
            for side, (_, origin) in servers.items():
                ms, received = first_answer(browser, origin)
                times[side].append(ms)
                sizes[side] = received
    finally:
        browser.quit()
        for process, _ in servers.values():
            process.terminate()
            process.wait()
    print('First visit to the first answered key, 1.6 Mbit/s, 150 ms, processor 4× slower, Chromium %s,'
          ' load average %.1f; median of %d loads (fastest to slowest):' % (browser.version, os.getloadavg()[0],
                                                                           args.loads))
    if args.baseline:
        print('  before: %s' % args.baseline)
    for side, label in (('before', 'uncompressed (python3 -m http.server)'), ('after', 'gzip (scripts/serve-site)')):
        shown = sorted(times[side])
        print('  %-6s %s: %.2f s (%.2f to %.2f s), %d KB received%s' % (
            side, label, statistics.median(shown) / 1000, shown[0] / 1000, shown[-1] / 1000, sizes[side] / 1024,
            '; under 1.5 s: %s' % ('met' if statistics.median(shown) < 1500 else 'missed') if side == 'after' else ''))


if __name__ == '__main__':
    main()
