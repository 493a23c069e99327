"""What the page's tests and its benchmark share: a server on 127.0.0.1, the
screen as the browser shows it and wavedemo-play's pictures of the same keys."""
import contextlib
import functools
import http.server
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

import numpy

import browsers

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'examples')
WAIT_S = 20


class Server:
    """The site on 127.0.0.1 at a free port (or `port`), in a thread of this
    process. Every page it sends starts with the console tap and the scripts of
    `preload`, which run before the page's own; blank.html is an empty page of the
    origin. The worker that keeps the site offline is served only when `worker`
    is set: it would keep a page's preload scripts from one test to the next."""

    def __init__(self, site, worker=False, port=0):
        self.preload = []
        self.worker = worker
        handler = functools.partial(QuietHandler, self, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
        self.origin = 'http://127.0.0.1:%d' % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return self.origin + '/' + path

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join(timeout=5)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json'})

    def __init__(self, server, *args, **kwargs):
        self.site = server
        super().__init__(*args, **kwargs)

    def do_GET(self):
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        if path == '/blank.html':
            return self.send_page(b'<!doctype html><title>blank</title>')
        if path == '/service_worker.js' and not self.site.worker:
            return self.send_error(404)
        if path.endswith('.html') or path.endswith('/'):
            file = self.translate_path(path + ('index.html' if path.endswith('/') else ''))
            if os.path.isfile(file):
                with open(file, 'rb') as f:
                    return self.send_page(f.read())
        return super().do_GET()

    def send_page(self, html):
        scripts = (browsers.CONSOLE_TAP + ''.join('<script>%s</script>' % js for js in self.site.preload)).encode()
        # After the doctype, which must come first or the page is drawn in quirks mode.
        match = re.match(rb'\s*<!doctype[^>]*>', html, re.I)
        at = match.end() if match else 0
        body = html[:at] + scripts + html[at:]
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'no-store')
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


# The bench drives Chromium through the seam's own.
Browser = browsers.Chromium


def save_page_picture(site, out, width, height, act):
    """Opens the site in a browser window of that size, lets `act(driver, server)`
    bring the page where the picture shows it, and saves the window as `out`."""
    server = Server(site)
    browser = Browser()
    try:
        browser.driver.set_window_size(width, height)
        act(browser.driver, server)
        browser.driver.save_screenshot(out)
    finally:
        browser.quit()
        server.stop()


def cpu_seconds(pids):
    return sum(thread_cpu_seconds(pids).values())


def thread_cpu_seconds(pids):
    """The CPU time each thread of the processes has used, by process, thread and name."""
    ticks = os.sysconf('SC_CLK_TCK')
    used = {}
    for pid in pids:
        try:
            tasks = os.listdir('/proc/%d/task' % pid)
        except OSError:
            continue
        for task in tasks:
            try:
                with open('/proc/%d/task/%s/stat' % (pid, task)) as f:
                    stat = f.read()
            except OSError:
                continue
            name, fields = stat[stat.index('(') + 1:stat.rindex(')')], stat.rsplit(')', 1)[1].split()
            used[(pid, int(task), name)] = (int(fields[11]) + int(fields[12])) / ticks
    return used


wait_for = browsers.wait_for


def script_runner(browser):
    """A seam's browser, or a bare selenium driver (the bench's, and tests not yet
    on the seam)."""
    return getattr(browser, 'run', None) or browser.execute_script


def is_idle(browser):
    return script_runner(browser)('return window.wavedemoTest !== undefined && wavedemoTest.idle()')


def wait_idle(browser):
    """Until the program waits for a key with none queued, twice in a row."""
    wait_for(lambda: is_idle(browser) and (time.sleep(0.05) or is_idle(browser)), 'the program to wait for a key')


def canvas_bits(browser, canvas='screen'):
    """The canvas's own buffer at each emulated pixel: '1' white, '0' black, row by row."""
    return script_runner(browser)(
        'const c = document.getElementById(arguments[0]);'
        'const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;'
        'const out = new Array(c.width * c.height);'
        'for (let i = 0; i < out.length; ++i) out[i] = d[4 * i] > 127 ? "1" : "0";'
        'return c.width + "x" + c.height + ":" + out.join("");', canvas)


def painted(browser):
    """Until two frames have passed: what a screenshot then shows holds what the
    page last placed and drew (a resize, a fine picture drawn after the module's
    rows), in every engine."""
    browser.run_async('return new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted)));')


