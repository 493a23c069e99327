"""The lab's controls on the page, in headless Chromium: each control gives the
screen its command gives in wavedemo-play, the formula's noise is the same file
byte for byte, Copy link after lab commands reproduces the screen in a fresh
profile, and the drawing pad's signal follows the drawn path.

    /usr/bin/python3 tests/web/lab_page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_support as ws  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402


class LabPageTest(ws.ChromiumCase):
    """One browser for the class; every test starts with the page's storage empty."""

    def setUp(self):
        self.clear_storage()
        self.d.get(self.server.url('index.html'))
        ws.wait_idle(self.d)

    def settle(self):
        """Until the command's keys are taken and the program waits again."""
        ws.wait_idle(self.d)

    def press(self, keys):
        ActionChains(self.d).send_keys(keys).perform()
        self.settle()

    def download(self, name):
        ws.wait_for(lambda: name in ws.listed_files(self.d), name + ' in the list')
        self.d.find_element(By.CSS_SELECTOR, '#files li[data-name="%s"] .download' % name).click()
        return ws.downloaded(self.downloads.name, name)

    def assert_screen(self, script):
        self.assertEqual(ws.canvas_bits(self.d), ws.headless_bits(PLAY, script))

    def test_each_control_gives_the_screen_of_its_command(self):
        Select(self.d.find_element(By.ID, 'lab-wavelet-decomposition')).select_by_value('d6')
        self.settle()
        script = '{lab wavelet d6 decomposition}'
        self.assert_screen(script)
        self.assertEqual(self.d.switch_to.active_element.get_attribute('id'), 'screen')
        Select(self.d.find_element(By.ID, 'lab-wavelet-reconstruction')).select_by_value('c6')
        self.settle()
        self.press('e')
        script += '{lab wavelet c6 reconstruction}E'
        self.assert_screen(script)

        # The threshold row: soft universal on all levels, then hard 0.05 on the finest.
        self.d.find_element(By.ID, 'lab-threshold').click()
        self.settle()
        self.press('e')
        script += '{lab threshold soft universal}E'
        self.assert_screen(script)
        Select(self.d.find_element(By.ID, 'lab-mode')).select_by_value('hard')
        self.d.find_element(By.ID, 'lab-universal').click()
        value = self.d.find_element(By.ID, 'lab-value')
        value.clear()
        value.send_keys('0.05')
        Select(self.d.find_element(By.ID, 'lab-finest')).select_by_value('1')
        self.d.find_element(By.ID, 'lab-threshold').click()
        self.settle()
        self.press('e')
        script += '{lab threshold hard 0.05 finest 1}E'
        self.assert_screen(script)

        # The formula field: the same noise, so the same file, byte for byte.
        formula = self.d.find_element(By.ID, 'lab-formula')
        formula.clear()
        formula.send_keys('sin(2*pi*3*t) + 0.3*noise(11)')
        length = self.d.find_element(By.ID, 'lab-length')
        length.clear()
        length.send_keys('256')
        self.d.find_element(By.ID, 'lab-signal').click()
        self.settle()
        self.press('e')
        script += '{lab signal sin(2*pi*3*t) + 0.3*noise(11) 256}E'
        self.assert_screen(script)
        self.assertEqual(self.download('FORMULA.TXT'), ws.headless_files(PLAY, script)['FORMULA.TXT'])

        # The view's scale.
        self.d.find_element(By.ID, 'toggle-view').click()
        self.settle()
        Select(self.d.find_element(By.ID, 'lab-scale')).select_by_value('common')
        self.settle()
        self.assertEqual(ws.canvas_bits(self.d, 'view'),
                         ws.headless_view_bits(PLAY, script + '{lab scale common}'))

    def test_copy_link_after_lab_commands_reproduces_the_screen_in_a_fresh_profile(self):
        Select(self.d.find_element(By.ID, 'lab-wavelet-decomposition')).select_by_value('d4')
        self.settle()
        formula = self.d.find_element(By.ID, 'lab-formula')
        formula.clear()
        formula.send_keys('step(t-0.6) + 0.1*noise(3)')
        self.d.find_element(By.ID, 'lab-signal').click()
        self.settle()
        self.press('e')
        self.d.find_element(By.ID, 'lab-threshold').click()
        self.settle()
        self.press('e')
        before = ws.canvas_bits(self.d)
        self.d.find_element(By.ID, 'copy-link').click()
        link = self.d.find_element(By.ID, 'link').get_attribute('value')
        self.assertIn('%7Blab%20wavelet%20d4%20decomposition%7D', link)
        fresh = ws.Browser()
        try:
            fresh.driver.get(link)
            ws.wait_idle(fresh.driver)
            ws.wait_for(lambda: ws.canvas_bits(fresh.driver) == before or None, 'the linked screen', timeout=10)
        finally:
            fresh.quit()

    def test_the_drawing_pad_gives_a_signal_that_follows_the_drawn_path(self):
        pad = self.d.find_element(By.ID, 'lab-pad')
        box = self.d.execute_script('const b = arguments[0].getBoundingClientRect(); return [b.width, b.height];', pad)
        width, height = box
        # From a quarter of the way across near the top to three quarters near the bottom.
        start = (-width / 4, -height * 0.4)
        end = (width / 4, height * 0.4)
        actions = ActionChains(self.d)
        actions.move_to_element_with_offset(pad, *start).click_and_hold()
        for k in range(1, 11):
            actions.move_to_element_with_offset(pad, start[0] + (end[0] - start[0]) * k / 10,
                                                start[1] + (end[1] - start[1]) * k / 10)
        actions.release().perform()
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
        self.assertEqual(ws.canvas_bits(self.d), ws.headless_bits(PLAY, script, files=files))


if __name__ == '__main__':
    SITE, PLAY = sys.argv[1], os.path.abspath(sys.argv[2])
    ws.ChromiumCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
