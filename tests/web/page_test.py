"""The page in a real browser, in the engine WAVEDEMO_ENGINE names (chromium,
firefox or webkit; see browsers.py).

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]

Every picture is compared, at each emulated pixel, with what wavedemo-play draws
for the same keys; the screen as the user sees it is read from a screenshot at
device pixels.
"""
import os
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.actions.action_builder import ActionBuilder  # noqa: E402
from selenium.webdriver.common.actions.pointer_input import PointerInput  # noqa: E402
from selenium.webdriver.common.actions import interaction  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

ADAPTERS = ['vga', 'ega-mono', 'hercules', 'cga']
TYPICAL_RUN = '{F1}ETCE'


def type_script(browser, script):
    """Types a key script on the real keyboard, as a user would: through a seam's
    browser, or a bare selenium driver (tests not yet on the seam)."""
    names = ws.script_names(script)
    if hasattr(browser, 'keys'):
        browser.keys(names)
    else:
        actions = ActionChains(browser)
        for name in names:
            actions.send_keys(browsers.value_of(name))
        actions.perform()


class EngineTest(unittest.TestCase):
    """Skips, saying why, what the running engine cannot run."""

    def setUp(self):
        reason = browsers.why_not(self)
        if reason:
            self.skipTest(reason)


@engines(*ALL)
class PageTest(EngineTest):
    """One browser for the class; every test starts with the page's storage empty."""

    @classmethod
    def setUpClass(cls):
        cls.server = ws.Server(SITE)
        cls.downloads = tempfile.TemporaryDirectory()
        cls.b = browsers.launch(browsers.ENGINE, cls.downloads.name)
        print('the page in %s %s' % (cls.b.engine, cls.b.version), file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.b.quit()
        cls.server.stop()
        cls.downloads.cleanup()

    def setUp(self):
        super().setUp()
        self.b.clear_storage(self.server.url('blank.html'))
        for name in os.listdir(self.downloads.name):
            os.remove(os.path.join(self.downloads.name, name))

    def tearDown(self):
        # Whatever the test did, the page threw nothing its own code did not catch.
        self.assertEqual([line for line in self.b.console() if line.startswith(('uncaught', 'unhandled'))], [])

    def open(self, query='', hash_='', size=(1280, 900)):
        self.b.open(self.server.url('index.html' + query + hash_), *size)
        ws.wait_idle(self.b)

    def typed(self, script):
        type_script(self.b, script)
        ws.wait_idle(self.b)

    def assert_screen(self, script, adapter='vga', files=None):
        self.assertEqual(ws.shown_wrong(self.b, ws.headless_bits(PLAY, script, adapter, files)), '')

    def test_typical_run_on_every_adapter_draws_the_headless_pictures(self):
        for adapter in ADAPTERS:
            with self.subTest(adapter=adapter):
                self.open('?adapter=' + adapter)
                self.assert_screen('', adapter)
                self.typed(TYPICAL_RUN)
                self.assert_screen(TYPICAL_RUN, adapter)
                # Shown in the monitor's 4:3 shape, each pixel crisp.
                w, h, rendering = self.b.run(
                    'const c = document.getElementById("screen"); const r = c.getBoundingClientRect();'
                    'return [r.width, r.height, getComputedStyle(c).imageRendering];')
                self.assertAlmostEqual(w / h, 4 / 3, delta=0.02)
                self.assertEqual(rendering, 'pixelated')
                self.assertEqual(self.b.title(), 'WAVELET TRANSFORM DEMO')

    def test_typical_run_at_two_device_pixels_a_pixel(self):
        # A phone's or a laptop's screen: the page's size in device pixels.
        server = ws.Server(SITE)
        with tempfile.TemporaryDirectory() as downloads:
            b = browsers.launch(browsers.ENGINE, downloads, ratio=2)
            try:
                for adapter in ['vga', 'cga']:
                    with self.subTest(adapter=adapter):
                        b.open(server.url('index.html?adapter=%s#keys=%s' % (adapter, urllib.parse.quote(TYPICAL_RUN))),
                               900, 700)
                        ws.wait_idle(b)
                        self.assertEqual(b.run('return devicePixelRatio'), 2)
                        self.assertEqual(ws.shown_wrong(b, ws.headless_bits(PLAY, TYPICAL_RUN, adapter)), '')
            finally:
                b.quit()
                server.stop()

    def test_f12_and_its_button_show_the_wavelet_view_beside_the_screen(self):
        # Wide enough for both pictures side by side, each whole in the shot.
        self.open('?adapter=ega-mono', size=(1920, 1080))
        self.typed(TYPICAL_RUN)
        self.assertFalse(self.b.shown('#view'))
        self.typed('{F12}')
        self.assertTrue(self.b.shown('#view'))
        self.assertEqual(ws.shown_wrong(self.b, ws.headless_view_bits(PLAY, TYPICAL_RUN, 'ega-mono'), 'view'), '')
        # Beside the screen, or below it where beside they would be shown below their size.
        screen, view = self.b.rect('#screen'), self.b.rect('#view')
        self.assertTrue(screen['x'] + screen['width'] <= view['x'] or
                        screen['y'] + screen['height'] <= view['y'], (screen, view))
        self.assertAlmostEqual(view['width'] / view['height'], 4 / 3, delta=0.02)
        # The view follows every command; the program never got F12, and a copied
        # link shows the view as well.
        self.typed('T')
        self.assertEqual(ws.shown_wrong(self.b, ws.headless_view_bits(PLAY, TYPICAL_RUN + 'T', 'ega-mono'), 'view'), '')
        self.assertEqual(self.copied_keys(), TYPICAL_RUN + 'T{F12}')
        self.b.click('#toggle-view')
        self.assertFalse(self.b.shown('#view'))
        self.assertEqual(self.b.focused(), 'screen')
        # Hidden, the view is not drawn; shown again, it is current at once.
        self.typed('Z')
        self.b.click('#toggle-view')
        self.assertTrue(self.b.shown('#view'))
        self.assertEqual(ws.shown_wrong(self.b, ws.headless_view_bits(PLAY, TYPICAL_RUN + 'TZ', 'ega-mono'), 'view'), '')

    def test_keys_the_browser_would_take_reach_the_program(self):
        self.open()
        # A page taller than the window, which PgDn or space would scroll.
        self.b.run(
            'document.body.appendChild(Object.assign(document.createElement("div"), {style: "height: 5000px"}));'
            'window.keyLog = [];'
            'window.addEventListener("keydown", (e) => keyLog.push([e.key, e.defaultPrevented]));')
        script = '{F1}{PgDn}{PgUp}{Down}{Up}{Backspace}{Tab}{Space}{Left}E{PgDn}{PgUp}'
        self.typed(script)
        log = self.b.run('return keyLog')
        self.assertEqual(len(log), len(ws.script_names(script)))
        self.assertTrue(all(prevented for _, prevented in log), log)
        self.assertEqual(self.b.run('return scrollY'), 0)
        self.assertEqual(self.copied_keys(), script)
        self.assert_screen(script)

    def copied_keys(self):
        self.b.click('#copy-link')
        link = self.b.run('return document.getElementById("link").value')
        return urllib.parse.unquote(urllib.parse.urlsplit(link).fragment.removeprefix('keys='))

    def test_files_written_read_uploaded_and_downloaded(self):
        self.open()
        write = '{F1}A1.2{Enter}EWCOEF.TXT{Enter}'
        self.typed(write)
        self.assertIn('COEF.TXT', ws.listed_files(self.b))
        read_back = write + 'TRCOEF.TXT{Enter}E'
        self.typed('TRCOEF.TXT{Enter}E')
        self.assert_screen(read_back)

        # A reload keeps the file, and its download is what wavedemo-play writes.
        self.open()
        self.assertIn('COEF.TXT', ws.listed_files(self.b))
        self.b.click('#files li[data-name="COEF.TXT"] .download')
        self.assertEqual(self.b.downloaded('COEF.TXT'),
                         ws.headless_files(PLAY, write)['COEF.TXT'])

        # An uploaded file is found whatever the case of its name.
        with tempfile.TemporaryDirectory() as up:
            signal = os.path.join(up, 'ramp.txt')
            with open(signal, 'w') as f:
                f.write('8\n' + ''.join('%20.14e\n' % (i / 8) for i in range(8)))
            self.b.upload('#upload', [signal])
            ws.wait_for(lambda: 'ramp.txt' in ws.listed_files(self.b), 'the upload in the list')
            self.assertEqual(self.b.focused(), 'screen')
            self.typed('{F1}IRAMP.TXT{Enter}E')
            with open(signal, 'rb') as f:
                ramp = {'ramp.txt': f.read()}
            self.assert_screen('{F1}IRAMP.TXT{Enter}E', files=ramp)

            # A bad file is refused with the message and changes nothing.
            bad = os.path.join(up, 'BAD.TXT')
            with open(bad, 'w') as f:
                f.write('8\n1\n2\nthree\n')
            self.b.upload('#upload', [bad])
            ws.wait_for(lambda: 'BAD.TXT' in ws.listed_files(self.b), 'the bad upload in the list')
            before = ws.canvas_bits(self.b)
            type_script(self.b, 'IBAD.TXT{Enter}')
            message = ws.wait_for(lambda: (lambda bits: bits if bits != before else None)(ws.canvas_bits(self.b)),
                                  'the message on the screen')
            ws.wait_idle(self.b)
            self.assertEqual(ws.canvas_bits(self.b), before)
            self.assertNotEqual(message, before)
            self.assertIn('CANNOT READ THIS FILE',
                          ws.headless_log(PLAY, '{F1}IRAMP.TXT{Enter}EIBAD.TXT{Enter}',
                                          dict(ramp, **{'BAD.TXT': b'8\n1\n2\nthree\n'})))

        # Delete takes a file out of the list and out of the storage.
        self.b.click('#files li[data-name="BAD.TXT"] .delete')
        ws.wait_for(lambda: 'BAD.TXT' not in ws.listed_files(self.b), 'BAD.TXT gone from the list')
        self.open()
        self.assertNotIn('BAD.TXT', ws.listed_files(self.b))
        self.assertEqual(ws.listed_files(self.b)[:4], ['COEF.TXT', 'chirp.txt', 'impulse.txt', 'noisy.txt'])

    def test_recordings_arrays_and_columns_are_converted_on_the_way_in(self):
        self.open()
        with tempfile.TemporaryDirectory() as up:
            # A 16-bit WAV of 8 samples, and a semicolon CSV whose second column holds them.
            samples = [0, 1000, -2000, 3000, -4000, 5000, -6000, 7000]
            recording = os.path.join(up, 'word.wav')
            with wave.open(recording, 'wb') as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(8000)
                w.writeframes(struct.pack('<8h', *samples))
            sheet = os.path.join(up, 'sheet.csv')
            with open(sheet, 'w') as f:
                f.write('t;v\n' + ''.join('%d;%s\n' % (i, str(v / 1000).replace('.', ',')) for i, v in enumerate(samples)))
            self.b.upload('#upload', [recording])
            ws.wait_for(lambda: 'word.txt' in ws.listed_files(self.b), 'the converted recording in the list')
            self.b.fill('#upload-column', '2')
            self.b.upload('#upload', [sheet])
            ws.wait_for(lambda: 'sheet.txt' in ws.listed_files(self.b), 'the converted sheet in the list')
            # The files are what wavedemo-import writes, and I reads them.
            converted = {}
            for source, name, column in [(recording, 'word.txt', []), (sheet, 'sheet.txt', ['--column', '2'])]:
                out = os.path.join(up, name)
                subprocess.run([os.path.join(os.path.dirname(PLAY), 'wavedemo-import'), source, *column, '-o', out],
                               check=True)
                with open(out, 'rb') as f:
                    converted[name] = f.read()
                self.b.click('#files li[data-name="%s"] .download' % name)
                self.assertEqual(self.b.downloaded(name), converted[name])
            self.b.click('#screen')
            self.typed('{F1}L1{Enter}IWORD.TXT{Enter}E')
            self.assert_screen('{F1}L1{Enter}IWORD.TXT{Enter}E', files=converted)

            # A file the importer refuses is not stored; the line under the screen says why.
            long_sheet = os.path.join(up, 'long.csv')
            with open(long_sheet, 'w') as f:
                f.write(''.join('%d\n' % i for i in range(400)))
            self.b.fill('#upload-column', '1')
            self.b.upload('#upload', [long_sheet])
            ws.wait_for(lambda: self.b.shown('#note') and 'LONG.CSV' in self.b.text('#note'),
                        'the refusal under the screen')
            self.assertIn('THE INPUT HAS 400 VALUES', self.b.text('#note'))
            self.assertNotIn('long.txt', ws.listed_files(self.b))

    def test_a_write_the_storage_refuses_keeps_the_old_file(self):
        self.open()
        first = '{F1}EWCOEF.TXT{Enter}'
        self.typed(first)
        # The browser's storage now refuses everything, as with a full quota.
        self.b.run(
            'IDBObjectStore.prototype.put = function () {'
            '  throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };')
        self.typed('A1{Enter}E')
        before = ws.canvas_bits(self.b)
        type_script(self.b, 'WCOEF.TXT{Enter}')
        message = ws.wait_for(lambda: (lambda bits: bits if bits != before else None)(ws.canvas_bits(self.b)),
                              'the message on the screen')
        ws.wait_idle(self.b)
        self.typed('WNEW.TXT{Enter}')
        # As a write the disk refuses: the message, and the old name stays on the panel.
        refused = first + 'A1{Enter}EW/DEV/FULL{Enter}W/DEV/FULL{Enter}'
        self.assertIn('CANNOT WRITE THIS FILE', ws.headless_log(PLAY, refused))
        self.assert_screen(refused)
        self.assertNotEqual(message, ws.canvas_bits(self.b))
        self.open()
        self.assertNotIn('NEW.TXT', ws.listed_files(self.b))
        self.b.click('#files li[data-name="COEF.TXT"] .download')
        self.assertEqual(self.b.downloaded('COEF.TXT'),
                         ws.headless_files(PLAY, first)['COEF.TXT'])

    def test_pictures_are_saved_with_numbered_names(self):
        self.open('?adapter=cga')
        self.typed(TYPICAL_RUN)
        for name in ['WAVE0001.PNG', 'WAVE0002.PNG']:
            self.b.click('#save-picture')
            width, height, grey = ws.read_png(self.b.downloaded(name))
            self.assertEqual((width, height), (640, 200))
            self.assertEqual('%dx%d:%s' % (width, height, ws.bits_of_grey(grey)), ws.canvas_bits(self.b))
        self.assertEqual(self.b.focused(), 'screen')
        # Bigger pictures for slides: the 1x picture with each pixel a block.
        one = ws.bits_of_grey(grey)
        for scale, name in [(2, 'WAVE0003.PNG'), (4, 'WAVE0004.PNG')]:
            self.b.choose('#picture-scale', str(scale))
            self.b.click('#save-picture')
            width, height, grey = ws.read_png(self.b.downloaded(name))
            self.assertEqual((width, height), (640 * scale, 200 * scale))
            scaled = ''.join(one[(y // scale) * 640 + x // scale] for y in range(height) for x in range(width))
            self.assertEqual(ws.bits_of_grey(grey), scaled, '%dx picture' % scale)

    def test_the_select_controls_read_as_enabled(self):
        # As the buttons beside them do: light text on the control's own dark
        # ground. WebKit once drew them in its light style under the page's light
        # text, which reads as disabled.
        self.open()
        shot = ws.screenshot_rgb(self.b.screenshot())
        for control in ['#adapter', '#picture-scale', '#save-picture']:
            with self.subTest(control):
                self.assertFalse(self.b.run('return document.querySelector(arguments[0]).disabled', control))
                ground, text = ws.ground_and_text(shot, self.b.rect(control))
                self.assertLess(max(ground), 0x60, 'a dark ground')
                self.assertGreaterEqual(ws.contrast(ground, text), 7, 'text as clear as the buttons\' ')

    def test_esc_ends_and_the_page_starts_again(self):
        self.open()
        type_script(self.b, '{F1}E{Esc}')
        ws.wait_for(lambda: self.b.run('return document.body.dataset.state') == 'ended', 'the end')
        self.assertTrue(self.b.shown('#ended'))
        self.assertFalse(self.b.shown('#screen'))
        self.b.click('#restart')
        ws.wait_idle(self.b)
        self.assert_screen('')
        # Another adapter starts again too, with the files kept; the note of a
        # refused key goes while the new start loads.
        self.typed('{F1}EWKEPT.TXT{Enter}Q')
        self.assertNotEqual(self.b.text('#note'), '')
        self.b.choose('#adapter', 'hercules')
        ws.wait_idle(self.b)
        self.assertEqual(self.b.text('#note'), '')
        self.assertTrue(self.b.url().endswith('?adapter=hercules'))
        self.assertEqual(self.b.focused(), 'screen')
        self.assert_screen('', 'hercules')
        self.assertIn('KEPT.TXT', ws.listed_files(self.b))

    def test_links_type_their_keys(self):
        hash_ = '#keys=' + urllib.parse.quote(TYPICAL_RUN)
        self.open('?adapter=ega-mono', hash_)
        self.assert_screen(TYPICAL_RUN, 'ega-mono')
        # A copied link reproduces the screen.
        self.open('?adapter=cga')
        script = '{F1}L2{Enter}ETCEP1{Enter}E{PgDn}'
        self.typed(script)
        self.b.click('#copy-link')
        link = self.b.run('return document.getElementById("link").value')
        self.assertTrue(link.startswith(self.server.url('index.html?adapter=cga#keys=')), link)
        self.b.open('about:blank')
        self.b.open(link)
        ws.wait_idle(self.b)
        self.assert_screen(script, 'cga')
        # A script with an error says where and types nothing.
        self.open('', '#keys=' + urllib.parse.quote('{F1}E\nT{Bogus}C'))
        self.assertTrue(self.b.shown('#script-error'))
        self.assertIn('line 2, column 2', self.b.text('#script-error'))
        self.assert_screen('')

    def test_an_idle_page_does_no_work(self):
        # In a browser of its own: what the class's earlier pages left to collect
        # is not this page's work.
        server = ws.Server(SITE)
        with tempfile.TemporaryDirectory() as downloads:
            b = browsers.launch(browsers.ENGINE, downloads)
            try:
                b.open(server.url('index.html'))
                ws.wait_idle(b)
                type_script(b, TYPICAL_RUN)
                ws.wait_idle(b)
                renderers = b.pids()
                self.assertTrue(renderers)
                # Past the 2 s the sound is kept after the last key, and the work a
                # browser does once after a load (WebKit's is a few per cent for seconds).
                time.sleep(5)
                start = ws.thread_cpu_seconds(renderers)
                time.sleep(10)
                end = ws.thread_cpu_seconds(renderers)
                used = {key: end[key] - start.get(key, 0) for key in end if end[key] > start.get(key, 0)}
                busiest = sorted(used.items(), key=lambda item: -item[1])[:5]
                # Well under 5 %: a polling loop, or an audio context left running, is above.
                self.assertLess(sum(used.values()) / 10, 0.02, 'renderer CPU share while idle; busiest threads: %s' % busiest)
                self.assertTrue(ws.is_idle(b))
            finally:
                b.quit()
                server.stop()

    def test_a_refused_key_beeps_at_500_hz_and_says_why_under_the_screen(self):
        self.open()
        self.assertEqual(self.b.run('return wavedemoTest.oscillators'), [])
        self.typed('E')  # refused on the help page: one beep; the key also starts the audio
        self.assertEqual(self.b.run('return wavedemoTest.oscillators'), [500])
        self.assertTrue(self.b.shown('#note'))
        self.assertIn('note "%s"' % self.b.text('#note'), ws.headless_log(PLAY, 'E'))
        self.assert_screen('E')
        self.typed('Q')  # no command: two beeps
        self.assertEqual(self.b.run('return wavedemoTest.oscillators'), [500, 500, 500])


@engines('chromium', firefox='no touch emulation', webkit='no touch emulation')
class TouchTest(EngineTest):
    """A phone: touch and no keyboard."""

    def test_the_typical_run_by_tapping_the_page_keys(self):
        server = ws.Server(SITE)
        b = browsers.Chromium(mobile=True)
        d = b.driver
        try:
            b.open(server.url('index.html'))
            ws.wait_idle(b)
            self.assertTrue(b.shown('#touch'))
            for name in ws.script_names(TYPICAL_RUN):
                tap(d, d.find_element(By.CSS_SELECTOR, f'#touch-keys button[data-key="{name}"]'))
                ws.wait_idle(b)
            self.assertEqual(ws.shown_wrong(b, ws.headless_bits(PLAY, TYPICAL_RUN, 'vga', None)), '')
            # A value typed into the field arrives as keys.
            field = d.find_element(By.ID, 'type-field')
            tap(d, d.find_element(By.CSS_SELECTOR, '#touch-keys button[data-key="A"]'))
            field.send_keys('1.2')
            field.send_keys(Keys.ENTER)
            ws.wait_idle(b)
            self.assertEqual(ws.shown_wrong(b, ws.headless_bits(PLAY, TYPICAL_RUN + 'A1.2{Enter}', 'vga', None)), '')
            self.assertEqual(b.focused(), 'screen')
            # The picture keeps its 4:3 shape above the keys, upright and turned.
            for width, height in [(412, 915), (915, 412)]:
                b.cdp('Emulation.setDeviceMetricsOverride',
                      {'width': width, 'height': height, 'deviceScaleFactor': 2.625, 'mobile': True})
                time.sleep(0.3)
                screen, keys = b.run(
                    'const r = (id) => document.getElementById(id).getBoundingClientRect();'
                    'return [r("screen").toJSON(), r("touch-keys").toJSON()];')
                self.assertAlmostEqual(screen['width'] / screen['height'], 4 / 3, delta=0.02)
                self.assertLessEqual(screen['bottom'], keys['top'] + 0.5)
                self.assertGreater(screen['width'], width / 3)
        finally:
            b.quit()
            server.stop()


def tap(driver, element):
    actions = ActionBuilder(driver, mouse=PointerInput(interaction.POINTER_TOUCH, 'finger'))
    actions.pointer_action.move_to(element).pointer_down().pointer_up()
    actions.perform()


@engines(*ALL)
class StartFailureTest(EngineTest):
    # What the browser lacks, taken away before the page's scripts run.
    CASES = [
        ('no WebAssembly', 'delete globalThis.WebAssembly;', 'does not run WebAssembly'),
        ('storage refused',
         'Object.defineProperty(window, "indexedDB", {get() {'
         '  throw new DOMException("The user denied permission to access the database.", "SecurityError"); }});',
         'refuses the page its storage'),
        ('module missing',
         'const fetched = window.fetch; window.fetch = (address, options) => String(address).endsWith(".wasm")'
         '  ? Promise.resolve(new Response("", {status: 404})) : fetched(address, options);',
         'cannot start: wavedemo.wasm is missing on the server'),
    ]

    def test_a_start_that_fails_says_why_in_one_line(self):
        server = ws.Server(SITE)
        with tempfile.TemporaryDirectory() as downloads:
            b = browsers.launch(browsers.ENGINE, downloads)
            try:
                for what, taken, line in self.CASES:
                    with self.subTest(what):
                        server.preload = [taken]
                        b.open(server.url('index.html'))
                        ws.wait_for(lambda: b.run('return document.body.dataset.state') == 'failed',
                                    'the failure line')
                        self.assertTrue(b.shown('#failure'))
                        self.assertIn(line, b.text('#failure'))
                        self.assertFalse(b.shown('#screen'))
            finally:
                b.quit()
                server.stop()


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
