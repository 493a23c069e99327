#!/usr/bin/python3
"""The page's figures, in one run on this machine: run it through bench/web.

- The engine's round trip (312 samples, 3 levels, six taps) in WebAssembly with SIMD
  in headless Chromium, against the native build of the same commit: both are
  bench/round_trip_timer.cpp, timed in batches by the clock, median of the batches.
- E on the decomposition side with its redraw on the page: from the key event to the
  program waiting for the next key, the screen and the wavelet view presented. Each
  E follows a Z (not timed), so that E has new bands to draw and the page a new
  frame to paint: a frame like the last one is not painted again.
- Load to the first frame from 127.0.0.1, the browser's cache off, the page's storage
  already filled (a second visit); and once with the storage empty (a first visit,
  which fetches the example files).
- The site's size, each file gzip-compressed as a server would send it.
"""
import argparse
import gzip
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import web_support as ws  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')


def round_trips(driver, bench_server, batch, batches):
    driver.get(bench_server.url('round_trip.html?%d&%d' % (batch, batches)))
    ws.wait_for(lambda: driver.title.startswith('done'), 'the timer in the browser', timeout=300)
    web = dict(line.split(' ', 1) for line in driver.find_element('id', 'out').text.splitlines())
    timer = os.path.join(ROOT, 'build/release/bench/round_trip_timer')

    def native(*path):
        run = subprocess.run([timer, str(batch), str(batches), *path], capture_output=True, text=True, check=True)
        return dict(line.split(' ', 1) for line in run.stdout.splitlines())

    best = native()
    # Each narrower path as well, the portable one first: what a machine without
    # the widest instructions gets.
    others = [(name, float(native(name)['round-trip-ns'])) for name in best['paths'].split() if name != best['path']]
    return float(web['round-trip-ns']), web['path'], float(best['round-trip-ns']), best['path'], others


def e_with_redraw(driver, site, repetitions):
    driver.get(site.url('index.html'))
    ws.wait_idle(driver)
    driver.execute_script('document.dispatchEvent(new KeyboardEvent("keydown", {key: "F1", code: "F1"}))')
    ws.wait_idle(driver)
    key = 'document.getElementById("screen").dispatchEvent(new KeyboardEvent("keydown", {key: "%s", code: "Key%s", bubbles: true}))'
    times = []
    for _ in range(repetitions):
        driver.execute_script(key % ('Z', 'Z'))
        ws.wait_idle(driver)
        times.append(driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'const start = performance.now();'
            'wavedemoTest.nextWait().then((end) => done(end - start));' + key % ('E', 'E')))
        ws.wait_idle(driver)
    return statistics.median(times)


def first_frame(driver, site):
    driver.get(site.url('index.html'))
    return ws.wait_for(lambda: driver.execute_script('return wavedemoTest.firstFrame'), 'the first frame')


def load_times(driver, site, loads):
    driver.get(site.url('examples/index.json'))
    driver.execute_cdp_cmd('Storage.clearDataForOrigin', {'origin': site.origin, 'storageTypes': 'all'})
    driver.execute_cdp_cmd('Network.enable', {})
    driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
    first_visit = first_frame(driver, site)
    return first_visit, statistics.median(first_frame(driver, site) for _ in range(loads))


def site_size(folder):
    raw = packed = 0
    for base, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(base, name), 'rb') as f:
                data = f.read()
            raw += len(data)
            packed += len(gzip.compress(data, 9))
    return raw, packed


def verdict(met):
    return 'met' if met else 'missed'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--batch', type=int, default=20000, help='round trips a timed batch (20000)')
    parser.add_argument('--batches', type=int, default=15, help='timed batches (15)')
    parser.add_argument('--repetitions', type=int, default=50, help='E presses timed (50)')
    parser.add_argument('--loads', type=int, default=10, help='page loads timed (10)')
    args = parser.parse_args()

    site_dir = os.path.join(ROOT, 'build/web/site')
    site, bench_site = ws.Server(site_dir), ws.Server(os.path.join(ROOT, 'build/web/bench-site'))
    browser = ws.Browser()
    try:
        web_ns, web_path, native_ns, native_path, other_paths = round_trips(
            browser.driver, bench_site, args.batch, args.batches)
        e_ms = e_with_redraw(browser.driver, site, args.repetitions)
        first_visit_ms, load_ms = load_times(browser.driver, site, args.loads)
        version = browser.driver.capabilities.get('browserVersion', '?')
    finally:
        browser.quit()
        site.stop()
        bench_site.stop()
    raw, packed = site_size(site_dir)

    print('Headless Chromium %s, load average %.2f, %d cores' % (version, os.getloadavg()[0], os.cpu_count()))
    print()
    print('| Measure | Figure | Goal |')
    print('|---|---|---|')
    ratio = web_ns / native_ns
    print('| Round trip, 312 samples, 3 levels, 6 taps: WebAssembly SIMD (%s) | %.0f ns | |' % (web_path, web_ns))
    print('| The same, native build of this commit (%s) | %.0f ns | |' % (native_path, native_ns))
    for name, ns in other_paths:
        print('| The same, native, the %s path (WebAssembly against it: %.2f×) | %.0f ns | |' % (name, web_ns / ns, ns))
    print('| WebAssembly against native (%s) | %.2f× | within 2×: %s |' % (native_path, ratio, verdict(ratio <= 2)))
    print('| E with its redraw on the page (VGA, median of %d) | %.2f ms | under 2 ms: %s |'
          % (args.repetitions, e_ms, verdict(e_ms < 2)))
    print('| Load to first frame from 127.0.0.1, cache off (median of %d) | %.0f ms | under 300 ms: %s |'
          % (args.loads, load_ms, verdict(load_ms < 300)))
    print('| The same, first visit (the example files fetched into the storage) | %.0f ms | |' % first_visit_ms)
    print('| Site size, gzip-compressed (%d KB uncompressed) | %.0f KB | under 400 KB: %s |'
          % (raw / 1024, packed / 1024, verdict(packed < 400 * 1024)))


if __name__ == '__main__':
    main()
