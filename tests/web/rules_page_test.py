"""The rules the page asks the module about, in the engine WAVEDEMO_ENGINE names: the files a
link may bring, the lesson a long link becomes (run by wavedemo-play as the page
ran its keys), the Lessons list's titles and the lab controls' starting values.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/rules_page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import base64
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402

LESSONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'lessons')
RAMP = '8\n' + ''.join('%20.14e\n' % (i / 8) for i in range(8))


def packed(files):
    """A link's files as the page packs them: JSON, raw deflate, base64url."""
    squeezer = zlib.compressobj(wbits=-15)
    data = squeezer.compress(json.dumps(files).encode()) + squeezer.flush()
    return base64.urlsafe_b64encode(data).decode().rstrip('=')


@engines(*ALL)
class RulesPageTest(ws.EngineCase):
    """One browser for the class; every test starts with the page's storage empty."""

    def setUp(self):
        super().setUp()
        self.clear_storage()

    def open(self, hash_=''):
        self.b.open(self.server.url('index.html' + hash_))
        ws.wait_idle(self.b)

    def upload(self, files):
        with tempfile.TemporaryDirectory() as up:
            for name, text in files.items():
                with open(os.path.join(up, name), 'w') as f:
                    f.write(text)
                self.b.upload('#upload', [os.path.join(up, name)])
                ws.wait_for(lambda: name in ws.listed_files(self.b), name + ' in the list')

    def long_link(self, script):
        """Keys typed after uploads of noise, which no link for mail holds."""
        noise = {}
        for n in range(1, 4):
            values = random.Random(n)
            noise['n%d.txt' % n] = '312\n' + ''.join('%20.14e\n' % (values.random() - 0.5) for _ in range(312))
        self.upload(noise)
        self.b.keys(ws.script_names(script))
        ws.wait_idle(self.b)
        self.b.click('#copy-link')
        ws.wait_for(lambda: self.b.shown('#link-too-long'), 'the offer of a lesson file')
        return noise

    def test_a_link_with_files_outside_this_folder_is_refused_and_says_which(self):
        files = {'../UP7.TXT': RAMP, '/TMP/X.TXT': RAMP, 'A B.TXT': RAMP, 'RAMP.TXT': RAMP}
        script = '{F1}IRAMP.TXT{Enter}E'
        self.open('#keys=' + urllib.parse.quote(script) + '&files=' + packed(files))
        said = self.b.text('#script-error')
        for name in ('../UP7.TXT', '/TMP/X.TXT', 'A B.TXT'):
            self.assertIn('"%s": ' % name, said)
        self.assertIn('may not hold a path', said)
        self.assertNotIn('RAMP.TXT', ws.listed_files(self.b))
        self.assertFalse([n for n in ws.listed_files(self.b) if 'UP7' in n or 'X.TXT' in n or ' ' in n])
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, ''))

    def test_a_long_links_lesson_runs_in_wavedemo_play_as_on_the_page(self):
        self.open()
        script = '{F1}IN1.TXT{Enter}IN2.TXT{Enter}IN3.TXT{Enter}E {Space}'
        noise = self.long_link(script)
        self.b.click('#link-lesson')
        lesson = self.b.downloaded('wavedemo.lesson').decode()
        for name, text in noise.items():
            self.assertIn('file %s\n%s\n' % (name, text), lesson)
        with tempfile.TemporaryDirectory() as work:
            for name in os.listdir(ws.EXAMPLES):
                shutil.copy(os.path.join(ws.EXAMPLES, name), work)
            with open(os.path.join(work, 'typed.lesson'), 'w') as f:
                f.write(lesson)
            run = subprocess.run([PLAY, '--lesson', 'typed.lesson', '--handout', 'out'], cwd=work,
                                 capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 0, run.stderr + lesson[-200:])
            with open(os.path.join(work, 'out', 'step01.png'), 'rb') as f:
                self.assertEqual(ws.canvas_bits(self.b), ws.printed_png_bits(f.read()))

    def test_a_file_no_lesson_can_hold_is_said_and_nothing_downloaded(self):
        self.open()
        self.upload({'gap.txt': '2\n1\n\n2\n'})
        # W takes the name and Esc leaves it: the keys name the file, nothing reads it.
        self.long_link('{F1}WGAP.TXT{Esc}IN1.TXT{Enter}IN2.TXT{Enter}IN3.TXT{Enter}')
        self.b.click('#link-lesson')
        ws.wait_for(lambda: 'GAP.TXT' in self.note().upper(), 'why there is no lesson file')
        self.assertIn('BLANK', self.note())
        self.assertFalse(os.path.exists(os.path.join(self.downloads.name, 'wavedemo.lesson')))

    def test_the_lessons_list_shows_each_title_as_the_lesson_reader_reads_it(self):
        self.open()
        with open(os.path.join(self.site, 'lessons', 'index.json')) as f:
            names = [lesson['name'] for lesson in json.load(f)]
        titles = {}
        for name in names:
            with open(os.path.join(LESSONS, name + '.lesson')) as f:
                titles[name] = next(line[6:].strip() for line in f if line.startswith('title '))
        ws.wait_for(lambda: self.b.run('return document.querySelectorAll("#lessons button").length') == len(names),
                    'the Lessons list')
        for name in names:
            self.assertEqual(self.b.text('#lessons button[data-lesson="%s"]' % name), titles[name])

    def test_the_lab_controls_start_from_the_commands_defaults(self):
        self.open()
        self.assertEqual(self.b.run('return [...document.querySelectorAll("#lab-mode option")].map((o) => o.value)'),
                         ['soft', 'hard'])
        self.assertEqual(self.b.text('#lab-drawn-file'), 'DRAWN.TXT')
        # As they start, Signal types the first example at every sample.
        self.b.click('#lab-signal')
        ws.wait_idle(self.b)
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, '{lab signal sin(2*pi*4*t) + 0.2*noise(7)}'))


if __name__ == '__main__':
    SITE, PLAY = sys.argv[1], os.path.abspath(sys.argv[2])
    ws.EngineCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
