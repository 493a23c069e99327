"""How long the page's store takes: a file stored as the program writes it, and
the time until another tab of the page lists it, in headless Chromium.

    /usr/bin/python3 bench/store_tabs.py SITE_DIR [WRITES]

Prints the median and the largest of each, in milliseconds.
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import web_support as ws  # noqa: E402

# In the listening tab: when each name first shows in its file list, on the
# clock both tabs share.
WATCH = '''
window.seen = {};
new MutationObserver(() => {
  for (const li of document.querySelectorAll('#files li'))
    if (!(li.dataset.name in seen)) seen[li.dataset.name] = performance.timeOrigin + performance.now();
}).observe(document.getElementById('files'), { childList: true });
'''

# In the writing tab: one file of a signal's size, stored as a write of the
# program is; answers when it was asked for and when it was stored.
WRITE = '''
const done = arguments[arguments.length - 1];
const bytes = new TextEncoder().encode('312\\n' + Array.from({ length: 312 }, (_, i) => Math.sin(i / 7).toFixed(17)).join('\\n') + '\\n');
const asked = performance.timeOrigin + performance.now();
wavedemoStore.write(arguments[0], bytes).then((why) => done([why, asked, performance.timeOrigin + performance.now()]));
'''


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    writes = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    server = ws.Server(sys.argv[1])
    browser = ws.Browser()
    d = browser.driver
    try:
        d.get(server.url('index.html'))
        ws.wait_idle(d)
        writer = d.current_window_handle
        d.switch_to.new_window('tab')
        d.get(server.url('index.html'))
        ws.wait_idle(d)
        listener = d.current_window_handle
        d.execute_script(WATCH)
        stored, followed = [], []
        for n in range(writes):
            name = 'BENCH%02d.TXT' % n
            d.switch_to.window(writer)
            why, asked, done = d.execute_async_script(WRITE, name)
            assert why == 0, 'the store refused a write'
            stored.append(done - asked)
            d.switch_to.window(listener)
            seen = ws.wait_for(lambda: d.execute_script('return seen[arguments[0]]', name), 'the other tab')
            followed.append(seen - done)
        for what, times in (('stored', stored), ('listed in the other tab', followed)):
            print('%-26s median %6.1f ms, largest %6.1f ms (%d writes)'
                  % (what, statistics.median(times), max(times), len(times)))
    finally:
        browser.quit()
        server.stop()


if __name__ == '__main__':
    main()
