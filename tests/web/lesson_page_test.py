"""Lessons and links on the page, in the engine WAVEDEMO_ENGINE names.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/lesson_page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]

Each screen is compared, at every emulated pixel, with wavedemo-play's for the
same keys.
"""
import base64
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402
from selenium.webdriver.common.print_page_options import PrintOptions  # noqa: E402

LESSONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'lessons')


def lesson_steps(name):
    """The keys of each step of a shipped lesson, and its inline files."""
    steps, files, current = [], {}, None
    with open(os.path.join(LESSONS, name + '.lesson')) as f:
        lines = f.read().split('\n')
    for line in lines:
        if current is not None:
            if line.strip() and not line.startswith(('step', 'file ')):
                files[current] += line + '\n'
                continue
            current = None
        if line.startswith('file '):
            current = line[5:].strip()
            files[current] = ''
        elif line == 'step' or line.startswith('step '):
            steps.append('')
        elif line.startswith('keys '):
            steps[-1] += line[5:].strip()
    return steps, {n: t.encode() for n, t in files.items()}


@engines(*ALL)
class LessonPageTest(ws.EngineCase):
    """One browser; every test starts with the page's storage empty. The site is a
    copy, so that a test can add a lesson file of its own to it."""

    @classmethod
    def setUpClass(cls):
        cls.copy = tempfile.TemporaryDirectory()
        shutil.copytree(SITE, cls.copy.name, dirs_exist_ok=True)
        with open(os.path.join(cls.copy.name, 'lessons', 'broken.lesson'), 'w') as f:
            f.write('title A broken lesson\n\nstep One\nkeys {F1}E{Nope}\n')
        cls.site = cls.copy.name
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.copy.cleanup()

    def setUp(self):
        super().setUp()
        self.clear_storage()

    def open(self, hash_):
        self.b.open(self.server.url('index.html' + hash_))
        ws.wait_idle(self.b)

    def text(self, id_):
        return self.b.text('#' + id_)

    def enabled(self, id_):
        return self.b.run('return !document.getElementById(arguments[0]).disabled', id_)

    def wait_step(self, k, n):
        ws.wait_for(lambda: self.text('lesson-count') == 'Step %d of %d' % (k, n), 'step %d of %d' % (k, n))
        ws.wait_idle(self.b)

    def assert_screen(self, script, files=None):
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, script, 'vga', files))

    def upload(self, path):
        self.b.upload('#upload', [path])

    def test_a_lesson_from_the_address_next_through_every_step_and_back(self):
        steps, files = lesson_steps('first-run')
        self.open('#lesson=first-run')
        self.wait_step(1, len(steps))
        self.assertEqual(self.text('lesson-title'), 'Taking a signal apart and putting it back')
        self.assertEqual(self.b.run('return document.getElementById("lesson-step").ariaLive'), 'polite')
        self.assertIn('F1 shows the parameter page', self.text('lesson-text'))
        self.assertFalse(self.enabled('lesson-back'))
        self.assert_screen(steps[0], files)
        for k in range(2, len(steps) + 1):
            self.b.click('#lesson-next')
            self.wait_step(k, len(steps))
            self.assert_screen(''.join(steps[:k]), files)
        self.assertFalse(self.enabled('lesson-next'))
        # Back starts again and types the steps before.
        self.b.click('#lesson-back')
        self.wait_step(len(steps) - 1, len(steps))
        self.assert_screen(''.join(steps[:-1]), files)
        self.assertEqual(self.b.focused(), 'screen')

    def printed(self):
        """The page printed on A4: its text, and its first page at 150 dpi."""
        options = PrintOptions()
        options.page_width, options.page_height = 21.0, 29.7
        with tempfile.TemporaryDirectory() as work:
            pdf = os.path.join(work, 'page.pdf')
            with open(pdf, 'wb') as f:
                f.write(base64.b64decode(self.b.driver.print_page(options)))
            text = subprocess.run(['pdftotext', pdf, '-'], capture_output=True, text=True, check=True).stdout
            subprocess.run(['pdftoppm', '-r', '150', '-png', '-singlefile', pdf, os.path.join(work, 'page')],
                           check=True)
            with open(os.path.join(work, 'page.png'), 'rb') as f:
                width, height, grey = ws.read_png(f.read())
        return text, ws.numpy.frombuffer(grey, dtype=ws.numpy.uint8).reshape(height, width)

    def test_an_address_with_a_step_opens_it(self):
        steps, files = lesson_steps('denoise')
        self.open('#lesson=denoise&step=3')
        self.wait_step(3, len(steps))
        self.assert_screen(''.join(steps[:3]), files)
        # Past the last step, the last; a step that is no number is said, and no lesson opens.
        self.open('#lesson=denoise&step=99')
        self.wait_step(len(steps), len(steps))
        self.open('#lesson=denoise&step=two')
        ws.wait_for(lambda: self.b.shown('#script-error'), 'why the lesson is not opened')
        self.assertIn('step= takes a step number from 1', self.text('script-error'))
        self.assertFalse(self.b.shown('#lesson'))

    @engines('chromium', firefox='printing to PDF goes through ChromeDriver here',
              webkit='printing to PDF goes through ChromeDriver here')
    def test_the_page_prints_a_step_in_dark_ink(self):
        steps, files = lesson_steps('denoise')
        self.open('#lesson=denoise&step=3')
        self.wait_step(3, len(steps))
        text, page = self.printed()
        self.assertIn('Step 3 of %d' % len(steps), text)
        self.assertIn(self.text('lesson-step-title'), text)
        for control in ('Lessons', 'Add a file', 'Save picture'):
            self.assertNotIn(control, text)
        # White paper: the screen's black ground is not printed, its lines are.
        dark = float(ws.numpy.mean(page < 128))
        self.assertLess(dark, 0.10)
        self.assertGreater(dark, 0.002)
        self.assertTrue((page[:40] >= 250).all() and (page[:, :40] >= 250).all())

    def test_choosing_a_lesson_brings_its_files(self):
        steps, files = lesson_steps('denoise')
        self.open('')
        self.b.click('#lessons button[data-lesson="denoise"]')
        self.wait_step(1, len(steps))
        self.assertTrue(self.b.url().endswith('#lesson=denoise'))
        self.assertIn('CLEAN.TXT', ws.listed_files(self.b))
        self.assert_screen(steps[0], files)

    def test_lab_commands_in_a_lesson_give_the_screen_of_the_same_script(self):
        # Each lab command waits for the keys before it, here as in wavedemo-play,
        # and Back replays them from the start.
        steps, files = lesson_steps('thresholds')
        self.assertTrue(any('{lab ' in step for step in steps))
        self.open('#lesson=thresholds')
        self.wait_step(1, len(steps))
        self.assert_screen(steps[0], files)
        for k in range(2, len(steps) + 1):
            self.b.click('#lesson-next')
            self.wait_step(k, len(steps))
            self.assert_screen(''.join(steps[:k]), files)
        self.b.click('#lesson-back')
        self.wait_step(len(steps) - 1, len(steps))
        self.assert_screen(''.join(steps[:-1]), files)

    def threshold(self):
        """The lab's Threshold button, then E on the screen."""
        self.b.click('#lab-threshold')
        ws.wait_idle(self.b)
        self.b.keys(['e'])
        ws.wait_idle(self.b)

    def test_an_exercise_says_in_a_live_region_when_its_goal_is_met(self):
        # Checked after every command: a threshold that keeps 45 misses it, the
        # answer's meets it.
        steps, files = lesson_steps('heartbeat')
        self.open('#lesson=heartbeat')
        self.wait_step(1, len(steps))
        for k in range(2, len(steps) + 1):
            self.b.click('#lesson-next')
            self.wait_step(k, len(steps))
        self.assertEqual(self.b.run('return document.getElementById("lesson-goal-state").getAttribute("role")'),
                         'status')
        unmet = 'Goal: kept at most 40 and SIGNAL MSE below 0.001'
        self.assertEqual(self.text('lesson-goal-state'), unmet)
        self.assertFalse(self.b.run('return document.getElementById("lesson-hint").hidden'))
        # The page's lab controls give the commands.
        self.b.choose('#lab-mode', 'hard')
        self.threshold()
        self.assertEqual(self.text('lesson-goal-state'), unmet)
        self.b.click('#lab-universal')
        self.b.fill('#lab-value', '0.02')
        self.threshold()
        ws.wait_for(lambda: self.text('lesson-goal-state') == 'Goal met: kept at most 40 and SIGNAL MSE below 0.001',
                    'the goal met')
        self.assert_screen(''.join(steps) + '{lab threshold hard universal}E{lab threshold hard 0.02}E', files)
        # A step without a goal shows none.
        self.b.click('#lesson-back')
        self.wait_step(len(steps) - 1, len(steps))
        self.assertFalse(self.b.shown('#lesson-goal'))

    def test_a_lesson_file_with_an_error_shows_its_line_and_column(self):
        self.open('#lesson=lessons/broken.lesson')
        ws.wait_for(lambda: self.b.shown('#lesson-error') and self.text('lesson-error'), 'the lesson error')
        self.assertIn('line 4, column 11: unknown key name {Nope}', self.text('lesson-error'))
        self.assertFalse(self.b.shown('#lesson'))
        self.assert_screen('')

    def test_a_new_keys_link_in_the_same_tab_runs_again(self):
        self.open('#keys=' + urllib.parse.quote('{F1}E'))
        self.assert_screen('{F1}E')
        self.b.run('location.hash = arguments[0]', '#keys=' + urllib.parse.quote('{F1}ETCE'))
        ws.wait_for(lambda: ws.canvas_bits(self.b) == ws.headless_bits(PLAY, '{F1}ETCE'), 'the second link typed')

    def test_f12_in_a_link_opens_the_view(self):
        self.open('#keys=' + urllib.parse.quote('{F1}{F12}E'))
        ws.wait_for(lambda: self.b.shown('#view'), 'the wavelet view')
        self.assert_screen('{F1}E')
        self.assertEqual(ws.canvas_bits(self.b, 'view'), ws.headless_view_bits(PLAY, '{F1}E'))
        self.assertEqual(self.note(), '', 'F12 reached the program')

    def copy_link(self):
        self.b.click('#copy-link')
        ws.wait_for(lambda: self.link() or self.b.shown('#link-too-long'), 'the copied link')
        return self.link()

    def link(self):
        return self.b.run('return document.getElementById("link").value')

    def test_a_copied_link_brings_the_files_it_read_to_a_fresh_browser(self):
        ramp = '8\n' + ''.join('%20.14e\n' % (i / 8) for i in range(8))
        self.open('')
        with tempfile.TemporaryDirectory() as up:
            signal = os.path.join(up, 'ramp.txt')
            with open(signal, 'w') as f:
                f.write(ramp)
            self.upload(signal)
            ws.wait_for(lambda: 'ramp.txt' in ws.listed_files(self.b), 'the upload in the list')
        script = '{F1}IRAMP.TXT{Enter}INOISY.TXT{Enter}IRAMP.TXT{Enter}ETCE'
        self.b.keys(ws.script_names(script))
        ws.wait_idle(self.b)
        link = self.copy_link()
        keys, packed = urllib.parse.urlsplit(link).fragment.split('&files=')
        self.assertEqual(urllib.parse.unquote(keys[len('keys='):]), script)
        self.assertLess(len(link), 8000)
        # A browser with a profile of its own, which has never seen the page.
        with self.fresh_browser() as fresh:
            fresh.open(link)
            ws.wait_idle(fresh)
            # The example the keys also read is the site's own, so the link left it out.
            self.assertEqual(ws.canvas_bits(fresh),
                             ws.headless_bits(PLAY, script, 'vga', {'ramp.txt': ramp.encode()}))
            self.assertIn('ramp.txt', ws.listed_files(fresh))

    def test_a_link_too_long_for_mail_is_offered_as_a_lesson_file(self):
        # Noise does not compress: three files of it hold far more than a mail takes.
        self.open('')
        with tempfile.TemporaryDirectory() as up:
            for n in range(1, 4):
                noise = random.Random(n)
                with open(os.path.join(up, 'n%d.txt' % n), 'w') as f:
                    f.write('312\n' + ''.join('%20.14e\n' % (noise.random() - 0.5) for _ in range(312)))
                self.upload(os.path.join(up, 'n%d.txt' % n))
                ws.wait_for(lambda: 'n%d.txt' % n in ws.listed_files(self.b), 'the upload in the list')
        self.b.keys(ws.script_names('{F1}IN1.TXT{Enter}IN2.TXT{Enter}IN3.TXT{Enter}E'))
        ws.wait_idle(self.b)
        self.assertEqual(self.copy_link(), '')
        self.assertTrue(self.b.shown('#link-too-long'))
        self.assertGreater(int(self.text('link-length')), 8000)

    def test_a_click_while_a_long_link_is_typed_is_handled_before_its_last_key(self):
        script = 'M' * 100000  # the help pages in turn, no refusal and no sound
        self.b.open(self.server.url('index.html#keys=' + urllib.parse.quote(script)))
        self.b.run(
            'window.clickedWhenTyped = null;'
            'document.getElementById("copy-link").addEventListener("click",'
            ' () => { if (window.clickedWhenTyped === null) window.clickedWhenTyped = wavedemoTest.typed().length; });')
        ws.wait_for(lambda: self.b.run('return wavedemoTest.typed().length') > 1000, 'the link typing')
        self.b.click('#copy-link')
        clicked = self.b.run('return window.clickedWhenTyped')
        self.assertIsNotNone(clicked)
        self.assertLess(clicked, len(script))
        ws.wait_for(lambda: self.b.run('return wavedemoTest.typed().length') == len(script), 'every key')
        ws.wait_idle(self.b)
        self.assert_screen('')  # an even number of M: help page 1 again


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
