"""The page without the network: after one visit, with the server stopped, the page
starts, every shipped lesson runs to its last step and the manual opens; a new
build on the server is taken whole at the next start. In the engine
WAVEDEMO_ENGINE names.

The browsers' offline emulation leaves a worker's own fetches on the network, so
it would hide a file the worker failed to keep: the server is stopped instead.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/offline_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402
from page_test import EngineTest, type_script  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
TYPICAL = '{F1}ETCE'

# Resolves once this page is served by the worker; gives the builds it keeps whole.
KEPT = '''
return navigator.serviceWorker.ready.then(async () => {
  while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
  const whole = [];
  for (const name of await caches.keys())
    if (name !== 'wavedemo-clients' && await (await caches.open(name)).match('__complete')) whole.push(name);
  return whole.sort();
});'''

BUILD = 'const m = document.querySelector("meta[name=build]"); return m && m.content'
# The page's own style sheet as the page gets it now.
STYLE = 'return fetch("page.css").then((r) => r.text())'


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


@engines(*ALL)
class OfflineTest(EngineTest):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.TemporaryDirectory()
        cls.b = browsers.launch(browsers.ENGINE, cls.downloads.name)
        print('the page in %s %s' % (cls.b.engine, cls.b.version), file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.b.quit()
        cls.downloads.cleanup()

    def setUp(self):
        super().setUp()
        self.site = tempfile.mkdtemp(prefix='wavedemo-site-')
        shutil.rmtree(self.site)
        shutil.copytree(SITE, self.site)
        self.port = free_port()
        self.server = ws.Server(self.site, worker=True, port=self.port)

    def tearDown(self):
        if self.server:
            self.server.stop()
        shutil.rmtree(self.site, ignore_errors=True)

    def url(self, path):
        return 'http://127.0.0.1:%d/%s' % (self.port, path)

    def start(self, hash_=''):
        self.b.open(self.url('index.html' + hash_))
        try:
            ws.wait_for(lambda: self.b.run('return document.body.dataset.state') == 'running', 'the program to start')
        except AssertionError:
            print(self.b.run('return [document.body.dataset.state, document.title, location.href, document.getElementById("failure") && document.getElementById("failure").textContent]'), self.b.console(), file=sys.stderr)
            raise
        ws.wait_idle(self.b)

    def kept(self):
        return self.b.run_async(KEPT)

    def stop_server(self):
        self.server.stop()
        self.server = None

    def visit(self):
        """The first visit, until the worker keeps the site; then a start it serves."""
        self.start()
        try:
            ws.wait_for(lambda: self.b.run_async(
                'return navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active))'),
                'the worker to keep the site')
        except AssertionError:
            print('the worker:', self.b.run_async(
                'return navigator.serviceWorker.getRegistration().then((r) => r ? [r.installing, r.waiting, r.active]'
                '.map((w) => w && w.state) : "none")'), file=sys.stderr)
            raise
        self.start()
        return self.kept()

    def test_after_one_visit_the_page_lessons_and_manual_work_without_the_network(self):
        self.assertEqual(len(self.visit()), 1)
        self.stop_server()

        self.start()
        type_script(self.b, TYPICAL)
        ws.wait_idle(self.b)
        self.assertEqual(ws.shown_wrong(self.b, ws.headless_bits(PLAY, TYPICAL)), '')

        with open(os.path.join(self.site, 'lessons', 'index.json')) as f:
            lessons = json.load(f)
        self.assertGreater(len(lessons), 0)
        for lesson in lessons:
            with self.subTest(lesson=lesson['name']):
                self.start('#lesson=' + lesson['name'])
                ws.wait_for(lambda: self.b.shown('#lesson'), 'the lesson to open')
                count = self.b.run('return document.getElementById("lesson-count").textContent')
                last = int(count.split()[-1])
                for step in range(2, last + 1):
                    self.b.click('#lesson-next')
                    ws.wait_for(lambda: self.b.text('#lesson-count') == 'Step %d of %d' % (step, last),
                                'step %d of %s' % (step, lesson['name']))
                    ws.wait_idle(self.b)
                self.assertFalse(self.b.shown('#lesson-error'))

        self.b.open(self.url('manual.html'))
        ws.wait_for(lambda: self.b.run('return document.querySelector("#manual h2") !== null'), 'the manual')
        self.assertIn('manual', self.b.title())
        self.assertTrue(self.b.run('return document.getElementById("the-lab") !== null'))

    def test_a_new_build_is_taken_whole_at_the_next_start(self):
        self.assertEqual(len(self.visit()), 1)
        # The next build: another style sheet and page, listed anew.
        with open(os.path.join(self.site, 'page.css'), 'a') as f:
            f.write('/* build 2 */\n')
        index = os.path.join(self.site, 'index.html')
        with open(index) as f:
            page = f.read()
        with open(index, 'w') as f:
            f.write(page.replace('<title>', '<meta name="build" content="2"><title>', 1))
        subprocess.run([sys.executable, os.path.join(SOURCE, 'scripts', 'make-offline'), self.site], check=True)

        # This start still runs the old build, whole, while the new one is kept.
        self.start()
        self.assertIsNone(self.b.run(BUILD))
        self.assertNotIn('build 2', self.b.run_async(STYLE))
        ws.wait_for(lambda: len(self.kept()) == 2, 'the new build to be kept')
        self.assertNotIn('build 2', self.b.run_async(STYLE))

        self.start()
        self.assertEqual(self.b.run(BUILD), '2')
        self.assertIn('build 2', self.b.run_async(STYLE))
        self.stop_server()
        self.start()
        self.assertEqual(self.b.run(BUILD), '2')
        self.assertIn('build 2', self.b.run_async(STYLE))

if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
