"""The README's picture of a lesson on the page: the noisy-signal lesson at its
fourth step, in headless Chromium, the window 1366 by 768.

    /usr/bin/python3 tests/web/lesson_picture.py SITE_DIR OUT.png
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_support as ws  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site, out = sys.argv[1], sys.argv[2]
    def act(d, server):
        d.get(server.url('index.html#lesson=denoise'))
        for step in range(2, 5):
            ws.wait_for(lambda: d.find_element(By.ID, 'lesson-count').text.startswith('Step %d ' % (step - 1)), 'a step')
            ws.wait_idle(d)
            d.find_element(By.ID, 'lesson-next').click()
        ws.wait_for(lambda: d.find_element(By.ID, 'lesson-count').text.startswith('Step 4 '), 'step 4')
        ws.wait_idle(d)

    ws.save_page_picture(site, out, 1366, 768, act)

if __name__ == '__main__':
    main()
