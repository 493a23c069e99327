"""The README's picture of the page: the first run typed into it in headless
Chromium, the window 1200 by 760.

    /usr/bin/python3 tests/web/page_picture.py SITE_DIR OUT.png [ADAPTER]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_support as ws  # noqa: E402


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site, out = sys.argv[1], sys.argv[2]
    adapter = sys.argv[3] if len(sys.argv) > 3 else 'vga'
    def act(d, server):
        d.get(server.url('index.html?adapter=%s#keys=%%7BF1%%7DETCE' % adapter))
        ws.wait_idle(d)

    ws.save_page_picture(site, out, 1200, 760, act)

if __name__ == '__main__':
    main()