def shown_wrong(browser, expected, canvas='screen'):
    """How what the user sees of a canvas differs from the picture `expected`
    (as canvas_bits gives it); '' when it does not. Read from screenshots at
    device pixels: where the canvas is shown at no whole multiple of its size,
    each engine rounds the edges of the scaled pixels its own way, so the page is
    shot twice, as it is and with the canvas holding `expected`, and the two must
    agree at every device pixel. Every device pixel inside the canvas must be
    pure black or white: a browser smoothing the scaled screen fails here."""
    size, bits = expected.split(':')
    width, height = map(int, size.split('x'))
    painted(browser)
    box = browser.run(
        'const c = document.getElementById(arguments[0]); const r = c.getBoundingClientRect();'
        'return [c.width, c.height, r.x, r.y, r.width, r.height, devicePixelRatio];', canvas)
    if box[:2] != [width, height]:
        return '%s is %dx%d, not %s' % (canvas, box[0], box[1], size)
    x, y, w, h, ratio = box[2:]
    left, top, right, bottom = (round(v * ratio) for v in (x, y, x + w, y + h))
    shown = screenshot_rgb(browser.screenshot())[top:bottom, left:right]
    inside = shown[1:-1, 1:-1]
    grey = (inside.max(axis=2) - inside.min(axis=2) > 8) | ((inside > 24) & (inside < 231)).any(axis=2)
    if grey.any():
        ys, xs = numpy.nonzero(grey)
        return '%s shows %d device pixels neither black nor white, the first at (%d, %d): %s' % (
            canvas, grey.sum(), xs[0] + left + 1, ys[0] + top + 1, inside[ys[0], xs[0]].tolist())
    browser.run(
        'const c = document.getElementById(arguments[0]); const g = c.getContext("2d");'
        'window.__kept = g.getImageData(0, 0, c.width, c.height); const bits = arguments[1];'
        'const picture = new ImageData(c.width, c.height);'
        'for (let i = 0; i < bits.length; ++i) {'
        '  picture.data.fill(bits[i] === "1" ? 255 : 0, 4 * i, 4 * i + 3); picture.data[4 * i + 3] = 255; }'
        'g.putImageData(picture, 0, 0);', canvas, bits)
    painted(browser)
    want = screenshot_rgb(browser.screenshot())
    browser.run('const c = document.getElementById(arguments[0]);'
                'c.getContext("2d").putImageData(window.__kept, 0, 0); delete window.__kept;', canvas)
    painted(browser)
    want = want[top:bottom, left:right]
    wrong = (shown != want).any(axis=2)
    if not wrong.any():
        return ''
    ys, xs = numpy.nonzero(wrong)
    return '%s differs from the picture at %d device pixels, the first near emulated pixel (%d, %d)' % (
        canvas, wrong.sum(), int(xs[0] * width / (right - left)), int(ys[0] * height / (bottom - top)))


def ground_and_text(shot, rect, ratio=1):
    """A control's most common colour in a screenshot, and its colour farthest
    from that one: its ground and its text. The border is left out."""
    left, top = round(rect['x'] * ratio) + 3, round(rect['y'] * ratio) + 3
    right, bottom = round((rect['x'] + rect['width']) * ratio) - 3, round((rect['y'] + rect['height']) * ratio) - 3
    pixels = shot[top:bottom, left:right].reshape(-1, 3)
    colours, counts = numpy.unique(pixels, axis=0, return_counts=True)
    ground = colours[counts.argmax()]
    text = colours[numpy.abs(colours - ground).sum(axis=1).argmax()]
    return ground.tolist(), text.tolist()


def contrast(a, b):
    """The contrast ratio of two sRGB colours, as the accessibility guidelines define it."""
    def luminance(rgb):
        linear = [c / 255 / 12.92 if c <= 10 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in rgb]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    high, low = sorted([luminance(a), luminance(b)], reverse=True)
    return (high + 0.05) / (low + 0.05)


def screenshot_rgb(png):
    """A screenshot as rows of RGB pixels (ImageMagick decodes it: a pure Python
    PNG reader takes seconds for a whole window)."""
    width, height = struct.unpack('>II', png[16:24])
    raw = subprocess.run(['convert', 'png:-', '-depth', '8', 'rgb:-'], input=png, capture_output=True,
                         check=True).stdout
    return numpy.frombuffer(raw, numpy.uint8).reshape(height, width, 3).astype(int)


def listed_files(browser):
    return script_runner(browser)('return [...document.querySelectorAll("#files li")].map((li) => li.dataset.name)')


def downloaded(folder, name):
    """A file Chromium saved into `folder`, once complete; taken out of it."""
    path = os.path.join(folder, name)
    wait_for(lambda: os.path.exists(path) and not os.path.exists(path + '.crdownload'), 'the download ' + name)
    with open(path, 'rb') as f:
        data = f.read()
    os.remove(path)
    return data


def script_names(script):
    """The keys of a key script, by name: 'F1', 'E', '.'."""
    return [m.group(1) or m.group(2) for m in re.finditer(r'\{(\{|[^}]+)\}|([^\n])', script)]


