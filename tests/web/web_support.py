"""What the page's tests and its benchmark share: a server on 127.0.0.1, headless
Chromium, the canvas's pixels and wavedemo-play's pictures of the same keys."""
import functools
import http.server
import os
import re
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib

from selenium import webdriver

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'examples')
WAIT_S = 20


class Server:
    """The site on 127.0.0.1 at a free port, in a thread of this process."""

    def __init__(self, site):
        handler = functools.partial(QuietHandler, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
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
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{'.wasm': 'application/wasm'})

    def log_message(self, *args):
        pass


class Browser:
    """Headless Chromium through chromedriver; quit() ends both."""

    def __init__(self, downloads=None, mobile=False, extra_args=()):
        options = webdriver.ChromeOptions()
        for arg in ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                    '--window-size=1280,900', '--autoplay-policy=user-gesture-required', *extra_args]:
            options.add_argument(arg)
        if mobile:
            options.add_experimental_option('mobileEmulation', {
                'deviceMetrics': {'width': 412, 'height': 915, 'pixelRatio': 2.625, 'touch': True},
                'userAgent': 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 '
                             '(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36'})
        if downloads:
            options.add_experimental_option('prefs', {'download.default_directory': downloads,
                                                      'download.prompt_for_download': False})
        self.driver = webdriver.Chrome(options=options)
        self.driver.set_script_timeout(WAIT_S)
        self.driver.set_page_load_timeout(WAIT_S)
        if downloads:
            self.driver.execute_cdp_cmd('Page.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': downloads})

    def renderer_pids(self):
        """The browser's renderer processes: descendants of chromedriver."""
        children = {}
        for pid in filter(str.isdigit, os.listdir('/proc')):
            try:
                with open('/proc/%s/stat' % pid) as f:
                    ppid = int(f.read().rsplit(')', 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(pid))
            except (OSError, IndexError, ValueError):
                pass
        found, todo = [], [self.driver.service.process.pid]
        while todo:
            pid = todo.pop()
            for child in children.get(pid, []):
                todo.append(child)
                try:
                    with open('/proc/%d/cmdline' % child, 'rb') as f:
                        if b'--type=renderer' in f.read():
                            found.append(child)
                except OSError:
                    pass
        return found

    def quit(self):
        self.driver.quit()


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
    ticks = os.sysconf('SC_CLK_TCK')
    total = 0
    for pid in pids:
        try:
            with open('/proc/%d/stat' % pid) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / ticks


def wait_for(check, what, timeout=WAIT_S):
    end = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError('timed out waiting for ' + what)
        time.sleep(0.05)


def is_idle(driver):
    return driver.execute_script('return window.wavedemoTest !== undefined && wavedemoTest.idle()')


def wait_idle(driver):
    """Until the program waits for a key with none queued, twice in a row."""
    wait_for(lambda: is_idle(driver) and (time.sleep(0.05) or is_idle(driver)), 'the program to wait for a key')


def canvas_bits(driver, canvas='screen'):
    """The canvas at each emulated pixel: '1' white, '0' black, row by row."""
    return driver.execute_script(
        'const c = document.getElementById(arguments[0]);'
        'const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;'
        'const out = new Array(c.width * c.height);'
        'for (let i = 0; i < out.length; ++i) out[i] = d[4 * i] > 127 ? "1" : "0";'
        'return c.width + "x" + c.height + ":" + out.join("");', canvas)


def listed_files(driver):
    return driver.execute_script('return [...document.querySelectorAll("#files li")].map((li) => li.dataset.name)')


def downloaded(folder, name):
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
