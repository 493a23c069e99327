"""Lessons and links on the page, in headless Chromium.

    /usr/bin/python3 tests/web/lesson_page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]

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
import web_support as ws  # noqa: E402
from page_test import type_script  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.print_page_options import PrintOptions  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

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


class LessonPageTest(unittest.TestCase):
    """One browser; every test starts with the page's storage empty. The site is a
    copy, so that a test can add a lesson file of its own to it."""

    @classmethod
    def setUpClass(cls):
        cls.site = tempfile.TemporaryDirectory()
        shutil.copytree(SITE, cls.site.name, dirs_exist_ok=True)
        with open(os.path.join(cls.site.name, 'lessons', 'broken.lesson'), 'w') as f:
            f.write('title A broken lesson\n\nstep One\nkeys {F1}E{Nope}\n')
        cls.server = ws.Server(cls.site.name)
        cls.browser = ws.Browser()
        cls.d = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()
        cls.site.cleanup()

    def setUp(self):
        self.d.get(self.server.url('examples/index.json'))
        self.d.execute_cdp_cmd('Storage.clearDataForOrigin', {'origin': self.server.origin, 'storageTypes': 'all'})

    def open(self, hash_):
        self.d.get(self.server.url('index.html' + hash_))
        ws.wait_idle(self.d)

    def shown(self, id_):
        return self.d.find_element(By.ID, id_)

    def wait_step(self, k, n):
        ws.wait_for(lambda: self.shown('lesson-count').text == 'Step %d of %d' % (k, n), 'step %d of %d' % (k, n))
        ws.wait_idle(self.d)

    def assert_screen(self, script, files=None):
        self.assertEqual(ws.canvas_bits(self.d), ws.headless_bits(PLAY, script, 'vga', files))

    def test_a_lesson_from_the_address_next_through_every_step_and_back(self):
        steps, files = lesson_steps('first-run')
        self.open('#lesson=first-run')
        self.wait_step(1, len(steps))
        self.assertEqual(self.shown('lesson-title').text, 'Taking a signal apart and putting it back')
        self.assertEqual(self.shown('lesson-step').get_attribute('aria-live'), 'polite')
        self.assertIn('F1 shows the parameter page', self.shown('lesson-text').text)
        self.assertFalse(self.shown('lesson-back').is_enabled())
        self.assert_screen(steps[0], files)
        for k in range(2, len(steps) + 1):
            self.shown('lesson-next').click()
            self.wait_step(k, len(steps))
            self.assert_screen(''.join(steps[:k]), files)
        self.assertFalse(self.shown('lesson-next').is_enabled())
        # Back starts again and types the steps before.
        self.shown('lesson-back').click()
        self.wait_step(len(steps) - 1, len(steps))
        self.assert_screen(''.join(steps[:-1]), files)
        self.assertEqual(self.d.switch_to.active_element.get_attribute('id'), 'screen')

    def printed(self):
        """The page printed on A4: its text, and its first page at 150 dpi."""
        options = PrintOptions()
        options.page_width, options.page_height = 21.0, 29.7
        with tempfile.TemporaryDirectory() as work:
            pdf = os.path.join(work, 'page.pdf')
            with open(pdf, 'wb') as f:
                f.write(base64.b64decode(self.d.print_page(options)))
            text = subprocess.run(['pdftotext', pdf, '-'], capture_output=True, text=True, check=True).stdout
            subprocess.run(['pdftoppm', '-r', '150', '-png', '-singlefile', pdf, os.path.join(work, 'page')],
                           check=True)
            with open(os.path.join(work, 'page.png'), 'rb') as f:
                width, height, grey = ws.read_png(f.read())
        return text, ws.numpy.frombuffer(grey, dtype=ws.numpy.uint8).reshape(height, width)

    def test_an_address_with_a_step_opens_it_and_the_page_prints_it_in_dark_ink(self):
        steps, files = lesson_steps('denoise')
        self.open('#lesson=denoise&step=3')
        self.wait_step(3, len(steps))
        self.assert_screen(''.join(steps[:3]), files)
        text, page = self.printed()
        self.assertIn('Step 3 of %d' % len(steps), text)
        self.assertIn(self.shown('lesson-step-title').text, text)
        for control in ('Lessons', 'Add a file', 'Save picture'):
            self.assertNotIn(control, text)
        # White paper: the screen's black ground is not printed, its lines are.
        dark = float(ws.numpy.mean(page < 128))
        self.assertLess(dark, 0.10)
        self.assertGreater(dark, 0.002)
        self.assertTrue((page[:40] >= 250).all() and (page[:, :40] >= 250).all())
        # Past the last step, the last; a step that is no number is said, and no lesson opens.
        self.open('#lesson=denoise&step=99')
        self.wait_step(len(steps), len(steps))
        self.open('#lesson=denoise&step=two')
        error = self.shown('script-error')
        ws.wait_for(error.is_displayed, 'why the lesson is not opened')
        self.assertIn('step= takes a step number from 1', error.text)
        self.assertFalse(self.shown('lesson').is_displayed())

    def test_choosing_a_lesson_brings_its_files(self):
        steps, files = lesson_steps('denoise')
        self.open('')
        self.d.find_element(By.CSS_SELECTOR, '#lessons button[data-lesson="denoise"]').click()
        self.wait_step(1, len(steps))
        self.assertTrue(self.d.current_url.endswith('#lesson=denoise'))
        self.assertIn('CLEAN.TXT', ws.listed_files(self.d))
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
            self.shown('lesson-next').click()
            self.wait_step(k, len(steps))
            self.assert_screen(''.join(steps[:k]), files)
        self.shown('lesson-back').click()
        self.wait_step(len(steps) - 1, len(steps))
        self.assert_screen(''.join(steps[:-1]), files)

    def threshold(self):
        """The lab's Threshold button, then E on the screen."""
        self.d.find_element(By.ID, 'lab-threshold').click()
        ws.wait_idle(self.d)
        ActionChains(self.d).send_keys('e').perform()
        ws.wait_idle(self.d)

    def test_an_exercise_says_in_a_live_region_when_its_goal_is_met(self):
        # Checked after every command: a threshold that keeps 45 misses it, the
        # answer's meets it.
        steps, files = lesson_steps('heartbeat')
        self.open('#lesson=heartbeat')
        self.wait_step(1, len(steps))
        for k in range(2, len(steps) + 1):
            self.shown('lesson-next').click()
            self.wait_step(k, len(steps))
        goal = self.shown('lesson-goal-state')
        self.assertEqual(goal.get_attribute('role'), 'status')
        unmet = 'Goal: kept at most 40 and SIGNAL MSE below 0.001'
        self.assertEqual(goal.text, unmet)
        self.assertFalse(self.shown('lesson-hint').get_attribute('hidden'))
        # The page's lab controls give the commands.
        Select(self.d.find_element(By.ID, 'lab-mode')).select_by_value('hard')
        self.threshold()
        self.assertEqual(goal.text, unmet)
        self.d.find_element(By.ID, 'lab-universal').click()
        value = self.d.find_element(By.ID, 'lab-value')
        value.clear()
        value.send_keys('0.02')
        self.threshold()
        ws.wait_for(lambda: goal.text == 'Goal met: kept at most 40 and SIGNAL MSE below 0.001', 'the goal met')
        self.assert_screen(''.join(steps) + '{lab threshold hard universal}E{lab threshold hard 0.02}E', files)
        # A step without a goal shows none.
        self.shown('lesson-back').click()
        self.wait_step(len(steps) - 1, len(steps))
        self.assertFalse(self.shown('lesson-goal').is_displayed())

    def test_a_lesson_file_with_an_error_shows_its_line_and_column(self):
        self.open('#lesson=lessons/broken.lesson')
        error = self.shown('lesson-error')
        ws.wait_for(error.is_displayed, 'the lesson error')
        self.assertIn('line 4, column 11: unknown key name {Nope}', error.text)
        self.assertFalse(self.shown('lesson').is_displayed())
        self.assert_screen('')

    def test_a_new_keys_link_in_the_same_tab_runs_again(self):
        self.open('#keys=' + urllib.parse.quote('{F1}E'))
        self.assert_screen('{F1}E')
        self.d.execute_script('location.hash = arguments[0]', '#keys=' + urllib.parse.quote('{F1}ETCE'))
        ws.wait_for(lambda: ws.canvas_bits(self.d) == ws.headless_bits(PLAY, '{F1}ETCE'), 'the second link typed')

    def test_f12_in_a_link_opens_the_view(self):
        self.open('#keys=' + urllib.parse.quote('{F1}{F12}E'))
        ws.wait_for(lambda: self.shown('view').is_displayed(), 'the wavelet view')
        self.assert_screen('{F1}E')
        self.assertEqual(ws.canvas_bits(self.d, 'view'), ws.headless_view_bits(PLAY, '{F1}E'))
        self.assertFalse(self.shown('note').is_displayed(), 'F12 reached the program')


    def copy_link(self):
        self.shown('copy-link').click()
        ws.wait_for(lambda: self.shown('link').get_attribute('value') or self.shown('link-too-long').is_displayed(),
                    'the copied link')
        return self.shown('link').get_attribute('value')

    def test_a_copied_link_brings_the_files_it_read_to_a_fresh_browser(self):
        ramp = '8\n' + ''.join('%20.14e\n' % (i / 8) for i in range(8))
        self.open('')
        with tempfile.TemporaryDirectory() as up:
            signal = os.path.join(up, 'ramp.txt')
            with open(signal, 'w') as f:
                f.write(ramp)
            self.d.find_element(By.ID, 'upload').send_keys(signal)
            ws.wait_for(lambda: 'ramp.txt' in ws.listed_files(self.d), 'the upload in the list')
        script = '{F1}IRAMP.TXT{Enter}INOISY.TXT{Enter}IRAMP.TXT{Enter}ETCE'
        type_script(self.d, script)
        ws.wait_idle(self.d)
        link = self.copy_link()
        keys, packed = urllib.parse.urlsplit(link).fragment.split('&files=')
        self.assertEqual(urllib.parse.unquote(keys[len('keys='):]), script)
        self.assertLess(len(link), 8000)
        # A browser with a profile of its own, which has never seen the page.
        fresh = ws.Browser()
        try:
            fresh.driver.get(link)
            ws.wait_idle(fresh.driver)
            # The example the keys also read is the site's own, so the link left it out.
            self.assertEqual(ws.canvas_bits(fresh.driver),
                             ws.headless_bits(PLAY, script, 'vga', {'ramp.txt': ramp.encode()}))
            self.assertIn('ramp.txt', ws.listed_files(fresh.driver))
        finally:
            fresh.quit()

    def test_a_link_too_long_for_mail_is_offered_as_a_lesson_file(self):
        # Noise does not compress: three files of it hold far more than a mail takes.
        self.open('')
        with tempfile.TemporaryDirectory() as up:
            for n in range(1, 4):
                noise = random.Random(n)
                with open(os.path.join(up, 'n%d.txt' % n), 'w') as f:
                    f.write('312\n' + ''.join('%20.14e\n' % (noise.random() - 0.5) for _ in range(312)))
                self.d.find_element(By.ID, 'upload').send_keys(os.path.join(up, 'n%d.txt' % n))
                ws.wait_for(lambda: 'n%d.txt' % n in ws.listed_files(self.d), 'the upload in the list')
        type_script(self.d, '{F1}IN1.TXT{Enter}IN2.TXT{Enter}IN3.TXT{Enter}E')
        ws.wait_idle(self.d)
        self.assertEqual(self.copy_link(), '')
        offer = self.shown('link-too-long')
        self.assertTrue(offer.is_displayed())
        self.assertGreater(int(self.shown('link-length').text), 8000)

    def test_a_click_while_a_long_link_is_typed_is_handled_before_its_last_key(self):
        script = 'M' * 100000  # the help pages in turn, no refusal and no sound
        self.d.get(self.server.url('index.html#keys=' + urllib.parse.quote(script)))
        self.d.execute_script(
            'window.clickedWhenTyped = null;'
            'document.getElementById("copy-link").addEventListener("click",'
            ' () => { if (window.clickedWhenTyped === null) window.clickedWhenTyped = wavedemoTest.typed().length; });')
        ws.wait_for(lambda: self.d.execute_script('return wavedemoTest.typed().length') > 1000, 'the link typing')
        self.shown('copy-link').click()
        clicked = self.d.execute_script('return window.clickedWhenTyped')
        self.assertIsNotNone(clicked)
        self.assertLess(clicked, len(script))
        ws.wait_for(lambda: self.d.execute_script('return wavedemoTest.typed().length') == len(script), 'every key')
        ws.wait_idle(self.d)
        self.assert_screen('')  # an even number of M: help page 1 again


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
