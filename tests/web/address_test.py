"""What any address does to the page in a real browser: broken, unknown, over-long
and cut #keys= links, the page opened from the disk, and a normal end.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/address_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import os
import re
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402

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


@engines(*ALL)
class AddressTest(ws.EngineCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.server.preload.append(RECORD_ERRORS)
        cls.screens = {}

    def screen(self, script):
        if script not in self.screens:
            self.screens[script] = ws.headless_bits(PLAY, script)
        return self.screens[script]

    def visit(self, address):
        self.b.open('about:blank')
        self.b.open(address)
        ws.wait_for(lambda: self.state() == 'running', 'the program to start from ' + address[:200])
        ws.wait_idle(self.b)

    def state(self):
        return self.b.run('return document.body.dataset.state')

    def errors(self):
        return self.b.run('return pageErrors')

    def link_error(self):
        return self.b.text('#script-error') if self.b.shown('#script-error') else ''

    def assert_refused_and_working(self, what):
        """The error line is shown, nothing was typed, and keys still work."""
        self.assertTrue(self.link_error(), what + ': no error line')
        self.assertEqual(ws.canvas_bits(self.b), self.screen(''), what + ': keys were typed')
        self.b.keys(['F1'])
        ws.wait_idle(self.b)
        self.assertEqual(ws.canvas_bits(self.b), self.screen('{F1}'), what + ': the keys do not work')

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
                self.assertEqual(self.errors(), [])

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
                    self.assertEqual(ws.canvas_bits(self.b), self.screen(script))
                self.assertEqual(self.errors(), [])

    def test_esc_ends_without_an_error(self):
        self.visit(self.server.url('index.html'))
        self.b.keys(['F1', 'E', 'Esc'])
        ws.wait_for(lambda: self.state() == 'ended', 'the end')
        # Errors are recorded a task after they happen.
        self.b.run_async('return new Promise((r) => setTimeout(() => r(true), 100))')
        self.assertEqual(self.errors(), [])


@engines(*ALL)
class FromDiskTest(ws.EngineCase):
    def test_the_page_opened_from_the_disk_says_how_to_serve_it(self):
        self.b.open('file://' + os.path.abspath(os.path.join(SITE, 'index.html')))
        ws.wait_for(lambda: self.b.run('return document.body.dataset.state') == 'failed', 'the failure line')
        self.assertTrue(self.b.shown('#failure'))
        failure = self.b.text('#failure')
        self.assertIn('must be served over http', failure)
        self.assertIn('bash scripts/web', failure)
        self.assertNotIn('\n', failure)


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    ws.EngineCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
