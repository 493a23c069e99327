"""The frame's one runner on the page, in the engine WAVEDEMO_ENGINE names: a link
with frame keys and lab commands gives wavedemo-play's screen, view and files
for the same script, and what the runner refuses before anything runs, in a
link or in a lesson, the page refuses the same way.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/runner_page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import os
import shutil
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402
from page_test import EngineTest  # noqa: E402

# The script tests/one_runner_test.sh types through every native front end.
SCRIPT = ('{F1}{lab signal sin(2*pi*3*t) + 0.2*noise(4) 256 to WAVE.TXT}{F12}{lab wavelet d6 both}E'
          '{lab threshold soft universal}E{F2}scale common{Enter}T')

# Lessons the reader refuses, and where; each is a file of the site's copy.
BAD_LESSONS = {
    'empty-lab': ('title T\nstep S\nkeys {F1}{lab }E\n',
                  'line 3, column 10: no command: wavelet, angles, threshold, signal, samples, scale or map'),
    'outside': ('title T\nstep S\nkeys {F1}{lab signal t 64 to ../UP7.TXT}E\n',
                'line 3, column 30: ../UP7.TXT: a file name may not hold a path'),
    'typed-path': ('title T\nstep S\nkeys {F1}TO../OUT.TXT{Enter}\n',
                   'line 3, column 12: ../OUT.TXT: a file name may not hold a path'),
    'infinite': ('title T\nstep S\nkeys {F1}E\nexpect SIGNAL MSE 0e400\n',
                 'line 4, column 19: 0e400 is not a finite number'),
}


@engines(*ALL)
class RunnerPageTest(EngineTest):
    """One browser for the class; every test starts with the page's storage empty."""

    @classmethod
    def setUpClass(cls):
        cls.site = tempfile.TemporaryDirectory()
        shutil.copytree(SITE, cls.site.name, dirs_exist_ok=True)
        for name, (text, _) in BAD_LESSONS.items():
            with open(os.path.join(cls.site.name, 'lessons', name + '.lesson'), 'w') as f:
                f.write(text)
        # One byte beyond the limit every front end keeps: refused whole, with a word.
        with open(os.path.join(cls.site.name, 'lessons', 'huge.lesson'), 'w') as f:
            f.write('title T\nstep S\n' + 'w' * (16 * 1024 * 1024 - 15) + '\n')
        with open(os.path.join(cls.site.name, 'lessons', 'marked.lesson'), 'w', encoding='utf-8') as f:
            f.write('\ufefftitle A lesson after a byte order mark\nstep One\nkeys {F1}E\nexpect LEVELS 3\n')
        cls.server = ws.Server(cls.site.name)
        cls.downloads = tempfile.TemporaryDirectory()
        cls.b = browsers.launch(browsers.ENGINE, cls.downloads.name)

    @classmethod
    def tearDownClass(cls):
        cls.b.quit()
        cls.server.stop()
        cls.downloads.cleanup()
        cls.site.cleanup()

    def setUp(self):
        super().setUp()
        self.b.clear_storage(self.server.url('blank.html'))

    def open(self, hash_):
        self.b.open(self.server.url('index.html' + hash_))
        ws.wait_idle(self.b)

    def download(self, name):
        ws.wait_for(lambda: name in ws.listed_files(self.b), name + ' in the list')
        self.b.click('#files li[data-name="%s"] .download' % name)
        return self.b.downloaded(name)

    def test_a_link_with_frame_keys_and_lab_commands_is_wavedemo_plays_run(self):
        png, log, files, view = ws.play(PLAY, SCRIPT)
        self.assertIn('\nview shown\n', log)
        self.open('#keys=' + urllib.parse.quote(SCRIPT))
        self.assertEqual(ws.canvas_bits(self.b), ws.png_bits(png))
        self.assertTrue(self.b.shown('#view'), 'F12 in the link shows the view')
        self.assertEqual(ws.canvas_bits(self.b, 'view'), ws.png_bits(view))
        for name in ('WAVE.TXT', 'THRESH.TXT'):
            self.assertEqual(self.download(name), files[name], name)

    def test_a_link_with_an_empty_lab_command_types_nothing_and_the_page_answers(self):
        self.open('#keys=' + urllib.parse.quote('{F1}{lab }E'))
        self.assertTrue(self.b.shown('#script-error'))
        self.assertIn('line 1, column 5', self.b.text('#script-error'))
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, ''))
        # The tab still answers: the keyboard's keys reach the program.
        self.b.keys(['F1'])
        ws.wait_idle(self.b)
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, '{F1}'))

    def test_a_link_writes_only_in_its_folder(self):
        self.open('#keys=' + urllib.parse.quote('{F1}{lab signal t 64 to ../UP7.TXT}E'))
        self.assertTrue(self.b.shown('#script-error'))
        self.assertIn('line 1, column 25', self.b.text('#script-error'))
        self.assertNotIn('UP7.TXT', ' '.join(ws.listed_files(self.b)))
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, ''))

    def test_lessons_the_reader_refuses_say_where_and_run_nothing(self):
        for name, (_, said) in BAD_LESSONS.items():
            with self.subTest(name):
                self.open('#lesson=lessons/%s.lesson' % name)
                ws.wait_for(lambda: self.b.shown('#lesson-error'), 'the lesson error')
                self.assertIn(said, self.b.text('#lesson-error'))
                self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, ''))

    def test_a_lesson_beyond_the_size_limit_is_refused_whole(self):
        self.open('#lesson=lessons/huge.lesson')
        ws.wait_for(lambda: self.b.shown('#lesson-error'), 'the lesson error')
        self.assertIn('line 1, column 1: a lesson holds at most 16 MiB: this one is larger', self.b.text('#lesson-error'))

    def test_a_lesson_after_a_byte_order_mark_runs(self):
        self.open('#lesson=lessons/marked.lesson')
        ws.wait_for(lambda: self.b.text('#lesson-count') == 'Step 1 of 1', 'step 1 of 1')
        ws.wait_idle(self.b)
        self.assertEqual(self.b.text('#lesson-title'), 'A lesson after a byte order mark')
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, '{F1}E'))


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
