"""A handout on paper, printed as a lecturer prints it: wavedemo-play writes the
handout of a shipped lesson whose steps open the wavelet view, with --site for
its QR codes; headless Chromium prints it to PDF (print_page), poppler
rasterises the pages at 150 dpi. The pages are white with the screens in dark
ink, two steps share a page where they fit, the PDF holds each step's screen and
the view's picture where the step shows it, and every step's code decodes to the
page address that opens that step.

usage: handout_print_test.py BUILD_DIR
"""
import base64
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'web'))

BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ''
PLAY = os.path.join(BUILD, 'frontends', 'wavedemo-play')
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# A lesson whose last steps show the view beside the screen.
LESSON = 'angles'
SITE = 'https://example.org/wavedemo/'


def grey_of(path):
    import web_support as ws
    with open(path, 'rb') as f:
        width, height, grey = ws.read_png(f.read())
    return numpy.frombuffer(grey, dtype=numpy.uint8).reshape(height, width)


def chromium_missing():
    if not shutil.which('chromium') or not shutil.which('chromedriver'):
        return 'Chromium and its driver are not installed (the web packages of scripts/deps.sh)'
    try:
        import selenium  # noqa: F401
    except ImportError:
        return 'python3-selenium is not installed (the web packages of scripts/deps.sh)'
    return None


class HandoutPrintTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if chromium_missing():
            raise unittest.SkipTest(chromium_missing())
        import browsers
        from selenium.webdriver.common.print_page_options import PrintOptions
        cls.work = tempfile.TemporaryDirectory()
        work = cls.work.name
        lesson = os.path.join(SOURCE, 'lessons', LESSON + '.lesson')
        run = subprocess.run([PLAY, '--lesson', lesson, '--handout', 'handout', '--site', SITE], cwd=work,
                             capture_output=True, text=True, timeout=120)
        assert run.returncode == 0, run.stderr
        cls.handout = os.path.join(work, 'handout')
        cls.steps = len(glob.glob(os.path.join(cls.handout, 'step[0-9][0-9].png')))
        browser = browsers.Chromium()
        try:
            browser.driver.get('file://' + os.path.join(cls.handout, 'index.html'))
            options = PrintOptions()
            options.page_width, options.page_height = 21.0, 29.7  # A4, in cm
            pdf = base64.b64decode(browser.driver.print_page(options))
        finally:
            browser.quit()
        cls.pdf = os.path.join(work, 'handout.pdf')
        with open(cls.pdf, 'wb') as f:
            f.write(pdf)
        subprocess.run(['pdftoppm', '-r', '150', '-png', cls.pdf, os.path.join(work, 'page')], check=True)
        cls.pages = sorted(glob.glob(os.path.join(work, 'page-*.png')))

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_pages_are_white_with_the_screens_in_dark_ink(self):
        self.assertGreater(len(self.pages), 1)
        for page in self.pages:
            grey = grey_of(page)
            # Two black 11-cm screens fill about 30 % of a page; in dark ink the lines take a few.
            dark = float(numpy.mean(grey < 128))
            self.assertLess(dark, 0.10, '%s is %.0f %% dark' % (os.path.basename(page), 100 * dark))
            # The margins are paper.
            edge = 40
            for strip in (grey[:edge], grey[-edge:], grey[:, :edge], grey[:, -edge:]):
                self.assertTrue((strip >= 250).all(), os.path.basename(page) + ' has ink in its margin')

    def test_the_pdf_holds_each_screen_and_the_view_where_a_step_shows_it(self):
        views = sorted(glob.glob(os.path.join(self.handout, 'step[0-9][0-9]-view.png')))
        self.assertTrue(views, 'the lesson %s should show the view in some step' % LESSON)
        expected = []
        for step in range(1, self.steps + 1):
            expected.append('step%02d.png' % step)
            if os.path.join(self.handout, 'step%02d-view.png' % step) in views:
                expected.append('step%02d-view.png' % step)
        out = os.path.join(self.work.name, 'images')
        os.mkdir(out)
        subprocess.run(['pdfimages', '-png', self.pdf, os.path.join(out, 'image')], check=True)
        printed = sorted(glob.glob(os.path.join(out, 'image-*.png')))
        self.assertEqual(len(printed), len(expected), 'the PDF should hold ' + ', '.join(expected))
        for name, image in zip(expected, printed):
            picture = grey_of(os.path.join(self.handout, name))
            self.assertTrue(numpy.array_equal(grey_of(image), picture), name + ' is printed as it was written')
            # Dark ink on white: the screen's dark ground is the paper.
            self.assertGreater(float(numpy.mean(picture == 255)), 0.5, name + ' should be mostly white')

    def test_two_steps_share_a_page_and_each_code_opens_its_step(self):
        decoded = []
        codes_a_page = []
        for page in self.pages:
            run = subprocess.run(['zbarimg', '-q', '--raw', page], capture_output=True, text=True)
            found = [line for line in run.stdout.split('\n') if line]
            codes_a_page.append(len(found))
            decoded += found
        expected = ['%s#lesson=%s&step=%d' % (SITE, LESSON, k) for k in range(1, self.steps + 1)]
        self.assertEqual(sorted(decoded), sorted(expected))
        self.assertIn(2, codes_a_page, 'no page holds two steps')
        self.assertLessEqual(len(self.pages), self.steps // 2 + 1)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
