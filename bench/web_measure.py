#!/usr/bin/python3
"""The page's figures, in one run on this machine: run it through bench/web.

- The engine's round trip (312 samples, 3 levels, six taps) in WebAssembly with SIMD
  in headless Chromium, against the native build of the same commit: both are
  bench/round_trip_timer.cpp, timed in batches by the clock, median of the batches;
  with its parts (decomposition, the copy of C, reconstruction with the error), each
  timed on its own the same way. The fair measure is the native 2-lane path:
  WebAssembly's vectors hold two doubles. Their ratio is taken round by round, so
  that both sides of it ran at the same time; the table gives its median and its
  range over the rounds. Each timer also reports, as bits, the numbers its round
  trip starts from and those it leaves; the run stops if the browser's differ from
  any native path's.
- E on the decomposition side with its redraw on the page: from the key event to the
  program waiting for the next key, the screen and the wavelet view presented. Each
  E follows a Z (not timed), so that E has new bands to draw and the page a new
  frame to paint: a frame like the last one is not painted again.
- Load to the first frame from 127.0.0.1, the browser's cache off, the page's storage
  already filled (a second visit); and once with the storage empty (a first visit,
  which fetches the example files).
- The site's size, each file gzip-compressed as a server would send it.

With --baseline DIR (another checkout's release build, whose page was built beside
it in DIR/../web), its round trip and E are timed in the same rounds, in turn with
this commit's, and the table shows them before this commit's.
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


def figures(text):
    return dict(line.split(' ', 1) for line in text.splitlines() if ' ' in line)


class Build:
    """One commit's page, its timer for the browser and its native timer."""

    def __init__(self, release, web):
        self.timer = os.path.join(release, 'bench', 'round_trip_timer')
        self.site_dir = os.path.join(web, 'site')
        self.site = ws.Server(self.site_dir)
        self.bench_site = ws.Server(os.path.join(web, 'bench-site'))

    def stop(self):
        self.site.stop()
        self.bench_site.stop()

    def web(self, driver, batch, batches):
        driver.get(self.bench_site.url('round_trip.html?%d&%d' % (batch, batches)))
        ws.wait_for(lambda: driver.title.startswith('done'), 'the timer in the browser', timeout=300)
        return figures(driver.find_element('id', 'out').text)

    def native(self, batch, batches, *path):
        run = subprocess.run([self.timer, str(batch), str(batches), *path], capture_output=True, text=True,
                             check=True)
        return figures(run.stdout)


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


class Rounds:
    """Figures gathered round by round; medians over the rounds."""

    def __init__(self):
        self.values = {}

    def add(self, name, value):
        if value is not None:
            self.values.setdefault(name, []).append(float(value))

    def median(self, name):
        return statistics.median(self.values[name]) if name in self.values else None

    def spread(self, name):
        return min(self.values[name]), max(self.values[name])


def same_bits(side, path, web, native):
    """Stops the run unless the browser's round trip left the same bits as the native
    path's, both having started from the same ones."""
    if web.get('given') != native.get('given'):
        sys.exit('%s: the browser and the native %s path start from different numbers (given %s and %s)'
                 % (side, path, web.get('given'), native.get('given')))
    if web.get('result') != native.get('result'):
        sys.exit('%s: the round trip in the browser leaves %s, the native %s path %s'
                 % (side, web.get('result'), path, native.get('result')))


def native_of(rounds, side, name):
    """The round trip of the native path timed last in this round."""
    return rounds.values[side + ' ' + name][-1]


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


