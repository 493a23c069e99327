"""What any address does to the page in a real browser: broken, unknown, over-long
and cut #keys= links, the page opened from the disk, and a normal end.

    /usr/bin/python3 tests/web/address_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import os
import re
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_support as ws  # noqa: E402
from page_test import type_script  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402

TYPICAL_LINK_KEYS = '{F1}L2{Enter}ETCE'

# Uncaught errors and console errors, kept where the test reads them; an error
# event a handler of the page cancels is no error the console shows.
RECORD_ERRORS = '''
window.pageErrors = [];
const later = (event, text) => setTimeout(() => { if (!event.defaultPrevented) pageErrors.push(text); });
window.addEventListener('error', (event) => later(event, String(event.message)));
window.addEventListener('unhandledrejection', (event) => later(event, String(event.reason && event.reason.message)));
const consoleError = console.error;
console.error = (...args) => { pageErrors.push(args.join(' ')); consoleError(...args); };
'''


class AddressTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = ws.Server(SITE)
        cls.browser = ws.Browser()
        cls.d = cls.browser.driver
        cls.d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': RECORD_ERRORS})
        cls.screens = {}

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()

    def screen(self, script):
        if script not in self.screens:
            self.screens[script] = ws.headless_bits(PLAY, script)
        return self.screens[script]

    def visit(self, address):
        self.d.get('about:blank')
        self.d.get(address)
        ws.wait_for(lambda: self.d.execute_script('return document.body.dataset.state') == 'running',
                    'the program to start from ' + address)
        ws.wait_idle(self.d)

    def link_error(self):
        line = self.d.find_element(By.ID, 'script-error')
        return line.text if line.is_displayed() else ''

    def assert_refused_and_working(self, what):
        """The error line is shown, nothing was typed, and keys still work."""
        self.assertTrue(self.link_error(), what + ': no error line')
        self.assertEqual(ws.canvas_bits(self.d), self.screen(''), what + ': keys were typed')
        type_script(self.d, '{F1}')
        ws.wait_idle(self.d)
        self.assertEqual(ws.canvas_bits(self.d), self.screen('{F1}'), what + ': the keys do not work')

    def test_links_that_cannot_be_typed_say_so_and_start_the_program(self):
        cases = [
            ('a lone %', '%'),
            ('% and one digit', '%7'),
            ('% without digits', '%zz%7D'),
            ('a character cut inside its escapes', 'E%C3'),
            ('an unknown key name', urllib.parse.quote('{F1}{Bogus}E')),
            ('an over-long link', 'E' * 1000001),
        ]
        for what, keys in cases:
            with self.subTest(what):
                self.visit(self.server.url('index.html#keys=' + keys))
                self.assert_refused_and_working(what)
                self.assertEqual(self.d.execute_script('return pageErrors'), [])

    def test_a_typical_link_cut_anywhere_starts_the_program(self):
        """Cut where it stays well-formed, the link types what is left; cut inside
        an escape or a key name, it types nothing and says why."""
        full = self.server.url('index.html?adapter=vga#keys=' + urllib.parse.quote(TYPICAL_LINK_KEYS, safe=''))
        start = len(self.server.url('index.html'))
        for end in range(start, len(full) + 1):
            cut = full[:end]
            with self.subTest(cut[start:]):
                self.visit(cut)
                hash_ = cut.partition('#')[2]
                keys = hash_[5:] if hash_.startswith('keys=') else ''
                broken = bool(re.search(r'%(?![0-9A-Fa-f]{2})', keys))
                script = urllib.parse.unquote(keys)
                broken = broken or script.rfind('{') > script.rfind('}')
                if broken:
                    self.assert_refused_and_working('cut at %d' % end)
                else:
                    self.assertEqual(self.link_error(), '')
                    self.assertEqual(ws.canvas_bits(self.d), self.screen(script))
                self.assertEqual(self.d.execute_script('return pageErrors'), [])

    def test_esc_ends_without_an_error(self):
        self.visit(self.server.url('index.html'))
        type_script(self.d, '{F1}E{Esc}')
        ws.wait_for(lambda: self.d.execute_script('return document.body.dataset.state') == 'ended', 'the end')
        # Errors are recorded a task after they happen.
        ws.wait_for(lambda: self.d.execute_script('return new Promise((r) => setTimeout(() => r(true), 100))'),
                    'a task to pass')
        self.assertEqual(self.d.execute_script('return pageErrors'), [])


class FromDiskTest(unittest.TestCase):
    def test_the_page_opened_from_the_disk_says_how_to_serve_it(self):
        browser = ws.Browser()
        d = browser.driver
        try:
            d.get('file://' + os.path.abspath(os.path.join(SITE, 'index.html')))
            ws.wait_for(lambda: d.execute_script('return document.body.dataset.state') == 'failed', 'the failure line')
            failure = d.find_element(By.ID, 'failure')
            self.assertTrue(failure.is_displayed())
            self.assertIn('must be served over http', failure.text)
            self.assertIn('bash scripts/web', failure.text)
            self.assertNotIn('\n', failure.text)
        finally:
            browser.quit()


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
