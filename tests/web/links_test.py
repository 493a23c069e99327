"""Links nobody here wrote, in the engine WAVEDEMO_ENGINE names: each broken one is
refused before anything runs (its error line shown, no key typed, no file
stored, the screen started and taking keys), and lessons on no site, opened from
the disk or carried in a link, run as wavedemo-play --lesson runs them.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/links_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import base64
import json
import os
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402
from page_test import EngineTest  # noqa: E402

KEYS = '#keys=' + urllib.parse.quote('{F1}E')
RAMP = '8\n' + ''.join('%20.14e\n' % (k / 8) for k in range(8))

# A lecturer's own lesson, on no site: a file of its own, a lab command, two steps.
OWN_LESSON = '''title A ramp taken apart

file RAMP.TXT
%s
step Reading the ramp
  I reads the lesson's ramp, E takes it apart.
keys {F1}IRAMP.TXT{Enter}L2{Enter}E

step Rebuilt with another wavelet
keys {lab wavelet d4 reconstruction}TCE
''' % RAMP


def deflated(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def url_safe(data):
    return base64.urlsafe_b64encode(data).decode().rstrip('=')


def packed(value):
    """What the page packs: JSON (or a text as it is), deflated, base64url."""
    return url_safe(deflated(value.encode() if isinstance(value, str) else json.dumps(value).encode()))


def bomb(size):
    """Files after &files= that inflate to `size` bytes of one file's zeros."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    parts = [packer.compress(b'{"BOMB.TXT": "')]
    piece = b'0' * (1 << 20)
    for _ in range(size >> 20):
        parts.append(packer.compress(piece))
    parts.append(packer.compress(b'"}'))
    parts.append(packer.flush())
    return url_safe(b''.join(parts))


@engines(*ALL)
class LinksTest(EngineTest):
    """One browser for the class; every test starts with the page's storage empty."""

    @classmethod
    def setUpClass(cls):
        cls.server = ws.Server(SITE)
        cls.downloads = tempfile.TemporaryDirectory()
        cls.b = browsers.launch(browsers.ENGINE, cls.downloads.name)
        cls.started = ws.headless_bits(PLAY, '')
        cls.f1 = ws.headless_bits(PLAY, '{F1}')

    @classmethod
    def tearDownClass(cls):
        cls.b.quit()
        cls.server.stop()
        cls.downloads.cleanup()

    def setUp(self):
        super().setUp()
        self.b.clear_storage(self.server.url('blank.html'))

    def tearDown(self):
        # A refused link throws nothing the page's own code did not catch.
        self.assertEqual([line for line in self.b.console() if line.startswith(('uncaught', 'unhandled'))], [])

    def visit(self, hash_):
        self.b.open(self.server.url('blank.html'))
        self.b.open(self.server.url('index.html' + hash_))
        ws.wait_for(lambda: self.b.run('return document.body.dataset.state') == 'running', 'the program to start')
        ws.wait_idle(self.b)

    def examples(self):
        with open(os.path.join(SITE, 'examples', 'index.json')) as f:
            return sorted(json.load(f))

    def assert_refused(self, what, says):
        """The error line says `says`; nothing typed or stored; the screen takes keys."""
        ws.wait_for(lambda: self.b.shown('#script-error'), what + ': the error line')
        line = self.b.text('#script-error')
        self.assertIn(says, line, what)
        self.assertNotIn('\n', line, what)
        self.assertEqual(self.b.run('return wavedemoTest.typed()'), '', what + ': keys were typed')
        self.assertEqual(ws.canvas_bits(self.b), self.started, what + ': the screen')
        self.assertEqual(sorted(ws.listed_files(self.b)), self.examples(), what + ': a file was stored')
        self.b.click('#screen')
        self.b.keys(['F1'])
        ws.wait_idle(self.b)
        self.assertEqual(ws.canvas_bits(self.b), self.f1, what + ': the keys do not work')

    def test_files_that_do_not_decode_inflate_or_parse_are_named(self):
        cases = [
            ('not base64url', '!!!!', 'are not base64url text'),
            ('too short for a byte', 'a', 'are not base64url text'),
            ('two bytes of no deflate', 'abc', 'are not deflated data'),
            ('data that is not deflate', url_safe(b'hello, this is no deflate stream'), 'are not deflated data'),
            ('deflate cut short', packed({'A.TXT': RAMP})[:-6], 'are not deflated data'),
            ('not JSON', packed('hello'), 'are not JSON'),
            ('a JSON array', packed(['A.TXT', RAMP]), 'are not a list of named files'),
            ('a file that is no text', packed({'A.TXT': 5}), 'hold "A.TXT", which is not text'),
            ('empty', '', 'are not deflated data'),
        ]
        for what, files, says in cases:
            with self.subTest(what):
                self.visit(KEYS + '&files=' + files)
                self.assert_refused(what, 'the files after &files= ' + says)

    def test_names_the_program_could_not_take_are_refused_each_by_name(self):
        long_name = 'A' * 200
        cases = [
            ('.', 'may not be . or ..'), ('..', 'may not be . or ..'), ('a/b.txt', 'may not hold a path'),
            ('../X.TXT', 'may not hold a path'), (long_name, 'holds at most 14 characters'),
            ('A B.TXT', "is letters, digits, '.', '_' and '-'"),
        ]
        for name, says in cases:
            with self.subTest(name[:20]):
                # A good file beside it is not stored either: the link is refused whole.
                self.visit(KEYS + '&files=' + packed({'GOOD.TXT': RAMP, name: RAMP}))
                self.assert_refused(name[:20], '%s: a file name %s' % (json.dumps(name), says))
                self.assertNotIn('GOOD.TXT', self.b.text('#script-error'))
        self.visit(KEYS + '&files=' + packed({'..': RAMP, 'a/b.txt': RAMP}))
        self.assert_refused('two names', '".."')
        self.assertIn('"a/b.txt"', self.b.text('#script-error'))

    def test_a_link_that_inflates_past_the_limit_is_refused(self):
        files = bomb(10 << 20)
        self.assertLess(len(files), 14000)
        self.visit(KEYS + '&files=' + files)
        self.assert_refused('10 MB', 'more than 1024 KiB once inflated')
        # One file past its own limit, the link within its own.
        self.visit(KEYS + '&files=' + packed({'BIG.TXT': '0' * (300 << 10)}))
        self.assert_refused('one big file', '"BIG.TXT", longer than the 256 KiB a file may be')

    @engines('chromium', firefox='reads no JS heap for a page', webkit='reads no JS heap for a page')
    def test_a_bomb_toward_a_gigabyte_is_refused_and_the_memory_given_back(self):
        files = bomb(1 << 30)
        self.assertGreater(len(files), 1000000)
        self.visit('')

        def heap():
            self.b.cdp('HeapProfiler.collectGarbage')
            usage = self.b.cdp('Runtime.getHeapUsage')
            return usage['usedSize'] + usage.get('backingStorageSize', 0)
        before = heap()
        self.b.run('location.hash = arguments[0]', '#keys=%7BF1%7DE&files=' + files)
        ws.wait_for(lambda: self.b.shown('#script-error'), 'the error line', timeout=60)
        ws.wait_for(lambda: self.b.run('return document.body.dataset.state') == 'running', 'the start')
        ws.wait_idle(self.b)
        self.assertIn('more than 1024 KiB once inflated', self.b.text('#script-error'))
        self.assertEqual(ws.canvas_bits(self.b), self.started)
        self.assertLess(heap() - before, 50 << 20)

    def test_a_lesson_that_cannot_be_fetched_or_read_starts_the_screen(self):
        cases = [
            ('another site', '#lesson=https://other.example/x.lesson', 'cannot be read from this site'),
            ('no such lesson', '#lesson=no-such-lesson', 'The lesson no-such-lesson cannot be read from this site'),
            ('a carried lesson that is no deflate', '#lesson-text=abc', 'is not deflated data'),
            ('a carried lesson with an error', '#lesson-text=' + packed('title T\nstep S\nkeys {F1}{Nope}\n'),
             'line 3, column 10: unknown key name {Nope}'),
        ]
        for what, hash_, says in cases:
            with self.subTest(what):
                self.visit(hash_)
                self.assert_refused(what, says)
                self.assertFalse(self.b.shown('#lesson'))

    def test_a_lab_command_past_its_limit_is_refused_before_typing(self):
        command = '{lab signal t' + '-t' * 499000 + '}'  # no escapes: Firefox takes 1 MB of address
        self.visit('#keys=' + urllib.parse.quote('{F1}' + command + 'E'))
        self.assert_refused('a million characters', 'a lab command holds at most 10000 characters')

    def test_the_samples_field_takes_a_count_of_2_to_312(self):
        self.visit('')
        for typed in ('-1', '1', '313', 'abc', '2.5'):
            with self.subTest(typed):
                self.b.fill('#lab-length', typed)
                self.b.click('#lab-signal')
                ws.wait_idle(self.b)
                self.assertIn('the samples are a count, 2 to 312', self.b.text('#lab-length-message'))
                self.assertEqual(ws.canvas_bits(self.b), self.started, typed + ': the lab ran')
        self.b.fill('#lab-length', '64')
        self.b.click('#lab-signal')
        ws.wait_for(lambda: 'FORMULA.TXT' in ws.listed_files(self.b), 'the signal made')
        self.assertEqual(self.b.text('#lab-length-message'), '')

    def test_a_lesson_from_the_disk_with_an_error_says_where_and_runs_nothing(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, 'broken.lesson')
            with open(path, 'w') as f:
                f.write('title T\nstep S\nkeys {F1}{Nope}\n')
            self.visit('')
            self.b.upload('#open-lesson', [path])
            ws.wait_for(lambda: self.b.shown('#script-error'), 'the error line')
            ws.wait_idle(self.b)
            self.assert_refused('from the disk', 'line 3, column 10: unknown key name {Nope}')
        self.assertIn('line 3, column 10', self.b.text('#lesson-error'))

    def run_own_lesson(self, browser):
        """Next through the lesson's steps; the picture of its last one."""
        for step in (1, 2):
            ws.wait_for(lambda: browser.text('#lesson-count') == 'Step %d of 2' % step, 'step %d' % step)
            ws.wait_idle(browser)
            if step < 2:
                browser.click('#lesson-next')
        return ws.canvas_bits(browser)

    def test_a_lesson_from_the_disk_runs_and_travels_in_its_link(self):
        with tempfile.TemporaryDirectory() as work:
            for name in os.listdir(ws.EXAMPLES):
                with open(os.path.join(ws.EXAMPLES, name), 'rb') as f, open(os.path.join(work, name), 'wb') as g:
                    g.write(f.read())
            path = os.path.join(work, 'ramp.lesson')
            with open(path, 'w') as f:
                f.write(OWN_LESSON)
            subprocess.run([os.path.abspath(PLAY), '--lesson', path, '--handout', 'out'], cwd=work, check=True,
                           capture_output=True, timeout=60)
            with open(os.path.join(work, 'out', 'step02.png'), 'rb') as f:
                last = ws.printed_png_bits(f.read())
            self.visit('')
            self.b.upload('#open-lesson', [path])
            self.assertEqual(self.run_own_lesson(self.b), last)
        self.assertIn('RAMP.TXT', ws.listed_files(self.b))
        self.b.click('#copy-link')
        ws.wait_for(lambda: self.b.run('return document.getElementById("link").value'), 'the copied link')
        link = self.b.run('return document.getElementById("link").value')
        self.assertIn('#lesson-text=', link)
        self.assertLess(len(link), 8000)
        # A browser with a profile of its own, which has never seen the page.
        with tempfile.TemporaryDirectory() as downloads:
            fresh = browsers.launch(browsers.ENGINE, downloads)
            try:
                fresh.open(link)
                self.assertEqual(self.run_own_lesson(fresh), last)
                self.assertEqual(fresh.text('#lesson-title'), 'A ramp taken apart')
                fresh.click('#copy-link')
                ws.wait_for(lambda: fresh.run('return document.getElementById("link").value'), 'the copied link')
                self.assertEqual(fresh.run('return document.getElementById("link").value'), link)
            finally:
                fresh.quit()


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
