#!/usr/bin/env python3
"""The page's manual holds the README's sections for users, each heading with an
id it can be linked by, and none of the developers' sections.
    /usr/bin/python3 tests/manual_test.py BUILD_DIR"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import html
import unittest

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
USER_FIRST, USER_LAST = "The screen", "In the browser"


def readme_headings():
    """(level, text) of every heading of the README, outside code blocks."""
    headings, fenced = [], False
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("```"):
                fenced = not fenced
            match = re.match(r"(#{2,4}) (.*)", line)
            if match and not fenced and not line.startswith("    "):
                headings.append((len(match.group(1)), match.group(2).strip()))
    return headings


def plain(markdown):
    return re.sub(r"[`*]", "", markdown)


@unittest.skipUnless(shutil.which("cmark-gfm"), "cmark-gfm is not installed")
class ManualTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp()
        out = os.path.join(cls.work, "manual.html")
        subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "make-manual"),
                        os.path.join(SOURCE, "README.md"), out], check=True)
        with open(out, encoding="utf-8") as f:
            cls.page = f.read()
        cls.shown = [(int(level), re.sub(r"<[^>]+>", "", inner).replace(" #", "").strip(), name)
                     for level, name, inner in re.findall(r'<h([2-4]) id="([^"]+)">(.*?)</h\1>', cls.page)]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def test_it_holds_the_user_sections_and_no_others(self):
        headings = readme_headings()
        tops = [text for level, text in headings if level == 2]
        first, last = tops.index(USER_FIRST), tops.index(USER_LAST)
        users = []
        inside = False
        for level, text in headings:
            if level == 2:
                inside = tops.index(text) in range(first, last + 1)
            if inside:
                users.append((level, plain(text)))
        self.assertEqual([(level, html.unescape(text)) for level, text, _ in self.shown], users)
        for developers in tops[last + 1:] + tops[:first]:
            self.assertNotIn(">" + plain(developers) + " <", self.page, developers)

    def test_every_heading_can_be_linked_and_links_inside_it_land(self):
        names = [name for _, _, name in self.shown]
        self.assertEqual(len(names), len(set(names)))
        for name in names:
            self.assertIn('href="#%s"' % name, self.page)
        for target in re.findall(r'href="#([^"]+)"', self.page):
            self.assertIn(target, names, "a link to #%s lands nowhere" % target)

if __name__ == "__main__":
    sys.argv[1:] = sys.argv[2:]
    unittest.main()
