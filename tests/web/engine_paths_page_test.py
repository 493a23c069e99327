"""The page's engine against its portable code in a real browser, in the engine
WAVEDEMO_ENGINE names: the cases of the native path tests (tests/path_cases.h) at
every depth, on every vector path the page has, bit for bit.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/engine_paths_page_test.py TEST_SITE_DIR [unittest options]
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
import web_support as ws  # noqa: E402
from browsers import ALL, engines  # noqa: E402
from page_test import EngineTest  # noqa: E402


@engines(*ALL)
class EnginePathsPageTest(EngineTest):
    def test_the_vector_paths_give_the_portable_bits(self):
        server = ws.Server(TEST_SITE)
        downloads = tempfile.TemporaryDirectory()
        b = browsers.launch(browsers.ENGINE, downloads.name)
        try:
            b.open(server.url('engine_paths.html'))
            title = ws.wait_for(lambda: next((t for t in [b.run('return document.title')]
                                              if t.startswith(('done', 'failed'))), None),
                                'the engine test in the browser', timeout=300)
            out = b.run('return document.getElementById("out").textContent')
        finally:
            b.quit()
            server.stop()
            downloads.cleanup()
        lines = dict(line.split(' ', 1) for line in out.splitlines() if ' ' in line)
        # A page whose vector path did not load would compare nothing with nothing.
        self.assertIn('simd128', lines.get('paths', '').split(), out)
        self.assertGreater(int(lines.get('cases', 0)), 0, out)
        self.assertEqual(title, 'done 0', out)


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    TEST_SITE = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
