#!/usr/bin/python3
"""The page while a link of 10^5 keys is typed: the longest time the browser's main
thread is kept from its other work (a click, painting), measured as the longest gap
between turns of a message loop while the program types, over five loads.

    /usr/bin/python3 bench/link_typing.py [SITE_DIR]   (default build/web/site)
"""
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import web_support as ws  # noqa: E402

KEYS = 100000
# The help pages in turn: no refusal, no sound, a redraw of the panel each.
SCRIPT = 'M' * KEYS
# Turns of the page's event loop, counted while the program types: after its first
# frame and until it waits for a key.
PROBE = (
    'window.turns = {longest: 0, count: 0}; (() => { let last = performance.now(); const channel = new MessageChannel();'
    ' channel.port1.onmessage = () => { const now = performance.now(); let typing = false, done = false;'
    '  try { typing = wavedemoTest.frames > 0 && !wavedemoTest.idle(); done = wavedemoTest.frames > 0 && !typing; }'
    '  catch (error) { /* not started */ }'
    '  if (typing) { turns.longest = Math.max(turns.longest, now - last); turns.count++; }'
    '  last = now; if (!done) setTimeout(() => channel.port2.postMessage(0), 0); };'
    ' channel.port2.postMessage(0); })();')


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else 'build/web/site'
    server = ws.Server(site)
    browser = ws.Browser()
    d = browser.driver
    longest, seconds = [], []
    try:
        d.get(server.url('examples/index.json'))
        d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': PROBE})
        for _ in range(5):
            d.get('about:blank')
            start = time.monotonic()
            d.get(server.url('index.html#keys=' + urllib.parse.quote(SCRIPT)))
            ws.wait_for(lambda: d.execute_script('return wavedemoTest.typed().length') == KEYS, 'every key', timeout=120)
            seconds.append(time.monotonic() - start)
            longest.append(d.execute_script('return turns.longest'))
    finally:
        browser.quit()
        server.stop()
    longest.sort()
    seconds.sort()
    print('Longest task while a link of %d keys is typed: median %.0f ms (%.0f to %.0f ms), 5 loads' %
          (KEYS, longest[2], longest[0], longest[-1]))
    print('Load and typing of that link: median %.1f s (%.1f to %.1f s)' % (seconds[2], seconds[0], seconds[-1]))
    print('Load average: %.1f' % os.getloadavg()[0])


if __name__ == '__main__':
    main()
