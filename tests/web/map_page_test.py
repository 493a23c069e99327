"""The view's map on the page, in headless Chromium: the page's control turns
the view to the map and another sets what it shows; a real click and a touch on
the map set the current side's angles, each giving the screen and the view
wavelet-play gives after the lab command the same pixel makes (worked out by the
same function, through tests/map_pick), with two vanishing moments near the
curve and three at the d6 mark.

    /usr/bin/python3 tests/web/map_page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import engines  # noqa: E402
import web_support as ws  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402


def map_command(x, y, width, height):
    """The lab command a click at the view's pixel runs, and what it snapped to."""
    pick = os.path.join(os.path.dirname(PLAY), '..', 'tests', 'map_pick')
    out = subprocess.run([pick, str(x), str(y), str(width), str(height)], capture_output=True, text=True,
                         check=True).stdout.split('\n')
    return out[0], out[1]


def moments(log, side):
    words = [line.split() for line in log.splitlines() if line.startswith('map ')][-1]
    return int(words[words.index(side) + 3])


@engines('chromium', firefox='its clicks and touches go through the DevTools protocol',
         webkit='its clicks and touches go through the DevTools protocol')
class MapPageTest(ws.EngineCase):
    """One browser for the class; every test starts with the page's storage empty."""

    def setUp(self):
        super().setUp()
        self.d = self.b.driver
        # Chromium sends touches only to a page that may get them; set before the
        # page lays itself out for them.
        self.d.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 1})
        self.clear_storage()
        self.d.get(self.server.url('index.html'))
        ws.wait_idle(self.d)

    def view_greys(self):
        return self.d.execute_script(
            'const c = document.getElementById("view");'
            'const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;'
            'const out = new Array(c.width * c.height);'
            'for (let i = 0; i < out.length; ++i) out[i] = d[4 * i];'
            'return [c.width, c.height, out];')

    def assert_shows(self, script):
        png, log, _, view = ws.play(PLAY, script)
        self.assertEqual(ws.canvas_bits(self.d), ws.png_bits(png), script)
        width, height, greys = ws.read_png(view)
        self.assertEqual(self.view_greys(), [width, height, list(greys)], script)
        return log

    def point_of(self, x, y):
        """Where the view's pixel (x, y) is shown, in CSS pixels of the viewport:
        its middle, on whichever of the view's pictures is shown, scrolled to."""
        return self.d.execute_script(
            'const c = document.getElementById("view"), f = document.getElementById("view-fine");'
            'const shown = f.hidden ? c : f;'
            'shown.scrollIntoView({block: "center", inline: "center"});'
            'const r = shown.getBoundingClientRect();'
            'return [r.left + (arguments[0] + 0.5) * r.width / c.width,'
            '        r.top + (arguments[1] + 0.5) * r.height / c.height, c.width, c.height];', x, y)

    def click(self, x, y):
        px, py, _, _ = self.point_of(x, y)
        for kind in ('mousePressed', 'mouseReleased'):
            self.d.execute_cdp_cmd('Input.dispatchMouseEvent',
                                   {'type': kind, 'x': px, 'y': py, 'button': 'left', 'clickCount': 1})
        ws.wait_idle(self.d)

    def tap(self, x, y):
        px, py, _, _ = self.point_of(x, y)
        self.d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [{'x': px, 'y': py}]})
        self.d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
        ws.wait_idle(self.d)

    def test_the_controls_turn_the_page_and_choose_what_the_map_shows(self):
        rules = self.d.execute_script('return wavedemoTest.rules ? wavedemoTest.rules() : null')
        turn = self.d.find_element(By.ID, 'turn-view-page')
        self.assertIn('F3', turn.get_attribute('title'))
        self.d.find_element(By.ID, 'toggle-view').click()
        ws.wait_idle(self.d)
        turn.click()
        ws.wait_idle(self.d)
        script = '{F12}{F3}'
        self.assert_shows(script)
        choices = [o.get_attribute('value') for o in Select(self.d.find_element(By.ID, 'map-property')).options]
        self.assertEqual(choices, ['smoothness', 'stopband', 'moments'], rules)
        Select(self.d.find_element(By.ID, 'map-property')).select_by_value('stopband')
        ws.wait_idle(self.d)
        self.assert_shows(script + '{lab map stopband}')
        turn.click()
        ws.wait_idle(self.d)
        self.assert_shows(script + '{lab map stopband}{F3}')

    def test_a_click_and_a_touch_on_the_map_set_the_current_sides_angles(self):
        self.d.find_element(By.ID, 'toggle-view').click()
        ws.wait_idle(self.d)
        self.d.find_element(By.ID, 'turn-view-page').click()
        ws.wait_idle(self.d)
        script = '{F12}{F3}'
        # View pixels: a point of the map, one near the curve, one near the d6 mark.
        for x, y, act, side, expected in [(200, 300, self.click, 'decomposition', 1),
                                          (379, 123, self.tap, 'decomposition', 2),
                                          (336, 279, self.click, 'reconstruction', 3)]:
            if side == 'reconstruction':
                self.d.find_element(By.ID, 'screen').send_keys('t')
                ws.wait_idle(self.d)
                script += 'T'
            _, _, width, height = self.point_of(x, y)
            command, kind = map_command(x, y, width, height)
            act(x, y)
            script += '{lab %s}' % command
            log = self.assert_shows(script)
            self.assertEqual(moments(log, side), expected, (x, y, kind))

        # Beside the map, on its figures: nothing is typed.
        self.click(550, 100)
        self.assert_shows(script)


if __name__ == '__main__':
    SITE, PLAY = sys.argv[1], os.path.abspath(sys.argv[2])
    ws.EngineCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