def ns(value):
    return '%.0f ns' % value if value is not None else '—'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--batch', type=int, default=20000, help='round trips a timed batch (20000)')
    parser.add_argument('--batches', type=int, default=15, help='timed batches (15)')
    parser.add_argument('--rounds', type=int, default=3, help='rounds of the timings, builds in turn (3)')
    parser.add_argument('--repetitions', type=int, default=50, help='E presses timed a round (50)')
    parser.add_argument('--loads', type=int, default=10, help='page loads timed (10)')
    parser.add_argument('--baseline', help="another checkout's release build, its page built in DIR/../web")
    args = parser.parse_args()

    ours = Build(os.path.join(ROOT, 'build/release'), os.path.join(ROOT, 'build/web'))
    builds = {'after': ours}
    if args.baseline:
        release = os.path.abspath(args.baseline)
        builds['before'] = Build(release, os.path.join(os.path.dirname(release), 'web'))
    rounds = Rounds()
    load_before = os.getloadavg()[0]
    browser = ws.Browser()
    try:
        paths = ours.native(1, 1)['paths'].split()
        # The path that does WebAssembly's lane work: two lanes, second after the portable one.
        two_lanes, widest = paths[1], paths[-1]
        for _ in range(args.rounds):
            for side, build in builds.items():
                web = build.web(browser.driver, args.batch, args.batches)
                rounds.add(side + ' web', web['round-trip-ns'])
                for part in ('decompose', 'copy', 'reconstruct'):
                    rounds.add(side + ' web ' + part, web.get(part + '-ns'))
                for name in dict.fromkeys([two_lanes, widest, *paths]):
                    native = build.native(args.batch, args.batches, name)
                    rounds.add(side + ' ' + name, native['round-trip-ns'])
                    for part in ('decompose', 'copy', 'reconstruct'):
                        rounds.add(side + ' ' + name + ' ' + part, native.get(part + '-ns'))
                    # A timer from before these lines were printed compares nothing.
                    if 'result' in web or side == 'after':
                        same_bits(side, name, web, native)
                rounds.add(side + ' ratio', float(web['round-trip-ns']) / float(native_of(rounds, side, two_lanes)))
                rounds.add(side + ' e', e_with_redraw(browser.driver, build.site, args.repetitions))
        first_visit_ms, load_ms = load_times(browser.driver, ours.site, args.loads)
        version = browser.driver.capabilities.get('browserVersion', '?')
    finally:
        browser.quit()
        for build in builds.values():
            build.stop()
    raw, packed = site_size(ours.site_dir)

    before = 'before' in builds
    print('Headless Chromium %s, load average %.2f before and %.2f after, %d cores; medians of %d rounds,'
          % (version, load_before, os.getloadavg()[0], os.cpu_count(), args.rounds))
    print('each build in turn%s.' % (' (before: %s)' % args.baseline if before else ''))
    print()
    print('| Measure | %sFigure | Goal |' % ('Before | ' if before else ''))
    print('|---|%s---|---|' % ('---|' if before else ''))

    def row(what, name, goal='', unit=ns, spread=False):
        def figure(side):
            text = unit(rounds.median(side + ' ' + name))
            if spread:
                text += ' (%s–%s)' % tuple(unit(value) for value in rounds.spread(side + ' ' + name))
            return text
        old = (figure('before') + ' | ') if before else ''
        print('| %s | %s%s | %s |' % (what, old, figure('after'), goal))

    web_ns = rounds.median('after web')
    ratio = rounds.median('after ratio')
    lowest, highest = rounds.spread('after ratio')
    faster = ''
    if before:
        gain = 1 - web_ns / rounds.median('before web')
        faster = '; a third faster than before: %s (%.0f %%)' % (verdict(gain >= 1 / 3), 100 * gain)
    row('Round trip, 312 samples, 3 levels, 6 taps: WebAssembly SIMD', 'web',
        'within 1.2× of the native %s path: %s (%.2f×, %.2f–%.2f× over the rounds)%s'
        % (two_lanes, verdict(ratio <= 1.2), ratio, lowest, highest, faster), spread=True)
    if before:
        print('| &nbsp;&nbsp;the same before, against its own native %s path | %.2f× (%.2f–%.2f×) | | |'
              % ((two_lanes, rounds.median('before ratio')) + rounds.spread('before ratio')))
    print('| &nbsp;&nbsp;its results against every native path | %sbit for bit the same | |'
          % ('| ' if before else ''))
    for part, label in (('decompose', 'decomposition'), ('copy', 'the copy (C)'),
                        ('reconstruct', 'reconstruction with the error')):
        row('&nbsp;&nbsp;of which %s' % label, 'web ' + part)
    for name in dict.fromkeys([two_lanes, *paths]):
        row('The same, native, the %s path (WebAssembly against it: %.2f×)'
            % (name, web_ns / rounds.median('after ' + name)), name, spread=name == two_lanes)
        if name == two_lanes:
            for part, label in (('decompose', 'decomposition'), ('copy', 'the copy (C)'),
                                ('reconstruct', 'reconstruction with the error')):
                row('&nbsp;&nbsp;of which %s' % label, name + ' ' + part)
    e_ms = rounds.median('after e')
    row('E with its redraw on the page (VGA, median of %d a round)' % args.repetitions, 'e',
        'under 1 ms: %s' % verdict(e_ms < 1), unit=lambda v: '%.2f ms' % v if v is not None else '—')
    print('| Load to first frame from 127.0.0.1, cache off (median of %d) | %s%.0f ms | under 300 ms: %s |'
          % (args.loads, '| ' if before else '', load_ms, verdict(load_ms < 300)))
    print('| The same, first visit (the example files fetched into the storage) | %s%.0f ms | |'
          % ('| ' if before else '', first_visit_ms))
    print('| Site size, gzip-compressed (%d KB uncompressed) | %s%.0f KB | under 400 KB: %s |'
          % (raw / 1024, '| ' if before else '', packed / 1024, verdict(packed < 400 * 1024)))


if __name__ == '__main__':
    main()
