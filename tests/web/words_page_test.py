"""The screen in words, as a screen reader reads the page: the page driven
through its accessibility tree (the DevTools protocol's
Accessibility.getFullAXTree, so in Chromium) and the live region's text, never
the canvas; the words' panel in every engine.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/words_page_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402

REGION = 'The screen in words'
ADAPTERS = ('vga', 'ega-mono', 'hercules', 'cga')
MSE = 'SIGNAL MSE: 9.095940724e-33'
NO_TREE = "no accessibility tree to read: only Chromium's DevTools protocol gives it"


def split_keys(script):
    """A script's keys, one a step, by name; letters as typed, in lower case."""
    return [name if len(name) > 1 else name.lower() for name in ws.script_names(script)]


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


@engines(*ALL)
class WordsPageTest(ws.EngineCase):
    opened = 0

    def open(self, adapter, hash_=''):
        WordsPageTest.opened += 1
        self.b.open(self.server.url('index.html?adapter=%s&n=%d%s' % (adapter, self.opened, hash_)))
        ws.wait_idle(self.b)
        self.settle()

    def settle(self):
        """Until the words hold what the program shows while it waits."""
        ws.wait_for(lambda: self.b.run('return document.getElementById("words-body").children.length > 0'), 'the words')
        self.b.run_async('return new Promise((r) => setTimeout(() => r(true), 120))')

    def type(self, script):
        for key in split_keys(script):
            self.b.keys([key])
            ws.wait_idle(self.b)
        self.settle()

    def typing(self, key):
        """A key the line editor takes: the program waits inside the field then."""
        self.b.keys([key])
        self.settle()

    def said(self):
        return self.b.run('return document.getElementById("words-said").textContent')

    def tree_lines(self):
        """The region's words as wavedemo-play writes them, from the accessibility tree."""
        nodes = self.b.cdp('Accessibility.getFullAXTree', {})['nodes']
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

    @engines('chromium', firefox=NO_TREE, webkit=NO_TREE)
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

    @engines('chromium', firefox=NO_TREE, webkit=NO_TREE)
    def test_the_tree_holds_what_wavedemo_play_writes(self):
        for script in ('{F1}ETCE', '{F1}ETCE{PgDn}', '{F1}ETCEV{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}'):
            with self.subTest(script=script):
                self.open('vga')
                self.type(script)
                self.assertEqual(spoken(self.tree_lines()), spoken(words_of_play(script, 'vga')))

    @engines('chromium', firefox=NO_TREE, webkit=NO_TREE)
    def test_the_views_figures_are_in_the_tree_when_the_view_is_shown(self):
        self.open('vga', '#keys=%7BF1%7DETCE')
        self.assertNotIn('# Wavelet view', self.tree_lines())
        self.b.click('#toggle-view')
        ws.wait_idle(self.b)
        self.settle()
        lines = self.tree_lines()
        self.assertIn('# Wavelet view', lines)
        view = lines[lines.index('# Wavelet view') + 1:]
        self.assertTrue(any('2 TAPS' in line and 'MOMENT' in line for line in view), view)
        self.assertTrue(any('DISTANCE FROM PERFECT RECONSTRUCTION 0' in line for line in view), view)
        self.assertTrue(any(line.startswith('DET 2') and '%' in line for line in view), view)
        # The main screen's words are not mixed with the view's.
        self.assertEqual(lines.count(MSE), 1)
        self.b.click('#toggle-view')
        ws.wait_idle(self.b)
        self.settle()
        self.assertNotIn('# Wavelet view', self.tree_lines())

    def test_the_control_shows_the_words_as_a_text_panel(self):
        self.open('vga', '#keys=%7BF1%7DETCE')
        height = lambda: self.b.rect('#words')['height']  # noqa: E731
        self.assertLess(height(), 2)
        self.b.click('#toggle-words')
        ws.wait_for(lambda: height() > 100, 'the words as a panel')
        self.assertEqual(self.b.run('return document.getElementById("toggle-words").ariaPressed'), 'true')
        self.assertIn(MSE.replace(' 9', '\n9'), self.b.text('#words'))
        self.assertEqual(self.b.focused(), 'screen')
        self.b.click('#toggle-words')
        ws.wait_for(lambda: height() < 2, 'the words hidden again')


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    ws.EngineCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
