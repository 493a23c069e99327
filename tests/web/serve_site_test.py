"""scripts/serve-site, the server scripts/web runs: what it sends for each kind of
file, compressed and not, as a browser asks.

    /usr/bin/python3 tests/web/serve_site_test.py [unittest options]
"""
import gzip
import http.client
import os
import subprocess
import sys
import tempfile
import unittest

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'serve-site')
FILES = {
    'index.html': b'<!doctype html><title>t</title>' + b' ' * 2000,
    'page.js': b'console.log(1);\n' * 200,
    'wavedemo.wasm': b'\0asm\1\0\0\0' + bytes(range(256)) * 40,
    'manifest.webmanifest': b'{"name": "wavedemo"}',
    'lessons/first-run.lesson': b'title First run\n',
    'icon.png': b'\x89PNG\r\n\x1a\n' + b'\0' * 500,
}


class ServeSiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = tempfile.TemporaryDirectory()
        for name, data in FILES.items():
            os.makedirs(os.path.dirname(os.path.join(cls.site.name, name)), exist_ok=True)
            with open(os.path.join(cls.site.name, name), 'wb') as f:
                f.write(data)
        cls.server = subprocess.Popen([sys.executable, SERVER, cls.site.name, '0'], stdout=subprocess.PIPE, text=True)
        line = cls.server.stdout.readline()
        cls.address = line.split('http://', 1)[1].split('/', 1)[0]

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.server.stdout.close()
        cls.site.cleanup()

    def get(self, path, encoding='gzip, deflate, br', method='GET'):
        host, port = self.address.split(':')
        connection = http.client.HTTPConnection(host, int(port), timeout=10)
        headers = {'Accept-Encoding': encoding} if encoding is not None else {}
        connection.request(method, path, headers=headers)
        answer = connection.getresponse()
        body = answer.read()
        connection.close()
        return answer, body

    def test_only_on_this_machine(self):
        self.assertTrue(self.address.startswith('127.0.0.1:'), self.address)

    def test_each_kind_of_file_with_its_type_compressed_where_it_gains(self):
        cases = [('/index.html', 'index.html', 'text/html; charset=utf-8', True),
                 ('/', 'index.html', 'text/html; charset=utf-8', True),
                 ('/page.js', 'page.js', 'text/javascript', True),
                 ('/wavedemo.wasm', 'wavedemo.wasm', 'application/wasm', True),
                 ('/manifest.webmanifest', 'manifest.webmanifest', 'application/manifest+json', True),
                 ('/lessons/first-run.lesson', 'lessons/first-run.lesson', 'text/plain; charset=utf-8', True),
                 ('/page.js?v=2', 'page.js', 'text/javascript', True),
                 ('/icon.png', 'icon.png', 'image/png', False)]
        for path, name, kind, compressed in cases:
            with self.subTest(path):
                answer, body = self.get(path)
                self.assertEqual(answer.status, 200)
                self.assertEqual(answer.getheader('Content-Type'), kind)
                self.assertEqual(answer.getheader('Content-Encoding'), 'gzip' if compressed else None)
                self.assertEqual(int(answer.getheader('Content-Length')), len(body))
                self.assertEqual(gzip.decompress(body) if compressed else body, FILES[name])
                if compressed:
                    self.assertEqual(answer.getheader('Vary'), 'Accept-Encoding')

    def test_a_browser_that_takes_no_gzip_gets_the_file_as_it_is(self):
        for encoding in (None, 'identity', 'gzip;q=0', 'br', 'gzip; q=0.0, deflate'):
            with self.subTest(encoding=encoding):
                answer, body = self.get('/wavedemo.wasm', encoding)
                self.assertEqual(answer.getheader('Content-Encoding'), None)
                self.assertEqual(answer.getheader('Content-Type'), 'application/wasm')
                self.assertEqual(body, FILES['wavedemo.wasm'])
        answer, body = self.get('/wavedemo.wasm', 'br;q=1, gzip;q=0.5')
        self.assertEqual(answer.getheader('Content-Encoding'), 'gzip')

    def test_head_missing_files_and_folders(self):
        answer, body = self.get('/page.js', method='HEAD')
        self.assertEqual((answer.status, body), (200, b''))
        self.assertEqual(answer.getheader('Content-Encoding'), 'gzip')
        self.assertEqual(self.get('/no-such.js')[0].status, 404)
        answer, _ = self.get('/lessons')
        self.assertEqual((answer.status, answer.getheader('Location')), (301, '/lessons/'))

    def test_a_file_changed_on_the_disk_is_sent_as_it_is_now(self):
        path = os.path.join(self.site.name, 'changing.js')
        for text in (b'let a = 1;\n', b'let a = 22;\n'):
            with self.subTest(text=text):
                with open(path, 'wb') as f:
                    f.write(text)
                os.utime(path, ns=(len(text) * 10**9, len(text) * 10**9))
                self.assertEqual(gzip.decompress(self.get('/changing.js')[1]), text)


if __name__ == '__main__':
    unittest.main(verbosity=2)
