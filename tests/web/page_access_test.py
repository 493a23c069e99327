"""The page for keyboard users, screen readers and small screens, in headless
Chromium through the real page.

    /usr/bin/python3 tests/web/page_access_test.py SITE_DIR WAVEDEMO_PLAY AXE_JS [unittest options]

AXE_JS is axe-core's axe.min.js at the version pinned in scripts/test-web.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_support as ws  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

AXE_VERSION = '4.14.1'
TYPICAL_RUN = '{F1}ETCE'
LINK = '#keys=%7BF1%7DETCE'
# Screens as students have them: width, height, device pixels a CSS pixel, touch.
LAPTOP = (1366, 768, 1, False)
PHONE = (390, 844, 3, True)
PHONE_TURNED = (844, 390, 3, True)
TABLET = (820, 1180, 2, True)


def contrast(a, b):
    """WCAG's contrast ratio of two 'rgb(r, g, b)' colours."""
    def luminance(colour):
        channels = [int(v) / 255 for v in colour[colour.index('(') + 1:colour.index(')')].split(',')[:3]]
        linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


class PageAccessTest(ws.ChromiumCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with open(AXE) as f:
            cls.axe = f.read()
        cls.opened = 0

    def setUp(self):
        self.clear_storage()

    def open(self, screen=LAPTOP, hash_=LINK, query=''):
        w, h, ratio, touch = screen
        self.d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                               {'width': w, 'height': h, 'deviceScaleFactor': ratio, 'mobile': touch})
        self.d.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                               {'enabled': touch, 'maxTouchPoints': 5 if touch else 1})
        PageAccessTest.opened += 1  # a new page each time, not a jump within the last
        self.d.get(self.server.url('index.html?n=%d%s%s' % (self.opened, query, hash_)))
        ws.wait_idle(self.d)

    def active(self):
        return self.d.switch_to.active_element.get_attribute('id')

    def typed_keys(self):
        self.d.find_element(By.ID, 'copy-link').click()
        return self.d.find_element(By.ID, 'link').get_attribute('value').split('#keys=')[1]

    def press(self, *keys):
        ActionChains(self.d).send_keys(*keys).perform()

    def shift_tab(self):
        ActionChains(self.d).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()

    def test_axe_finds_nothing_on_the_page_at_each_screen(self):
        for screen in (LAPTOP, PHONE, PHONE_TURNED):
            for shown in ('QR code', 'screen', 'view'):
                with self.subTest(screen=screen, shown=shown):
                    self.open(screen)
                    if shown == 'view':
                        self.d.find_element(By.ID, 'toggle-view').click()
                        ws.wait_idle(self.d)
                    if shown == 'QR code':
                        self.d.find_element(By.ID, 'show-qr').click()
                        ws.wait_for(lambda: self.d.execute_script(
                            'return document.getElementById("qr-code").naturalWidth > 0'), 'the code')
                    self.d.execute_script(self.axe)
                    self.assertEqual(self.d.execute_script('return axe.version'), AXE_VERSION)
                    violations = self.d.execute_async_script(
                        'const done = arguments[arguments.length - 1];'
                        'axe.run(document).then((r) => done(r.violations.map((v) =>'
                        '  v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", "))));')
                    self.assertEqual(violations, [])
        # And on the page that ended.
        self.press(Keys.ESCAPE)
        ws.wait_for(lambda: self.d.execute_script('return document.body.dataset.state') == 'ended', 'the end')
        self.d.execute_script(self.axe)
        self.assertEqual(self.d.execute_async_script(
            'const done = arguments[arguments.length - 1]; axe.run(document).then((r) => done(r.violations.length));'),
            0)

    def test_notes_link_errors_and_start_failures_are_read_out(self):
        self.open(hash_='')
        note = self.d.find_element(By.ID, 'note')
        self.assertEqual((note.get_attribute('role'), note.get_attribute('aria-live')), ('status', 'polite'))
        # The region is there before the note comes, so that its text is announced.
        self.assertTrue(self.d.execute_script(
            'const n = document.getElementById("note"); return !n.hidden && getComputedStyle(n).display !== "none"'))
        self.press('e')  # refused on the help page
        ws.wait_idle(self.d)
        self.assertIn('note "%s"' % note.text, ws.headless_log(PLAY, 'E'))
        for which in ('script-error', 'failure'):
            self.assertEqual(self.d.find_element(By.ID, which).get_attribute('role'), 'alert')
        self.open(hash_='#keys=%7BF1')
        self.assertIn('line 1, column 1', self.d.find_element(By.ID, 'script-error').text)

    def test_the_focus_ring_stands_out_on_the_screen_and_every_control(self):
        self.open()
        background = self.d.execute_script('return getComputedStyle(document.body).backgroundColor')
        rings = {}
        # Keyboard only: Shift+Tab leaves the screen, Tab walks the controls.
        self.shift_tab()
        for _ in range(8):
            ring = self.d.execute_script(
                'const e = document.activeElement, s = getComputedStyle(e);'
                'return [e.id || e.tagName, s.outlineStyle, s.outlineColor, parseFloat(s.outlineWidth)];')
            rings[ring[0]] = ring[1:]
            self.press(Keys.TAB)
        self.press(Keys.ESCAPE)
        self.assertEqual(self.active(), 'screen')
        screen = self.d.execute_script('const s = getComputedStyle(document.getElementById("screen"));'
                                       'return [s.outlineStyle, s.outlineColor, parseFloat(s.outlineWidth)];')
        rings['screen'] = screen
        self.assertIn('adapter', rings)
        for which, (style, colour, width) in rings.items():
            with self.subTest(control=which):
                self.assertNotEqual(style, 'none')
                self.assertGreaterEqual(width, 2)
                self.assertGreaterEqual(contrast(colour, background), 3)

    def test_a_keyboard_user_leaves_the_screen_and_comes_back(self):
        self.open()
        self.shift_tab()
        self.assertEqual(self.active(), 'adapter')
        self.press(Keys.TAB)
        self.assertEqual(self.active(), 'save-picture')
        self.press(Keys.ESCAPE)
        self.assertEqual(self.active(), 'screen')
        # Neither Shift+Tab nor Esc reached the program; Tab alone still does.
        self.press('t')
        ws.wait_idle(self.d)
        self.assertEqual(self.d.execute_script('return document.body.dataset.state'), 'running')
        self.assertEqual(ws.canvas_bits(self.d), ws.headless_bits(PLAY, TYPICAL_RUN + 'T'))
        self.assertIn('Shift+Tab', self.d.find_element(By.ID, 'hint').text)

    def test_every_control_hands_the_keys_back_to_the_screen(self):
        self.open()
        d = self.d
        uses = [
            ('picture scale', lambda: Select(d.find_element(By.ID, 'picture-scale')).select_by_index(1)),
            ('save picture', lambda: d.find_element(By.ID, 'save-picture').click()),
            ('copy link', lambda: d.find_element(By.ID, 'copy-link').click()),
            ('wavelet view', lambda: d.find_element(By.ID, 'toggle-view').click()),
            ('download', lambda: d.find_element(By.CSS_SELECTOR, '#files li .download').click()),
            ('adapter', lambda: Select(d.find_element(By.ID, 'adapter')).select_by_value('cga')),
        ]
        for what, use in uses:
            with self.subTest(control=what):
                use()
                ws.wait_for(lambda: self.active() == 'screen', 'the keys back on the screen after ' + what)

    def test_a_phone_has_finger_sized_keys_and_every_control_in_reach(self):
        for screen in (PHONE, PHONE_TURNED, TABLET):
            with self.subTest(screen=screen):
                self.open(screen)
                small = self.d.execute_script(
                    'return [...document.querySelectorAll("#touch-keys button, #type-field")]'
                    '.map((e) => [e.dataset.key || e.id, e.getBoundingClientRect()])'
                    '.filter(([, r]) => r.width < 44 || r.height < 44).map(([k]) => k);')
                self.assertEqual(small, [])
                # Every control fits the page's width, none cut off by its column.
                cut = self.d.execute_script(
                    'const page = document.documentElement.clientWidth;'
                    'return [...document.querySelectorAll("button, select, input, label")]'
                    '.filter((e) => e.offsetParent !== null).filter((e) => {'
                    '  const r = e.getBoundingClientRect(), side = e.closest("#side, #main").getBoundingClientRect();'
                    '  return r.left < side.left - 0.5 || r.right > side.right + 0.5 || r.right > page + 0.5'
                    '    || e.scrollWidth > e.clientWidth + 1 && e.tagName === "BUTTON";'
                    '}).map((e) => e.id || e.textContent.trim().slice(0, 20));')
                self.assertEqual(cut, [])


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    SITE, PLAY, AXE = sys.argv[1], sys.argv[2], sys.argv[3]
    ws.ChromiumCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
