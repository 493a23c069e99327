"""The lab's controls on the page, in the engine WAVEDEMO_ENGINE names: each control gives the
screen its command gives in wavedemo-play, the formula's noise is the same file
byte for byte, Copy link after lab commands reproduces the screen in a fresh
profile, and the drawing pad's signal follows the drawn path.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/lab_page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402


@engines(*ALL)
class LabPageTest(ws.EngineCase):
    """One browser for the class; every test starts with the page's storage empty."""

    def setUp(self):
        super().setUp()
        self.clear_storage()
        self.b.open(self.server.url('index.html'))
        ws.wait_idle(self.b)

    def settle(self):
        """Until the command's keys are taken and the program waits again."""
        ws.wait_idle(self.b)

    def press(self, keys):
        self.b.keys(list(keys))
        self.settle()

    def choose(self, css, value):
        self.b.choose(css, value)
        self.settle()

    def click(self, css):
        self.b.click(css)
        self.settle()

    def download(self, name):
        ws.wait_for(lambda: name in ws.listed_files(self.b), name + ' in the list')
        self.b.click('#files li[data-name="%s"] .download' % name)
        return self.b.downloaded(name)

    def assert_screen(self, script):
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, script))

    def test_each_control_gives_the_screen_of_its_command(self):
        self.choose('#lab-wavelet-decomposition', 'd6')
        script = '{lab wavelet d6 decomposition}'
        self.assert_screen(script)
        self.assertEqual(self.b.focused(), 'screen')
        self.choose('#lab-wavelet-reconstruction', 'c6')
        self.press('e')
        script += '{lab wavelet c6 reconstruction}E'
        self.assert_screen(script)

        # The threshold row: soft universal on all levels, then hard 0.05 on the finest.
        self.click('#lab-threshold')
        self.press('e')
        script += '{lab threshold soft universal}E'
        self.assert_screen(script)
        self.b.choose('#lab-mode', 'hard')
        self.b.click('#lab-universal')
        self.b.fill('#lab-value', '0.05')
        self.b.choose('#lab-finest', '1')
        self.click('#lab-threshold')
        self.press('e')
        script += '{lab threshold hard 0.05 finest 1}E'
        self.assert_screen(script)

        # The formula field: the same noise, so the same file, byte for byte.
        self.b.fill('#lab-formula', 'sin(2*pi*3*t) + 0.3*noise(11)')
        self.b.fill('#lab-length', '256')
        self.click('#lab-signal')
        self.press('e')
        script += '{lab signal sin(2*pi*3*t) + 0.3*noise(11) 256}E'
        self.assert_screen(script)
        self.assertEqual(self.download('FORMULA.TXT'), ws.headless_files(PLAY, script)['FORMULA.TXT'])

        # The view's scale.
        self.click('#toggle-view')
        self.choose('#lab-scale', 'common')
        self.assertEqual(ws.canvas_bits(self.b, 'view'),
                         ws.headless_view_bits(PLAY, script + '{lab scale common}'))

    def test_copy_link_after_lab_commands_reproduces_the_screen_in_a_fresh_profile(self):
        self.choose('#lab-wavelet-decomposition', 'd4')
        self.b.fill('#lab-formula', 'step(t-0.6) + 0.1*noise(3)')
        self.click('#lab-signal')
        self.press('e')
        self.click('#lab-threshold')
        self.press('e')
        before = ws.canvas_bits(self.b)
        self.b.click('#copy-link')
        link = self.b.run('return document.getElementById("link").value')
        self.assertIn('%7Blab%20wavelet%20d4%20decomposition%7D', link)
        with self.fresh_browser() as fresh:
            fresh.open(link)
            ws.wait_idle(fresh)
            ws.wait_for(lambda: ws.canvas_bits(fresh) == before or None, 'the linked screen', timeout=10)

    def test_the_drawing_pad_gives_a_signal_that_follows_the_drawn_path(self):
        box = self.b.rect('#lab-pad')
        width, height = box['width'], box['height']
        # From a quarter of the way across near the top to three quarters near the bottom.
        start = (-width / 4, -height * 0.4)
        end = (width / 4, height * 0.4)
        self.b.drag('#lab-pad', [(start[0] + (end[0] - start[0]) * k / 10, start[1] + (end[1] - start[1]) * k / 10)
                                 for k in range(11)])
        self.settle()
        drawn = self.download('DRAWN.TXT')
        tokens = drawn.split()
        count, samples = int(tokens[0]), [float(v) for v in tokens[1:]]
        self.assertEqual(len(samples), count)
        # Half the pad's columns, give or take the ends' rounding.
        self.assertLess(abs(count - 312 / 2), 6)
        for k, v in enumerate(samples):
            # Pointer events come at whole CSS pixels, a few columns apart.
            self.assertAlmostEqual(v, 0.8 - 1.6 * k / (count - 1), delta=0.08, msg='sample %d' % k)
        # The program read it with I, as typing would.
        self.assert_screen_with('{F1}IDRAWN.TXT{Enter}', {'DRAWN.TXT': drawn})

    def assert_screen_with(self, script, files):
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, script, files=files))


if __name__ == '__main__':
    SITE, PLAY = sys.argv[1], os.path.abspath(sys.argv[2])
    ws.EngineCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
