"""The screen in words, as a screen reader reads the page: headless Chromium
driven through its accessibility tree (the DevTools protocol's
Accessibility.getFullAXTree) and the live region's text, never the canvas.

    /usr/bin/python3 tests/web/words_page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_support as ws  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

REGION = 'The screen in words'
ADAPTERS = ('vga', 'ega-mono', 'hercules', 'cga')
MSE = 'SIGNAL MSE: 9.095940724e-33'
KEYS = {'{F1}': Keys.F1, '{Esc}': Keys.ESCAPE, '{Enter}': Keys.ENTER, '{PgDn}': Keys.PAGE_DOWN,
        '{F12}': Keys.F12, '{Backspace}': Keys.BACKSPACE}


def split_keys(script):
    """A script's keys, one a step, as selenium types them."""
    keys, i = [], 0
    while i < len(script):
        if script[i] == '{':
            end = script.index('}', i) + 1
            keys.append(KEYS[script[i:end]])
            i = end
        else:
            keys.append(script[i].lower())
            i += 1
    return keys


def words_of_play(script, adapter):
    """wavedemo-play --words for the script: the last words it wrote, without the
    line that says what changed."""
    with tempfile.TemporaryDirectory() as folder:
        words = os.path.join(folder, 'words.txt')
        subprocess.run([os.path.abspath(PLAY), '--adapter', adapter, '--words', words, '-'], input=script.encode(), cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        with open(words) as f:
            blocks = [b for b in f.read().split('\n\n') if b.strip()]
    return [line for line in blocks[-1].split('\n') if not line.startswith('said: ')]


def spoken(lines):
    """Lines as a screen reader has them: the accessibility tree keeps one blank
    of several, as HTML shows text."""
    return [' '.join(line.split()) for line in lines]


class WordsPageTest(ws.ChromiumCase):
    opened = 0

    def open(self, adapter, hash_=''):
        WordsPageTest.opened += 1
        self.d.get(self.server.url('index.html?adapter=%s&n=%d%s' % (adapter, self.opened, hash_)))
        ws.wait_idle(self.d)
        self.settle()

    def settle(self):
        """Until the words hold what the program shows while it waits."""
        ws.wait_for(lambda: self.d.execute_script(
            'return document.getElementById("words-body").children.length > 0'), 'the words')
        ws.wait_for(lambda: self.d.execute_script('return new Promise((r) => setTimeout(() => r(true), 120))'),
                    'the words to settle')

    def type(self, script):
        for key in split_keys(script):
            ActionChains(self.d).send_keys(key).perform()
            ws.wait_idle(self.d)
        self.settle()

    def typing(self, key):
        """A key the line editor takes: the program waits inside the field then."""
        ActionChains(self.d).send_keys(key).perform()
        self.settle()

    def said(self):
        return self.d.execute_script('return document.getElementById("words-said").textContent')

    def tree_lines(self):
        """The region's words as wavedemo-play writes them, from the accessibility tree."""
        nodes = self.d.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
        by_id = {n['nodeId']: n for n in nodes}

        def role(n):
            return n.get('role', {}).get('value', '')

        def name(n):
            return n.get('name', {}).get('value', '')

        def text(n):
            if role(n) == 'StaticText':
                return name(n)
            return ''.join(text(by_id[c]) for c in n.get('childIds', []) if c in by_id)

        region = [n for n in nodes if role(n) == 'region' and name(n) == REGION]
        self.assertEqual(len(region), 1, 'one region named %r' % REGION)
        lines = []

        def walk(n):
            r = role(n)
            if r == 'heading':
                if name(n) != REGION:
                    lines.append('# ' + text(n))
                return
            if r == 'term':
                lines.append(text(n))
                return
            if r == 'definition':
                if text(n):
                    lines[-1] += ' ' + text(n)
                return
            if r == 'paragraph':
                lines.append(text(n))
                return
            if r == 'row':
                lines.append(' | '.join(text(by_id[c]) for c in n.get('childIds', []) if c in by_id))
                return
            for c in n.get('childIds', []):
                if c in by_id:
                    walk(by_id[c])

        walk(region[0])
        return lines

    def test_the_typical_run_read_through_the_tree_on_every_adapter(self):
        for adapter in ADAPTERS:
            with self.subTest(adapter=adapter):
                self.open(adapter)
                lines = self.tree_lines()
                self.assertIn('Showing: HELP PAGE', lines)
                self.assertIn('Side: Decomposition side', lines)
                self.type('E')
                self.assertIn('E WORKS ON THE PARAMETER PAGE: PRESS F1', self.said())
                self.assertIn('# Note', self.tree_lines())
                self.type('{F1}E')
                self.assertEqual(self.said(), 'SIGNAL MSE 1')
                self.type('T')
                self.assertEqual(self.said(), 'Reconstruction side')
                self.type('CE')
                self.assertEqual(self.said(), 'SIGNAL MSE 9.095940724e-33')
                lines = self.tree_lines()
                self.assertIn(MSE, lines)
                self.assertIn('Side: Reconstruction side', lines)
                self.assertIn('Showing: PARAMETER PAGE', lines)
                # The angle as it is typed, then left as it was.
                self.typing('a')
                self.assertEqual(self.said(), 'Typing ALPHA')
                for typed in ('0', '0.', '0.3'):
                    self.typing(typed[-1])
                    lines = self.tree_lines()
                    self.assertIn('Text: ' + typed, lines)
                    self.assertIn('ALPHA: ' + typed, lines)
                    self.assertIn('Cursor: after %d of 15 characters' % len(typed), lines)
                self.assertEqual(self.said(), 'ALPHA: 0.3')
                self.type('{Esc}')
                self.assertIn('ALPHA IS UNCHANGED', self.said())
                self.assertIn('ALPHA: 0', self.tree_lines())
                self.assertIn(MSE, self.tree_lines())
                # The table, as a table.
                self.type('V')
                self.assertRegex(self.said(), r'^Table, samples 0 to \d+$')
                lines = self.tree_lines()
                self.assertIn('LVL | ELEMT | INPUT | OUTPUT', lines)
                self.assertIn(' | 0 | 0 | 0', lines)
                self.assertIn(' | 1 | 0.06279051953 | 0.06279051953', lines)
                self.assertEqual(spoken(lines), spoken(words_of_play('{F1}ETCEA0.3{Esc}V', adapter)))

    def test_the_tree_holds_what_wavedemo_play_writes(self):
        for script in ('{F1}ETCE', '{F1}ETCE{PgDn}', '{F1}ETCEV{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}'):
            with self.subTest(script=script):
                self.open('vga')
                self.type(script)
                self.assertEqual(spoken(self.tree_lines()), spoken(words_of_play(script, 'vga')))

    def test_the_views_figures_are_in_the_tree_when_the_view_is_shown(self):
        self.open('vga', '#keys=%7BF1%7DETCE')
        self.assertNotIn('# Wavelet view', self.tree_lines())
        self.d.find_element('id', 'toggle-view').click()
        ws.wait_idle(self.d)
        self.settle()
        lines = self.tree_lines()
        self.assertIn('# Wavelet view', lines)
        view = lines[lines.index('# Wavelet view') + 1:]
        self.assertTrue(any('2 TAPS' in line and 'MOMENT' in line for line in view), view)
        self.assertTrue(any('DISTANCE FROM PERFECT RECONSTRUCTION 0' in line for line in view), view)
        self.assertTrue(any(line.startswith('DET 2') and '%' in line for line in view), view)
        # The main screen's words are not mixed with the view's.
        self.assertEqual(lines.count(MSE), 1)
        self.d.find_element('id', 'toggle-view').click()
        ws.wait_idle(self.d)
        self.settle()
        self.assertNotIn('# Wavelet view', self.tree_lines())

    def test_the_control_shows_the_words_as_a_text_panel(self):
        self.open('vga', '#keys=%7BF1%7DETCE')
        words = self.d.find_element('id', 'words')
        self.assertLess(words.size['height'], 2)
        toggle = self.d.find_element('id', 'toggle-words')
        toggle.click()
        ws.wait_for(lambda: words.size['height'] > 100, 'the words as a panel')
        self.assertEqual(toggle.get_attribute('aria-pressed'), 'true')
        self.assertIn(MSE.replace(' 9', '\n9'), words.text)
        self.assertEqual(self.d.switch_to.active_element.get_attribute('id'), 'screen')
        toggle.click()
        ws.wait_for(lambda: words.size['height'] < 2, 'the words hidden again')


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    ws.ChromiumCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
