#!/usr/bin/python3
"""Links the page refuses, in headless Chromium, over five loads each: the longest
time the main thread is kept from its other work (the longest gap between turns of
a message loop, from the load until the program waits for a key) and the time
from the load until the link's error line is shown.

    /usr/bin/python3 bench/link_refusals.py [SITE_DIR]   (default build/web/site)
"""
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import web_support as ws  # noqa: E402
from links_test import bomb  # noqa: E402

PROBE = (
    'window.turns = {longest: 0}; (() => { let last = performance.now(); const channel = new MessageChannel();'
    ' channel.port1.onmessage = () => { const now = performance.now(); let done = false;'
    '  try { done = wavedemoTest.idle(); } catch (error) { /* not started */ }'
    '  turns.longest = Math.max(turns.longest, now - last);'
    '  last = now; if (!done) setTimeout(() => channel.port2.postMessage(0), 0); };'
    ' channel.port2.postMessage(0); })();')

LINKS = [
    ('a lab command of 10^6 characters', '#keys=' + urllib.parse.quote('{F1}{lab signal t' + '-t' * 499000 + '}E')),
    ('files inflating to 10 MB (%d characters)', '#keys=E&files=' + bomb(10 << 20)),
    ('files inflating toward 1 GB (%d characters)', '#keys=E&files=' + bomb(1 << 30)),
]


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else 'build/web/site'
    server = ws.Server(site)
    browser = ws.Browser()
    d = browser.driver
    try:
        d.get(server.url('examples/index.json'))
        d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': PROBE})
        for what, hash_ in LINKS:
            longest, seconds = [], []
            for _ in range(5):
                d.get('about:blank')
                start = time.monotonic()
                d.get(server.url('index.html') + hash_)
                ws.wait_for(lambda: d.execute_script('return document.getElementById("script-error").textContent'),
                            'the error line', timeout=120)
                seconds.append(time.monotonic() - start)
                ws.wait_idle(d)
                longest.append(d.execute_script('return turns.longest'))
            longest.sort()
            seconds.sort()
            name = what % len(hash_) if '%d' in what else what
            print('Refusing %s: longest task median %.0f ms (%.0f to %.0f ms); error line after %.2f s (%.2f to %.2f s)'
                  % (name, longest[2], longest[0], longest[-1], seconds[2], seconds[0], seconds[-1]))
    finally:
        browser.quit()
        server.stop()
    print('Load average: %.1f' % os.getloadavg()[0])


if __name__ == '__main__':
    main()