def play(play_binary, script, adapter='vga', files=None):
    """Runs wavedemo-play in a folder holding the examples (as the page's does) and
    `files`; gives the final picture's PNG, the log, the folder's files and the
    final wavelet view's PNG."""
    with tempfile.TemporaryDirectory() as work:
        for name in os.listdir(EXAMPLES):
            shutil.copy(os.path.join(EXAMPLES, name), work)
        for name, data in (files or {}).items():
            with open(os.path.join(work, name), 'wb') as f:
                f.write(data)
        with open(os.path.join(work, 'keys'), 'w') as f:
            f.write(script)
        run = subprocess.run([os.path.abspath(play_binary), '--adapter', adapter, '--shots', 'shots',
                              '--view-shots', 'views', '--log', '-', 'keys'],
                             cwd=work, capture_output=True, text=True, timeout=60)
        if run.returncode != 3:
            raise AssertionError('wavedemo-play ended with %d: %s' % (run.returncode, run.stderr))
        with open(os.path.join(work, 'shots', 'final.png'), 'rb') as f:
            png = f.read()
        with open(os.path.join(work, 'views', 'final.png'), 'rb') as f:
            view = f.read()
        made = {}
        for name in os.listdir(work):
            if os.path.isfile(os.path.join(work, name)) and name != 'keys':
                with open(os.path.join(work, name), 'rb') as f:
                    made[name] = f.read()
        return png, run.stdout, made, view


def png_bits(png):
    width, height, grey = read_png(png)
    return '%dx%d:%s' % (width, height, bits_of_grey(grey))


def printed_png_bits(png):
    """The screen a handout's picture shows: it prints the lit pixels in dark ink."""
    width, height, grey = read_png(png)
    return '%dx%d:%s' % (width, height, bits_of_grey(bytes(255 - g for g in grey)))


def headless_bits(play_binary, script, adapter='vga', files=None):
    return png_bits(play(play_binary, script, adapter, files)[0])


def headless_view_bits(play_binary, script, adapter='vga'):
    return png_bits(play(play_binary, script, adapter)[3])


def headless_log(play_binary, script, files=None):
    return play(play_binary, script, 'vga', files)[1]


def headless_files(play_binary, script, files=None):
    return play(play_binary, script, 'vga', files)[2]


def bits_of_grey(grey, threshold=128):
    return ''.join('1' if g >= threshold else '0' for g in grey)


def read_png(data):
    """Width, height and one grey value a pixel of an 8-bit grey or RGBA PNG."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour in (0, 2, 6), 'unexpected PNG format'
            channels = {0: 1, 2: 3, 6: 4}[colour]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[::channels]))
        previous = line
    return width, height, b''.join(rows)


class EngineCase(unittest.TestCase):
    """One browser of the engine WAVEDEMO_ENGINE names, and the site, for a test
    class: `b` the browser, `downloads` its downloads' folder. `site` names the
    site's folder (the tests' first argument); `ratio` and `touch` the screen.
    What the engine cannot run (browsers.engines) is skipped, saying why."""
    site = None
    ratio = 1
    touch = False

    @classmethod
    def setUpClass(cls):
        if hasattr(cls, 'engines') and browsers.ENGINE not in cls.engines:
            raise unittest.SkipTest('%s cannot run it: %s' % (browsers.ENGINE, cls.cannot[browsers.ENGINE]))
        cls.server = Server(cls.site)
        cls.downloads = tempfile.TemporaryDirectory()
        cls.b = browsers.launch(browsers.ENGINE, cls.downloads.name, cls.ratio, cls.touch)
        cls.server.preload = list(cls.b.page_scripts)
        cls.screen_browsers = {(cls.ratio, cls.touch): cls.b}
        print('in %s %s' % (cls.b.engine, cls.b.version), file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        # Each ended though another fails, so that no browser outlives the test.
        with contextlib.ExitStack() as ending:
            ending.callback(cls.downloads.cleanup)
            ending.callback(cls.server.stop)
            for b in cls.screen_browsers.values():
                ending.callback(b.quit)

    def on_screen(self, ratio, touch):
        """Makes `b` a browser of the class's for that screen, started when first
        asked for: WebKit fixes the device pixel ratio when it starts, and every
        engine but Chromium touch (the server's preload is the browser's)."""
        if (ratio, touch) not in self.screen_browsers:
            self.screen_browsers[(ratio, touch)] = browsers.launch(browsers.ENGINE, self.downloads.name, ratio, touch)
        self.b = self.screen_browsers[(ratio, touch)]
        self.server.preload = list(self.b.page_scripts)
        return self.b

    def setUp(self):
        reason = browsers.why_not(self)
        if reason:
            self.skipTest(reason)
        # A test's download is never another's.
        for name in os.listdir(self.downloads.name):
            os.remove(os.path.join(self.downloads.name, name))

    def clear_storage(self):
        self.b.clear_storage(self.server.url('blank.html'))

    def note(self):
        """The line under the screen, as shown."""
        return self.b.text('#note') if self.b.shown('#note') else ''

    @contextlib.contextmanager
    def fresh_browser(self):
        """A browser of the same engine with a profile of its own, which has never
        seen the page."""
        with tempfile.TemporaryDirectory() as downloads:
            fresh = browsers.launch(browsers.ENGINE, downloads)
            try:
                yield fresh
            finally:
                fresh.quit()
