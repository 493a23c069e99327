"""The QR control in a real browser, in the engine WAVEDEMO_ENGINE names: the code
as the user sees it (a screenshot, read by zbarimg) holds exactly the link Copy
link gives, at a laptop's size and a phone's; a link too long for a code says so.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/qr_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402

SCRIPT = '{F1}L2{Enter}ETCE'
# A laptop's screen, and a phone held upright at two device pixels a pixel;
# WebKit's MiniBrowser keeps its window at least 447 pixels wide, a large phone's.
SIZES = {'laptop': ((1366, 768), 1), 'phone': (({'webkit': 447}.get(browsers.ENGINE, 412), 915), 2)}


def decoded(png):
    """What zbarimg reads from a screenshot: the text of each code, one a line."""
    with tempfile.NamedTemporaryFile(suffix='.png') as shot:
        shot.write(png)
        shot.flush()
        run = subprocess.run(['zbarimg', '-q', '--raw', shot.name], capture_output=True)
    return run.stdout.decode('utf-8')


@engines(*ALL)
class QrTest(unittest.TestCase):
    """A browser at each size for the class."""

    @classmethod
    def setUpClass(cls):
        cls.server = ws.Server(SITE)
        cls.downloads = tempfile.TemporaryDirectory()
        cls.browsers = {}
        for name, (_, ratio) in SIZES.items():
            cls.browsers[name] = browsers.launch(browsers.ENGINE, cls.downloads.name, ratio=ratio)
        print('the page in %s %s' % (browsers.ENGINE, cls.browsers['laptop'].version), file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        for b in cls.browsers.values():
            b.quit()
        cls.server.stop()
        cls.downloads.cleanup()

    def setUp(self):
        reason = browsers.why_not(self)
        if reason:
            self.skipTest(reason)

    def open(self, b, size, script):
        b.open(self.server.url('index.html?adapter=cga#keys=' + urllib.parse.quote(script)), *SIZES[size][0])
        ws.wait_idle(b)

    def copied(self, b):
        b.click('#copy-link')
        ws.wait_for(lambda: b.run('return document.getElementById("link").value'), 'the copied link')
        return b.run('return document.getElementById("link").value')

    def show_code(self, b):
        b.click('#show-qr')
        ws.wait_for(lambda: b.run('const d = document.getElementById("qr"); const i = document.getElementById("qr-code");'
                                  'return d.open && (i.hidden || i.closest("[hidden]") !== null'
                                  ' || (i.complete && i.naturalWidth > 0));'), 'the code')
        # Painted, not only decoded.
        b.run_async('return new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted)));')

    def test_the_code_scans_to_copy_links_link_and_esc_closes_it(self):
        for size, b in self.browsers.items():
            with self.subTest(size=size):
                self.open(b, size, SCRIPT)
                link = self.copied(b)
                self.show_code(b)
                self.assertEqual(decoded(b.screenshot()), link + '\n')
                # The link beside it (below, upright), and the image named by it.
                self.assertTrue(b.shown('#qr-link'))
                self.assertEqual(b.text('#qr-link'), link)
                self.assertEqual(b.run('return document.getElementById("qr-code").alt'), 'QR code of the link ' + link)
                code, text = b.rect('#qr-code'), b.rect('#qr-link')
                if size == 'laptop':
                    self.assertGreaterEqual(text['x'], code['x'] + code['width'])
                else:
                    self.assertGreaterEqual(text['y'], code['y'] + code['height'])
                # As large as the window allows, and whole on the screen.
                width, height = SIZES[size][0]
                self.assertGreaterEqual(code['width'], 0.75 * min(width, height), code)
                self.assertTrue(code['x'] >= 0 and code['y'] >= 0 and code['x'] + code['width'] <= width
                                and code['y'] + code['height'] <= height, code)
                self.assertEqual(b.run('const d = document.getElementById("qr");'
                                       'return document.getElementById(d.getAttribute("aria-labelledby")).textContent'),
                                 'The link as a QR code')
                self.assertTrue(b.run('return document.getElementById("qr").contains(document.activeElement)'))
                # Esc closes it and hands the focus back; the program typed nothing.
                b.keys(['Esc'])
                ws.wait_for(lambda: not b.run('return document.getElementById("qr").open'), 'the code to close')
                self.assertEqual(b.focused(), 'show-qr')
                ws.wait_idle(b)
                self.assertEqual(b.run('return wavedemoTest.typed()'), SCRIPT)
                self.assertEqual(b.run('return document.body.dataset.state'), 'running')

    def test_inside_a_shipped_lesson_the_code_is_the_steps_address(self):
        for size, b in self.browsers.items():
            with self.subTest(size=size):
                b.open(self.server.url('index.html?adapter=vga#lesson=denoise'), *SIZES[size][0])
                ws.wait_for(lambda: b.shown('#lesson'), 'the lesson')
                ws.wait_idle(b)
                b.click('#lesson-next')
                ws.wait_for(lambda: b.text('#lesson-count').startswith('Step 2 of'), 'step 2')
                ws.wait_idle(b)
                link = self.copied(b)
                self.assertTrue(link.endswith('?adapter=vga#lesson=denoise&step=2'), link)
                self.show_code(b)
                self.assertEqual(decoded(b.screenshot()), link + '\n')
                b.keys(['Esc'])
                ws.wait_for(lambda: not b.run('return document.getElementById("qr").open'), 'the code to close')
                # The address opens that step again.
                b.open(link, *SIZES[size][0])
                ws.wait_for(lambda: b.shown('#lesson') and b.text('#lesson-count').startswith('Step 2 of'),
                            'the step the address names')

    def test_past_its_longest_a_link_is_offered_as_a_lesson_file(self):
        b = self.browsers['laptop']
        self.open(b, 'laptop', '')
        longest = b.run('return wavedemoQr.longestCode')
        base = len(self.copied(b))
        for length, fits in ((longest, True), (longest + 1, False)):
            with self.subTest(length=length):
                # Help pages in turn: each M one character of the link.
                keys = 'M' * (length - base)
                self.open(b, 'laptop', keys)
                link = self.copied(b)
                self.assertEqual(len(link), length)
                self.show_code(b)
                self.assertEqual(b.shown('#qr-code'), fits)
                self.assertEqual(b.shown('#qr-too-long'), not fits)
                if fits:
                    self.assertEqual(decoded(b.screenshot()), link + '\n')
                else:
                    self.assertEqual(decoded(b.screenshot()), '')
                    self.assertIn('The link is %d characters long, too long for a code' % length,
                                  ' '.join(b.text('#qr-too-long').split()))
                    b.click('#qr-lesson')
                    lesson = b.downloaded('wavedemo.lesson').decode()
                    self.assertIn(keys, lesson)
                b.keys(['Esc'])
                ws.wait_for(lambda: not b.run('return document.getElementById("qr").open'), 'the code to close')

    def test_a_site_without_the_code_library_still_shows_the_link(self):
        with tempfile.TemporaryDirectory() as folder:
            site = os.path.join(folder, 'site')
            shutil.copytree(SITE, site)
            os.remove(os.path.join(site, 'qrcodegen.js'))
            server = ws.Server(site)
            b = self.browsers['laptop']
            try:
                b.open(server.url('index.html?adapter=cga#keys=' + urllib.parse.quote(SCRIPT)), *SIZES['laptop'][0])
                ws.wait_idle(b)
                link = self.copied(b)
                self.show_code(b)
                self.assertEqual(b.text('#qr-link'), link)
                self.assertFalse(b.shown('#qr-code'))
                self.assertIn('The code cannot be drawn', b.text('#qr-failed'))
                b.keys(['Esc'])
                ws.wait_for(lambda: not b.run('return document.getElementById("qr").open'), 'the code to close')
            finally:
                server.stop()


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
