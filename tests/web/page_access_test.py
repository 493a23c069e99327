"""The page for keyboard users, screen readers and small screens, through the
real page in the engine WAVEDEMO_ENGINE names.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/page_access_test.py SITE_DIR WAVEDEMO_PLAY AXE_JS [options]

AXE_JS is axe-core's axe.min.js at the version pinned in scripts/test-web.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402

AXE_VERSION = '4.14.1'
TYPICAL_RUN = '{F1}ETCE'
LINK = '#keys=%7BF1%7DETCE'
# Screens as students have them: width, height, device pixels a CSS pixel, touch.
LAPTOP = (1366, 768, 1, False)
PHONE = (390, 844, 3, True)
PHONE_TURNED = (844, 390, 3, True)
TABLET = (820, 1180, 2, True)
TAB_WALK = ("its Tab reaches text fields only (Safari's too, unless the user sets Press Tab to highlight "
            "each item, which WebKitGTK and its driver have no setting for)")
AXE_RUN = ('return axe.run(document).then((r) => r.violations.map((v) =>'
           '  v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")));')


def contrast(a, b):
    """WCAG's contrast ratio of two 'rgb(r, g, b)' colours."""
    def luminance(colour):
        channels = [int(v) / 255 for v in colour[colour.index('(') + 1:colour.index(')')].split(',')[:3]]
        linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


@engines(*ALL)
class PageAccessTest(ws.EngineCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with open(AXE) as f:
            cls.axe = f.read()
        cls.opened = 0

    def setUp(self):
        super().setUp()
        self.on_screen(1, False)
        self.clear_storage()

    def open(self, screen=LAPTOP, hash_=LINK, query=''):
        w, h, ratio, touch = screen
        self.on_screen(ratio, touch)
        PageAccessTest.opened += 1  # a new page each time, not a jump within the last
        self.b.open(self.server.url('index.html?n=%d%s%s' % (self.opened, query, hash_)), w, h)
        ws.wait_idle(self.b)

    def active(self):
        return self.b.focused()

    def typed_keys(self):
        self.b.click('#copy-link')
        return self.b.run('return document.getElementById("link").value').split('#keys=')[1]

    def press(self, *keys):
        self.b.keys(list(keys))

    def shift_tab(self):
        self.b.keys(['Shift+Tab'])

    def test_axe_finds_nothing_on_the_page_at_each_screen(self):
        for screen in (LAPTOP, PHONE, PHONE_TURNED):
            for shown in ('QR code', 'screen', 'view'):
                with self.subTest(screen=screen, shown=shown):
                    self.open(screen)
                    if shown == 'view':
                        self.b.click('#toggle-view')
                        ws.wait_idle(self.b)
                    if shown == 'QR code':
                        self.b.click('#show-qr')
                        ws.wait_for(lambda: self.b.run(
                            'return document.getElementById("qr-code").naturalWidth > 0'), 'the code')
                    self.b.run(self.axe)
                    self.assertEqual(self.b.run('return axe.version'), AXE_VERSION)
                    self.assertEqual(self.b.run_async(AXE_RUN), [])
        # And on the page that ended.
        self.press('Esc')
        ws.wait_for(lambda: self.b.run('return document.body.dataset.state') == 'ended', 'the end')
        self.b.run(self.axe)
        self.assertEqual(self.b.run_async(AXE_RUN), [])

    def test_notes_link_errors_and_start_failures_are_read_out(self):
        self.open(hash_='')
        attribute = 'return document.getElementById(arguments[0]).getAttribute(arguments[1])'
        self.assertEqual((self.b.run(attribute, 'note', 'role'), self.b.run(attribute, 'note', 'aria-live')),
                         ('status', 'polite'))
        # The region is there before the note comes, so that its text is announced.
        self.assertTrue(self.b.run(
            'const n = document.getElementById("note"); return !n.hidden && getComputedStyle(n).display !== "none"'))
        self.press('e')  # refused on the help page
        ws.wait_idle(self.b)
        self.assertIn('note "%s"' % self.b.text('#note'), ws.headless_log(PLAY, 'E'))
        for which in ('script-error', 'failure'):
            self.assertEqual(self.b.run(attribute, which, 'role'), 'alert')
        self.open(hash_='#keys=%7BF1')
        self.assertIn('line 1, column 1', self.b.text('#script-error'))

    @engines('chromium', 'firefox', webkit=TAB_WALK)
    def test_the_focus_ring_stands_out_on_the_screen_and_every_control(self):
        self.open()
        background = self.b.run('return getComputedStyle(document.body).backgroundColor')
        rings = {}
        # Keyboard only: Shift+Tab leaves the screen, Tab walks the controls.
        self.shift_tab()
        for _ in range(8):
            ring = self.b.run(
                'const e = document.activeElement, s = getComputedStyle(e);'
                'return [e.id || e.tagName, s.outlineStyle, s.outlineColor, parseFloat(s.outlineWidth)];')
            rings[ring[0]] = ring[1:]
            self.press('Tab')
        self.press('Esc')
        self.assertEqual(self.active(), 'screen')
        screen = self.b.run('const s = getComputedStyle(document.getElementById("screen"));'
                                       'return [s.outlineStyle, s.outlineColor, parseFloat(s.outlineWidth)];')
        rings['screen'] = screen
        self.assertIn('adapter', rings)
        for which, (style, colour, width) in rings.items():
            with self.subTest(control=which):
                self.assertNotEqual(style, 'none')
                self.assertGreaterEqual(width, 2)
                self.assertGreaterEqual(contrast(colour, background), 3)

    @engines('chromium', 'firefox', webkit=TAB_WALK)
    def test_a_keyboard_user_leaves_the_screen_and_comes_back(self):
        self.open()
        self.shift_tab()
        self.assertEqual(self.active(), 'adapter')
        self.press('Tab')
        self.assertEqual(self.active(), 'save-picture')
        self.press('Esc')
        self.assertEqual(self.active(), 'screen')
        # Neither Shift+Tab nor Esc reached the program; Tab alone still does.
        self.press('t')
        ws.wait_idle(self.b)
        self.assertEqual(self.b.run('return document.body.dataset.state'), 'running')
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, TYPICAL_RUN + 'T'))
        self.assertIn('Shift+Tab', self.b.text('#hint'))

    def test_every_control_hands_the_keys_back_to_the_screen(self):
        self.open()
        b = self.b
        uses = [
            ('picture scale', lambda: b.choose('#picture-scale', b.run(
                'return document.querySelector("#picture-scale").options[1].value'))),
            ('save picture', lambda: b.click('#save-picture')),
            ('copy link', lambda: b.click('#copy-link')),
            ('wavelet view', lambda: b.click('#toggle-view')),
            ('download', lambda: b.click('#files li .download')),
            ('adapter', lambda: b.choose('#adapter', 'cga')),
        ]
        for what, use in uses:
            with self.subTest(control=what):
                use()
                ws.wait_for(lambda: self.active() == 'screen', 'the keys back on the screen after ' + what)

    def test_a_phone_has_finger_sized_keys_and_every_control_in_reach(self):
        for screen in (PHONE, PHONE_TURNED, TABLET):
            with self.subTest(screen=screen):
                self.open(screen)
                small = self.b.run(
                    'return [...document.querySelectorAll("#touch-keys button, #type-field")]'
                    '.map((e) => [e.dataset.key || e.id, e.getBoundingClientRect()])'
                    '.filter(([, r]) => r.width < 44 || r.height < 44).map(([k]) => k);')
                self.assertEqual(small, [])
                # Every control fits the page's width, none cut off by its column.
                cut = self.b.run(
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
    ws.EngineCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
