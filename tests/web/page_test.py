"""The page in a real browser: headless Chromium driven through chromedriver.

    /usr/bin/python3 tests/web/page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]

Every picture is compared, at each emulated pixel, with what wavedemo-play draws
for the same keys.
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
import web_support as ws  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.actions.action_builder import ActionBuilder  # noqa: E402
from selenium.webdriver.common.actions.pointer_input import PointerInput  # noqa: E402
from selenium.webdriver.common.actions import interaction  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

ADAPTERS = ['vga', 'ega-mono', 'hercules', 'cga']
TYPICAL_RUN = '{F1}ETCE'
# Selenium's keys for the names of a key script.
SELENIUM_KEYS = {'F1': Keys.F1, 'Esc': Keys.ESCAPE, 'Enter': Keys.ENTER, 'PgUp': Keys.PAGE_UP,
                 'PgDn': Keys.PAGE_DOWN, 'Up': Keys.ARROW_UP, 'Down': Keys.ARROW_DOWN,
                 'Left': Keys.ARROW_LEFT, 'Backspace': Keys.BACKSPACE, 'Tab': Keys.TAB,
                 'Space': Keys.SPACE, 'F12': Keys.F12}


def type_script(driver, script):
    """Types a key script on the real keyboard, as a user would."""
    actions = ActionChains(driver)
    for name in ws.script_names(script):
        actions.send_keys(SELENIUM_KEYS[name] if len(name) > 1 else name)
    actions.perform()


class PageTest(unittest.TestCase):
    """One browser for the class; every test starts with the page's storage empty."""

    @classmethod
    def setUpClass(cls):
        cls.server = ws.Server(SITE)
        cls.downloads = tempfile.TemporaryDirectory()
        cls.browser = ws.Browser(downloads=cls.downloads.name)
        cls.d = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()
        cls.downloads.cleanup()

    def setUp(self):
        self.d.get(self.server.url('examples/index.json'))  # the origin, without the program
        self.d.execute_cdp_cmd('Storage.clearDataForOrigin',
                               {'origin': self.server.origin, 'storageTypes': 'all'})
        for name in os.listdir(self.downloads.name):
            os.remove(os.path.join(self.downloads.name, name))

    def open(self, query='', hash_=''):
        self.d.get(self.server.url('index.html' + query + hash_))
        ws.wait_idle(self.d)

    def typed(self, script):
        type_script(self.d, script)
        ws.wait_idle(self.d)

    def assert_screen(self, script, adapter='vga', files=None):
        self.assertEqual(ws.canvas_bits(self.d), ws.headless_bits(PLAY, script, adapter, files))

    def test_typical_run_on_every_adapter_draws_the_headless_pictures(self):
        for adapter in ADAPTERS:
            with self.subTest(adapter=adapter):
                self.open('?adapter=' + adapter)
                self.assert_screen('', adapter)
                self.typed(TYPICAL_RUN)
                self.assert_screen(TYPICAL_RUN, adapter)
                # Shown in the monitor's 4:3 shape, each pixel crisp.
                w, h, rendering = self.d.execute_script(
                    'const c = document.getElementById("screen"); const r = c.getBoundingClientRect();'
                    'return [r.width, r.height, getComputedStyle(c).imageRendering];')
                self.assertAlmostEqual(w / h, 4 / 3, delta=0.02)
                self.assertEqual(rendering, 'pixelated')
                self.assertEqual(self.d.title, 'WAVELET TRANSFORM DEMO')

    def test_f12_and_its_button_show_the_wavelet_view_beside_the_screen(self):
        self.open('?adapter=ega-mono')
        self.typed(TYPICAL_RUN)
        view = self.d.find_element(By.ID, 'view')
        self.assertFalse(view.is_displayed())
        self.typed('{F12}')
        self.assertTrue(view.is_displayed())
        self.assertEqual(ws.canvas_bits(self.d, 'view'), ws.headless_view_bits(PLAY, TYPICAL_RUN, 'ega-mono'))
        screen = self.d.find_element(By.ID, 'screen').rect
        self.assertLessEqual(screen['x'] + screen['width'], view.rect['x'])
        self.assertAlmostEqual(view.rect['width'] / view.rect['height'], 4 / 3, delta=0.02)
        # The view follows every command; the program never got F12, and a copied
        # link shows the view as well.
        self.typed('T')
        self.assertEqual(ws.canvas_bits(self.d, 'view'), ws.headless_view_bits(PLAY, TYPICAL_RUN + 'T', 'ega-mono'))
        self.assertEqual(self.copied_keys(), TYPICAL_RUN + 'T{F12}')
        self.d.find_element(By.ID, 'toggle-view').click()
        self.assertFalse(view.is_displayed())
        self.assertEqual(self.d.switch_to.active_element.get_attribute('id'), 'screen')
        # Hidden, the view is not drawn; shown again, it is current at once.
        self.typed('Z')
        self.d.find_element(By.ID, 'toggle-view').click()
        self.assertTrue(view.is_displayed())
        self.assertEqual(ws.canvas_bits(self.d, 'view'), ws.headless_view_bits(PLAY, TYPICAL_RUN + 'TZ', 'ega-mono'))

    def test_keys_the_browser_would_take_reach_the_program(self):
        self.open()
        # A page taller than the window, which PgDn or space would scroll.
        self.d.execute_script(
            'document.body.appendChild(Object.assign(document.createElement("div"), {style: "height: 5000px"}));'
            'window.keyLog = [];'
            'window.addEventListener("keydown", (e) => keyLog.push([e.key, e.defaultPrevented]));')
        script = '{F1}{PgDn}{PgUp}{Down}{Up}{Backspace}{Tab}{Space}{Left}E{PgDn}{PgUp}'
        self.typed(script)
        log = self.d.execute_script('return keyLog')
        self.assertEqual(len(log), len(ws.script_names(script)))
        self.assertTrue(all(prevented for _, prevented in log), log)
        self.assertEqual(self.d.execute_script('return scrollY'), 0)
        self.assertEqual(self.copied_keys(), script)
        self.assert_screen(script)

    def copied_keys(self):
        self.d.find_element(By.ID, 'copy-link').click()
        link = self.d.find_element(By.ID, 'link').get_attribute('value')
        return urllib.parse.unquote(urllib.parse.urlsplit(link).fragment.removeprefix('keys='))

    def test_files_written_read_uploaded_and_downloaded(self):
        self.open()
        write = '{F1}A1.2{Enter}EWCOEF.TXT{Enter}'
        self.typed(write)
        self.assertIn('COEF.TXT', ws.listed_files(self.d))
        read_back = write + 'TRCOEF.TXT{Enter}E'
        self.typed('TRCOEF.TXT{Enter}E')
        self.assert_screen(read_back)

        # A reload keeps the file, and its download is what wavedemo-play writes.
        self.open()
        self.assertIn('COEF.TXT', ws.listed_files(self.d))
        self.d.find_element(By.CSS_SELECTOR, '#files li[data-name="COEF.TXT"] .download').click()
        self.assertEqual(ws.downloaded(self.downloads.name, 'COEF.TXT'),
                         ws.headless_files(PLAY, write)['COEF.TXT'])

        # An uploaded file is found whatever the case of its name.
        with tempfile.TemporaryDirectory() as up:
            signal = os.path.join(up, 'ramp.txt')
            with open(signal, 'w') as f:
                f.write('8\n' + ''.join('%20.14e\n' % (i / 8) for i in range(8)))
            self.d.find_element(By.ID, 'upload').send_keys(signal)
            ws.wait_for(lambda: 'ramp.txt' in ws.listed_files(self.d), 'the upload in the list')
            self.assertEqual(self.d.switch_to.active_element.get_attribute('id'), 'screen')
            self.typed('{F1}IRAMP.TXT{Enter}E')
            with open(signal, 'rb') as f:
                ramp = {'ramp.txt': f.read()}
            self.assert_screen('{F1}IRAMP.TXT{Enter}E', files=ramp)

            # A bad file is refused with the message and changes nothing.
            bad = os.path.join(up, 'BAD.TXT')
            with open(bad, 'w') as f:
                f.write('8\n1\n2\nthree\n')
            self.d.find_element(By.ID, 'upload').send_keys(bad)
            ws.wait_for(lambda: 'BAD.TXT' in ws.listed_files(self.d), 'the bad upload in the list')
            before = ws.canvas_bits(self.d)
            type_script(self.d, 'IBAD.TXT{Enter}')
            message = ws.wait_for(lambda: (lambda bits: bits if bits != before else None)(ws.canvas_bits(self.d)),
                                  'the message on the screen')
            ws.wait_idle(self.d)
            self.assertEqual(ws.canvas_bits(self.d), before)
            self.assertNotEqual(message, before)
            self.assertIn('CANNOT READ THIS FILE',
                          ws.headless_log(PLAY, '{F1}IRAMP.TXT{Enter}EIBAD.TXT{Enter}',
                                          dict(ramp, **{'BAD.TXT': b'8\n1\n2\nthree\n'})))

        # Delete takes a file out of the list and out of the storage.
        self.d.find_element(By.CSS_SELECTOR, '#files li[data-name="BAD.TXT"] .delete').click()
        ws.wait_for(lambda: 'BAD.TXT' not in ws.listed_files(self.d), 'BAD.TXT gone from the list')
        self.open()
        self.assertNotIn('BAD.TXT', ws.listed_files(self.d))
        self.assertEqual(ws.listed_files(self.d)[:4], ['COEF.TXT', 'chirp.txt', 'impulse.txt', 'noisy.txt'])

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
            self.d.find_element(By.ID, 'upload').send_keys(recording)
            ws.wait_for(lambda: 'word.txt' in ws.listed_files(self.d), 'the converted recording in the list')
            self.d.find_element(By.ID, 'upload-column').clear()
            self.d.find_element(By.ID, 'upload-column').send_keys('2')
            self.d.find_element(By.ID, 'upload').send_keys(sheet)
            ws.wait_for(lambda: 'sheet.txt' in ws.listed_files(self.d), 'the converted sheet in the list')
            # The files are what wavedemo-import writes, and I reads them.
            converted = {}
            for source, name, column in [(recording, 'word.txt', []), (sheet, 'sheet.txt', ['--column', '2'])]:
                out = os.path.join(up, name)
                subprocess.run([os.path.join(os.path.dirname(PLAY), 'wavedemo-import'), source, *column, '-o', out],
                               check=True)
                with open(out, 'rb') as f:
                    converted[name] = f.read()
                self.d.find_element(By.CSS_SELECTOR, '#files li[data-name="%s"] .download' % name).click()
                self.assertEqual(ws.downloaded(self.downloads.name, name), converted[name])
            self.d.find_element(By.ID, 'screen').click()
            self.typed('{F1}L1{Enter}IWORD.TXT{Enter}E')
            self.assert_screen('{F1}L1{Enter}IWORD.TXT{Enter}E', files=converted)

            # A file the importer refuses is not stored; the line under the screen says why.
            long_sheet = os.path.join(up, 'long.csv')
            with open(long_sheet, 'w') as f:
                f.write(''.join('%d\n' % i for i in range(400)))
            self.d.find_element(By.ID, 'upload-column').clear()
            self.d.find_element(By.ID, 'upload-column').send_keys('1')
            self.d.find_element(By.ID, 'upload').send_keys(long_sheet)
            note = self.d.find_element(By.ID, 'note')
            ws.wait_for(lambda: note.is_displayed() and 'LONG.CSV' in note.text, 'the refusal under the screen')
            self.assertIn('THE INPUT HAS 400 VALUES', note.text)
            self.assertNotIn('long.txt', ws.listed_files(self.d))

    def test_a_write_the_storage_refuses_keeps_the_old_file(self):
        self.open()
        first = '{F1}EWCOEF.TXT{Enter}'
        self.typed(first)
        # The browser's storage now refuses everything, as with a full quota.
        self.d.execute_script(
            'IDBObjectStore.prototype.put = function () {'
            '  throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };')
        self.typed('A1{Enter}E')
        before = ws.canvas_bits(self.d)
        type_script(self.d, 'WCOEF.TXT{Enter}')
        message = ws.wait_for(lambda: (lambda bits: bits if bits != before else None)(ws.canvas_bits(self.d)),
                              'the message on the screen')
        ws.wait_idle(self.d)
        self.typed('WNEW.TXT{Enter}')
        # As a write the disk refuses: the message, and the old name stays on the panel.
        refused = first + 'A1{Enter}EW/DEV/FULL{Enter}W/DEV/FULL{Enter}'
        self.assertIn('CANNOT WRITE THIS FILE', ws.headless_log(PLAY, refused))
        self.assert_screen(refused)
        self.assertNotEqual(message, ws.canvas_bits(self.d))
        self.open()
        self.assertNotIn('NEW.TXT', ws.listed_files(self.d))
        self.d.find_element(By.CSS_SELECTOR, '#files li[data-name="COEF.TXT"] .download').click()
        self.assertEqual(ws.downloaded(self.downloads.name, 'COEF.TXT'),
                         ws.headless_files(PLAY, first)['COEF.TXT'])

    def test_pictures_are_saved_with_numbered_names(self):
        self.open('?adapter=cga')
        self.typed(TYPICAL_RUN)
        for name in ['WAVE0001.PNG', 'WAVE0002.PNG']:
            self.d.find_element(By.ID, 'save-picture').click()
            width, height, grey = ws.read_png(ws.downloaded(self.downloads.name, name))
            self.assertEqual((width, height), (640, 200))
            self.assertEqual('%dx%d:%s' % (width, height, ws.bits_of_grey(grey)), ws.canvas_bits(self.d))
        self.assertEqual(self.d.switch_to.active_element.get_attribute('id'), 'screen')
        # Bigger pictures for slides: the 1x picture with each pixel a block.
        one = ws.bits_of_grey(grey)
        for scale, name in [(2, 'WAVE0003.PNG'), (4, 'WAVE0004.PNG')]:
            Select(self.d.find_element(By.ID, 'picture-scale')).select_by_value(str(scale))
            self.d.find_element(By.ID, 'save-picture').click()
            width, height, grey = ws.read_png(ws.downloaded(self.downloads.name, name))
            self.assertEqual((width, height), (640 * scale, 200 * scale))
            scaled = ''.join(one[(y // scale) * 640 + x // scale] for y in range(height) for x in range(width))
            self.assertEqual(ws.bits_of_grey(grey), scaled, '%dx picture' % scale)

    def test_esc_ends_and_the_page_starts_again(self):
        self.open()
        type_script(self.d, '{F1}E{Esc}')
        ws.wait_for(lambda: self.d.execute_script('return document.body.dataset.state') == 'ended', 'the end')
        self.assertTrue(self.d.find_element(By.ID, 'ended').is_displayed())
        self.assertFalse(self.d.find_element(By.ID, 'screen').is_displayed())
        self.d.find_element(By.ID, 'restart').click()
        ws.wait_idle(self.d)
        self.assert_screen('')
        # Another adapter starts again too, with the files kept.
        self.typed('{F1}EWKEPT.TXT{Enter}')
        Select(self.d.find_element(By.ID, 'adapter')).select_by_value('hercules')
        ws.wait_idle(self.d)
        self.assertTrue(self.d.current_url.endswith('?adapter=hercules'))
        self.assertEqual(self.d.switch_to.active_element.get_attribute('id'), 'screen')
        self.assert_screen('', 'hercules')
        self.assertIn('KEPT.TXT', ws.listed_files(self.d))

    def test_links_type_their_keys(self):
        hash_ = '#keys=' + urllib.parse.quote(TYPICAL_RUN)
        self.open('?adapter=ega-mono', hash_)
        self.assert_screen(TYPICAL_RUN, 'ega-mono')
        # A copied link reproduces the screen.
        self.open('?adapter=cga')
        script = '{F1}L2{Enter}ETCEP1{Enter}E{PgDn}'
        self.typed(script)
        self.d.find_element(By.ID, 'copy-link').click()
        link = self.d.find_element(By.ID, 'link').get_attribute('value')
        self.assertTrue(link.startswith(self.server.url('index.html?adapter=cga#keys=')), link)
        self.d.get('about:blank')
        self.d.get(link)
        ws.wait_idle(self.d)
        self.assert_screen(script, 'cga')
        # A script with an error says where and types nothing.
        self.open('', '#keys=' + urllib.parse.quote('{F1}E\nT{Bogus}C'))
        error = self.d.find_element(By.ID, 'script-error')
        self.assertTrue(error.is_displayed())
        self.assertIn('line 2, column 2', error.text)
        self.assert_screen('')

    def test_an_idle_page_does_no_work(self):
        self.open()
        self.typed(TYPICAL_RUN)
        renderers = self.browser.renderer_pids()
        self.assertTrue(renderers)
        start = ws.cpu_seconds(renderers)
        time.sleep(10)
        used = (ws.cpu_seconds(renderers) - start) / 10
        # Well under 5 %: a polling loop, or an audio context left running, is above.
        self.assertLess(used, 0.02, 'renderer CPU share while idle')
        self.assertTrue(ws.is_idle(self.d))

    def test_a_refused_key_beeps_at_500_hz_and_says_why_under_the_screen(self):
        self.open()
        self.assertEqual(self.d.execute_script('return wavedemoTest.oscillators'), [])
        self.typed('E')  # refused on the help page: one beep; the key also starts the audio
        self.assertEqual(self.d.execute_script('return wavedemoTest.oscillators'), [500])
        note = self.d.find_element(By.ID, 'note')
        self.assertTrue(note.is_displayed())
        self.assertIn('note "%s"' % note.text, ws.headless_log(PLAY, 'E'))
        self.assert_screen('E')
        self.typed('Q')  # no command: two beeps
        self.assertEqual(self.d.execute_script('return wavedemoTest.oscillators'), [500, 500, 500])


class TouchTest(unittest.TestCase):
    """A phone: touch and no keyboard."""

    def test_the_typical_run_by_tapping_the_page_keys(self):
        server = ws.Server(SITE)
        browser = ws.Browser(mobile=True)
        d = browser.driver
        try:
            d.get(server.url('index.html'))
            ws.wait_idle(d)
            self.assertTrue(d.find_element(By.ID, 'touch').is_displayed())
            for name in ws.script_names(TYPICAL_RUN):
                tap(d, d.find_element(By.CSS_SELECTOR, f'#touch-keys button[data-key="{name}"]'))
                ws.wait_idle(d)
            self.assertEqual(ws.canvas_bits(d), ws.headless_bits(PLAY, TYPICAL_RUN, 'vga', None))
            # A value typed into the field arrives as keys.
            field = d.find_element(By.ID, 'type-field')
            tap(d, d.find_element(By.CSS_SELECTOR, '#touch-keys button[data-key="A"]'))
            field.send_keys('1.2')
            field.send_keys(Keys.ENTER)
            ws.wait_idle(d)
            self.assertEqual(ws.canvas_bits(d), ws.headless_bits(PLAY, TYPICAL_RUN + 'A1.2{Enter}', 'vga', None))
            self.assertEqual(d.switch_to.active_element.get_attribute('id'), 'screen')
            # The picture keeps its 4:3 shape above the keys, upright and turned.
            for width, height in [(412, 915), (915, 412)]:
                d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                  {'width': width, 'height': height, 'deviceScaleFactor': 2.625, 'mobile': True})
                time.sleep(0.3)
                screen, keys = d.execute_script(
                    'const r = (id) => document.getElementById(id).getBoundingClientRect();'
                    'return [r("screen").toJSON(), r("touch-keys").toJSON()];')
                self.assertAlmostEqual(screen['width'] / screen['height'], 4 / 3, delta=0.02)
                self.assertLessEqual(screen['bottom'], keys['top'] + 0.5)
                self.assertGreater(screen['width'], width / 3)
        finally:
            browser.quit()
            server.stop()


def tap(driver, element):
    actions = ActionBuilder(driver, mouse=PointerInput(interaction.POINTER_TOUCH, 'finger'))
    actions.pointer_action.move_to(element).pointer_down().pointer_up()
    actions.perform()


class StartFailureTest(unittest.TestCase):
    # What the browser lacks, taken away before the page's scripts run.
    CASES = [
        ('no WebAssembly', 'delete globalThis.WebAssembly;', 'does not run WebAssembly'),
        ('storage refused',
         'Object.defineProperty(window, "indexedDB", {get() {'
         '  throw new DOMException("The user denied permission to access the database.", "SecurityError"); }});',
         'refuses the page its storage'),
    ]

    def test_a_start_that_fails_says_why_in_one_line(self):
        server = ws.Server(SITE)
        browser = ws.Browser()
        d = browser.driver
        try:
            for what, taken, line in self.CASES:
                with self.subTest(what):
                    script = d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': taken})
                    d.get(server.url('index.html'))
                    ws.wait_for(lambda: d.execute_script('return document.body.dataset.state') == 'failed',
                                'the failure line')
                    failure = d.find_element(By.ID, 'failure')
                    self.assertTrue(failure.is_displayed())
                    self.assertIn(line, failure.text)
                    self.assertFalse(d.find_element(By.ID, 'screen').is_displayed())
                    d.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', {'identifier': script['identifier']})
        finally:
            browser.quit()
            server.stop()


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
