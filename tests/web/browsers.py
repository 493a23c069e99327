"""The three browser engines the page is tested in, behind one small interface.

    b = launch('firefox', downloads='/tmp/d', ratio=2)  # device pixels per CSS pixel
    b.open(url, 1280, 900)          # the viewport's size in CSS pixels
    b.keys(['F1', 'E', 'Shift+Tab'])  # typed on the real keyboard, by key name
    b.click('#copy-link')           # a real pointer click on the element's middle
    b.drag('#pad', [(-9, -5), (9, 5)])  # pressed, moved and let go, CSS pixels from its middle
    b.prompt(); b.answer(True)      # the question the page asked (confirm), and its answer
    b.run('return document.title')  # a function body; arguments[0..] are the args
    b.screenshot()                  # PNG of the viewport, at device pixels
    b.console()                     # what the page wrote to its console since open
    t = b.new_tab(); b.switch_tab(t)  # a second tab of the same browser
    b.close_tab(t)
    b.quit()

Chromium runs through chromedriver, Firefox through its own WebDriver BiDi (there
is no geckodriver here), WebKit through WebKitGTK's driver in its MiniBrowser on
a private Xvfb. A test names the engines it runs in with @engines (below).

launch(..., touch=True) gives a touch screen: Chromium emulates one; the others
cannot, so the page is told through `page_scripts`, which the test's server sends
before the page's own scripts (web_support.Server's preload).
"""
import asyncio
import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import warnings

import websockets.client
from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

ENGINES = ('chromium', 'firefox', 'webkit')
WAIT_S = 20

# WebDriver's key values for the names of a key script.
KEY_VALUES = {'F1': Keys.F1, 'F5': Keys.F5, 'F12': Keys.F12, 'Esc': Keys.ESCAPE, 'Enter': Keys.ENTER,
              'PgUp': Keys.PAGE_UP, 'PgDn': Keys.PAGE_DOWN, 'Up': Keys.ARROW_UP, 'Down': Keys.ARROW_DOWN,
              'Left': Keys.ARROW_LEFT, 'Right': Keys.ARROW_RIGHT, 'Home': Keys.HOME, 'End': Keys.END,
              'Backspace': Keys.BACKSPACE, 'Delete': Keys.DELETE, 'Tab': Keys.TAB, 'Space': ' '}

# Prepended to every page the test server sends: WebKit's driver can neither read
# the console nor run a script before the page's own, so all three engines get
# both this one way.
CONSOLE_TAP = '''<script>(() => {
  const kept = window.__console = [];
  for (const level of ['log', 'info', 'warn', 'error']) {
    const original = console[level].bind(console);
    console[level] = (...args) => { kept.push(level + ': ' + args.map(String).join(' ')); original(...args); };
  }
  const told = (why) => why instanceof Object ? [why.name, why.message].filter(Boolean).join(': ') || JSON.stringify(why) : String(why);
  // Once the page's own handlers have had the event: what they took is no error.
  const later = (line) => (e) => setTimeout(() => { if (!e.defaultPrevented) kept.push(line(e)); });
  addEventListener('error', later((e) => 'uncaught: ' + e.message));
  addEventListener('unhandledrejection', later((e) => 'unhandled: ' + told(e.reason)));
})();</script>'''


MODIFIERS = {'Shift': Keys.SHIFT, 'Ctrl': Keys.CONTROL, 'Alt': Keys.ALT}

# What a touch screen tells the page, where the engine cannot emulate one.
TOUCH_SCRIPT = 'Object.defineProperty(Navigator.prototype, "maxTouchPoints", {get: () => 5});'


def value_of(name):
    return KEY_VALUES.get(name, name)


def chord(name):
    """A key name's modifiers and key values: 'Shift+Tab' holds Shift."""
    *held, key = name.split('+') if len(name) > 1 else [name]
    return [MODIFIERS[m] for m in held], value_of(key)


class Browser:
    """What every engine offers; the subclasses drive one each."""
    engine = ''

    def __init__(self, downloads, ratio, touch=False):
        self.downloads = downloads
        self.ratio = ratio
        self.touch = touch
        self.page_scripts = [TOUCH_SCRIPT] if touch else []
        self.version = ''

    def open(self, url, width=1280, height=900):
        raise NotImplementedError

    def new_tab(self):
        """Opens a blank tab and gives its handle; the current tab stays current."""
        raise NotImplementedError

    def switch_tab(self, handle):
        """Makes a tab the current one: what open, keys and run act on."""
        raise NotImplementedError

    def tab(self):
        raise NotImplementedError

    def close_tab(self, handle):
        """Closes a tab other than the current one."""
        raise NotImplementedError

    def keys(self, names):
        raise NotImplementedError

    def click(self, css):
        raise NotImplementedError

    def drag(self, css, points):
        raise NotImplementedError

    def prompt(self):
        """The text of the question the page has open (alert, confirm), or None."""
        raise NotImplementedError

    def answer(self, accept):
        raise NotImplementedError

    def run(self, body, *args):
        raise NotImplementedError

    def screenshot(self):
        raise NotImplementedError

    def upload(self, css, paths):
        raise NotImplementedError

    def pids(self):
        """The processes that run the page's scripts."""
        raise NotImplementedError

    def quit(self):
        raise NotImplementedError

    def console(self):
        return self.run('return window.__console || []')

    def run_async(self, body, *args):
        """Runs a function body that returns a promise; gives what it resolves to."""
        token = 'r%d' % time.monotonic_ns()
        self.run('window[arguments[0]] = undefined; Promise.resolve((function () {' + body + '}).apply(null, arguments[1]))'
                 '.then((v) => { window[arguments[0]] = {v}; }, (e) => { window[arguments[0]] = {e: String(e)}; });',
                 token, list(args))
        result = wait_for(lambda: self.run('return window[arguments[0]]', token), 'the script ' + body[:40])
        if 'e' in result:
            raise AssertionError('the script failed: ' + result['e'])
        return result.get('v')

    def shown(self, css):
        return self.run('const e = document.querySelector(arguments[0]);'
                        'return !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";', css)

    def text(self, css):
        return self.run('const e = document.querySelector(arguments[0]); return e ? e.innerText : null;', css)

    def rect(self, css):
        return self.run('const r = document.querySelector(arguments[0]).getBoundingClientRect();'
                        'return {x: r.x, y: r.y, width: r.width, height: r.height};', css)

    def focused(self):
        return self.run('return document.activeElement ? document.activeElement.id : null')

    def url(self):
        return self.run('return location.href')

    def title(self):
        return self.run('return document.title')

    def fill(self, css, text):
        """Types into a field as a user would, replacing what it held."""
        self.click(css)
        self.run('document.querySelector(arguments[0]).select()', css)
        self.keys(list(text))

    def choose(self, css, value):
        """Picks an option of a select: the change a user's pick makes."""
        self.run('const s = document.querySelector(arguments[0]); s.focus(); s.value = arguments[1];'
                 's.dispatchEvent(new Event("input", {bubbles: true}));'
                 's.dispatchEvent(new Event("change", {bubbles: true}));', css, value)

    def downloaded(self, name):
        """A file the page saved, once complete; taken out of the folder."""
        path = os.path.join(self.downloads, name)
        # Each engine writes a partial file beside it first (.crdownload, .part...)
        # or an empty one in its place: complete once it has held its size.
        sizes = []

        def complete():
            if not os.path.exists(path) or [n for n in os.listdir(self.downloads) if n.startswith(name) and n != name]:
                return False
            sizes.append(os.path.getsize(path))
            return sizes[-1] > 0 and sizes[-2:] == sizes[-1:] * 2
        wait_for(complete, 'the download ' + name)
        with open(path, 'rb') as f:
            data = f.read()
        os.remove(path)
        return data

    def clear_storage(self, origin_url):
        """Empties the origin's IndexedDB and local storage, from a page of the origin."""
        self.open(origin_url)
        self.run_async('localStorage.clear(); sessionStorage.clear();'
                       'return indexedDB.databases().then((all) => Promise.all(all.map((db) => new Promise((done, fail) => {'
                       '  const r = indexedDB.deleteDatabase(db.name);'
                       '  r.onsuccess = done; r.onerror = () => fail(r.error); r.onblocked = () => fail("blocked");'
                       '}))));')


class Selenium:
    """What Chromium and WebKit share: a selenium driver in self.driver."""

    def keys(self, names):
        actions = ActionChains(self.driver)
        for name in names:
            held, key = chord(name)
            for m in held:
                actions.key_down(m)
            actions.send_keys(key)
            for m in reversed(held):
                actions.key_up(m)
        actions.perform()

    def click(self, css):
        # As a user scrolls to a control: WebKit's driver does not scroll the
        # side panel, which scrolls on its own, to one below its fold.
        self.run('document.querySelector(arguments[0]).scrollIntoView({block: "nearest"})', css)
        self.driver.find_element('css selector', css).click()

    def drag(self, css, points):
        self.run('document.querySelector(arguments[0]).scrollIntoView({block: "center"})', css)
        element = self.driver.find_element('css selector', css)
        actions = ActionChains(self.driver)
        actions.move_to_element_with_offset(element, *points[0]).click_and_hold()
        for point in points[1:]:
            actions.move_to_element_with_offset(element, *point)
        actions.release().perform()

    def prompt(self):
        try:
            return self.driver.switch_to.alert.text
        except Exception:  # no question open
            return None

    def answer(self, accept):
        alert = self.driver.switch_to.alert
        alert.accept() if accept else alert.dismiss()

    def run(self, body, *args):
        return self.driver.execute_script(body, *args)

    def upload(self, css, paths):
        self.driver.find_element('css selector', css).send_keys('\n'.join(paths))

    def new_tab(self):
        current, known = self.driver.current_window_handle, set(self.driver.window_handles)
        self.driver.switch_to.new_window('tab')
        handle = (set(self.driver.window_handles) - known).pop()
        self.driver.switch_to.window(current)
        return handle

    def switch_tab(self, handle):
        self.driver.switch_to.window(handle)

    def tab(self):
        return self.driver.current_window_handle

    def close_tab(self, handle):
        current = self.driver.current_window_handle
        self.driver.switch_to.window(handle)
        self.driver.close()
        self.driver.switch_to.window(current)


class Chromium(Selenium, Browser):
    engine = 'chromium'

    def __init__(self, downloads=None, ratio=1, touch=False, mobile=False, extra_args=()):
        super().__init__(downloads, ratio)
        self.touch, self.mobile = touch, mobile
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
            self.cdp('Page.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': downloads})
        if touch:
            self.cdp('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        self.version = self.driver.capabilities.get('browserVersion', '?')

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def open(self, url, width=1280, height=900):
        if not self.mobile:  # a phone keeps the size it was made with
            self.cdp('Emulation.setDeviceMetricsOverride',
                     {'width': width, 'height': height, 'deviceScaleFactor': self.ratio, 'mobile': self.touch})
        self.driver.get(url)

    def screenshot(self):
        return base64.b64decode(self.cdp('Page.captureScreenshot', {'format': 'png'})['data'])

    def pids(self):
        return descendants(self.driver.service.process.pid, b'--type=renderer')

    def quit(self):
        self.driver.quit()


class Firefox(Browser):
    """Firefox ESR through the WebDriver BiDi it serves itself."""
    engine = 'firefox'

    def __init__(self, downloads, ratio=1, touch=False):
        super().__init__(downloads, ratio, touch)
        self.profile = tempfile.mkdtemp(prefix='wavedemo-firefox-')
        prefs = {
            'browser.download.dir': downloads, 'browser.download.folderList': 2,
            'browser.download.useDownloadDir': True, 'browser.download.always_ask_before_handling_new_types': False,
            'browser.download.start_downloads_in_tmp_dir': False, 'browser.download.alwaysOpenPanel': False,
            'browser.shell.checkDefaultBrowser': False, 'datareporting.policy.dataSubmissionEnabled': False,
            'toolkit.telemetry.reportingpolicy.firstRun': False, 'browser.startup.homepage_override.mstone': 'ignore',
            'app.update.disabledForTesting': True, 'remote.prefs.recommended': True,
            'media.autoplay.default': 1,  # sound only after a gesture, as browsers ship
        }
        with open(os.path.join(self.profile, 'user.js'), 'w') as f:
            for key, value in prefs.items():
                f.write('user_pref(%s, %s);\n' % (json.dumps(key), json.dumps(value)))
        port = free_port()
        self.process = subprocess.Popen(
            ['firefox-esr', '--headless', '--no-remote', '--profile', self.profile,
             '--remote-debugging-port', str(port), '--remote-allow-hosts', 'localhost', 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
            env=dict(os.environ, MOZ_HEADLESS='1'))
        self.loop = asyncio.new_event_loop()
        self.thread = threading.Thread(target=self.loop.run_forever, daemon=True)
        self.thread.start()
        self.pending, self.next_id = {}, 0
        self.prompts = {}  # the open question of each tab
        try:
            self.socket = wait_for(lambda: self._call(self._connect(port)), 'Firefox to serve BiDi', timeout=60)
            # A question the page asks stays open until the test answers it.
            session = self.send('session.new', {'capabilities': {'alwaysMatch': {
                'acceptInsecureCerts': True, 'unhandledPromptBehavior': {'default': 'ignore'}}}})
            self.version = session['capabilities']['browserVersion']
            self.send('session.subscribe', {'events': ['browsingContext.userPromptOpened',
                                                       'browsingContext.userPromptClosed']})
            # The window Firefox starts with never has the system's focus here
            # (no element matches :focus); one the session opens has.
            first = self.send('browsingContext.getTree', {})['contexts'][0]['context']
            self.context = self.send('browsingContext.create', {'type': 'window'})['context']
            self.send('browsingContext.close', {'context': first})
        except BaseException:
            self.quit()
            raise

    async def _connect(self, port):
        try:
            socket_ = await websockets.client.connect('ws://127.0.0.1:%d/session' % port, max_size=None,
                                                      ping_interval=None, open_timeout=5)
        except Exception:  # not listening yet
            return None
        self.loop.create_task(self._read(socket_))
        return socket_

    async def _read(self, socket_):
        async for message in socket_:
            reply = json.loads(message)
            if reply.get('type') == 'event':
                params = reply['params']
                if reply['method'] == 'browsingContext.userPromptOpened':
                    self.prompts[params['context']] = params.get('message', '')
                elif reply['method'] == 'browsingContext.userPromptClosed':
                    self.prompts.pop(params['context'], None)
                continue
            future = self.pending.pop(reply.get('id'), None)
            if future is not None:
                future.set_result(reply)

    def _call(self, coroutine, timeout=WAIT_S + 10):
        return asyncio.run_coroutine_threadsafe(coroutine, self.loop).result(timeout)

    async def _send(self, method, params):
        self.next_id += 1
        future = self.loop.create_future()
        self.pending[self.next_id] = future
        await self.socket.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        return await future

    def send(self, method, params):
        reply = self._call(self._send(method, params))
        if reply.get('type') == 'error':
            raise AssertionError('%s: %s: %s' % (method, reply.get('error'), reply.get('message')))
        return reply['result']

    def open(self, url, width=1280, height=900):
        self.send('browsingContext.setViewport', {'context': self.context,
                                                  'viewport': {'width': width, 'height': height},
                                                  'devicePixelRatio': self.ratio})
        self.send('browsingContext.navigate', {'context': self.context, 'url': url, 'wait': 'complete'})

    def new_tab(self):
        return self.send('browsingContext.create', {'type': 'tab', 'background': True})['context']

    def switch_tab(self, handle):
        self.context = handle
        self.send('browsingContext.activate', {'context': handle})

    def tab(self):
        return self.context

    def close_tab(self, handle):
        self.send('browsingContext.close', {'context': handle})

    def keys(self, names):
        steps = []
        for name in names:
            held, value = chord(name)
            steps += [{'type': 'keyDown', 'value': m} for m in held]
            steps += [{'type': 'keyDown', 'value': value}, {'type': 'keyUp', 'value': value}]
            steps += [{'type': 'keyUp', 'value': m} for m in reversed(held)]
        self.send('input.performActions', {'context': self.context,
                                           'actions': [{'type': 'key', 'id': 'keyboard', 'actions': steps}]})

    def _element(self, css):
        found = self.send('script.evaluate', {
            'expression': 'document.querySelector(%s)' % json.dumps(css), 'awaitPromise': False,
            'target': {'context': self.context}, 'resultOwnership': 'none'})
        result = found.get('result', {})
        if result.get('type') != 'node':
            raise AssertionError('no element ' + css)
        return {'sharedId': result['sharedId']}

    def click(self, css):
        self.run('document.querySelector(arguments[0]).scrollIntoView({block: "nearest"})', css)
        origin = {'type': 'element', 'element': self._element(css)}
        self.send('input.performActions', {'context': self.context, 'actions': [{
            'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'},
            'actions': [{'type': 'pointerMove', 'x': 0, 'y': 0, 'origin': origin},
                        {'type': 'pointerDown', 'button': 0}, {'type': 'pointerUp', 'button': 0}]}]})

    def drag(self, css, points):
        self.run('document.querySelector(arguments[0]).scrollIntoView({block: "center"})', css)
        origin = {'type': 'element', 'element': self._element(css)}
        moves = [{'type': 'pointerMove', 'x': round(x), 'y': round(y), 'origin': origin} for x, y in points]
        self.send('input.performActions', {'context': self.context, 'actions': [{
            'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'},
            'actions': [moves[0], {'type': 'pointerDown', 'button': 0}, *moves[1:],
                        {'type': 'pointerUp', 'button': 0}]}]})

    def prompt(self):
        return self.prompts.get(self.context)

    def answer(self, accept):
        self.send('browsingContext.handleUserPrompt', {'context': self.context, 'accept': accept})

    def run(self, body, *args):
        reply = self.send('script.callFunction', {
            'functionDeclaration': 'function () {' + body + '\n}',
            'arguments': [to_remote(a) for a in args], 'awaitPromise': False,
            'target': {'context': self.context}, 'resultOwnership': 'none'})
        if reply.get('type') == 'exception':
            raise AssertionError('the script failed: ' + reply['exceptionDetails'].get('text', ''))
        return from_remote(reply['result'])

    def screenshot(self):
        shot = self.send('browsingContext.captureScreenshot', {'context': self.context, 'origin': 'viewport'})
        return base64.b64decode(shot['data'])

    def upload(self, css, paths):
        self.send('input.setFiles', {'context': self.context, 'element': self._element(css), 'files': list(paths)})

    def pids(self):
        # Content processes that may hold a web page; the extensions' and the
        # browser's own privileged ones do Firefox's housekeeping, not the page's.
        def hosts_pages(pid):
            try:
                with open('/proc/%d/comm' % pid) as f:
                    return f.read().strip() in ('Isolated Web Co', 'Web Content')
            except OSError:
                return False
        return [pid for pid in descendants(self.process.pid, b'-contentproc') if hosts_pages(pid)]

    def quit(self):
        try:
            if getattr(self, 'socket', None):
                try:
                    self.send('browser.close', {})
                except Exception:
                    pass
        finally:
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, 9)
                self.process.wait()
            self.loop.call_soon_threadsafe(self.loop.stop)
            self.thread.join(timeout=5)
            if not self.loop.is_running():
                self.loop.close()
            shutil.rmtree(self.profile, ignore_errors=True)


def to_remote(value):
    """A Python value as a BiDi local value."""
    if value is None:
        return {'type': 'undefined'}
    if isinstance(value, bool):
        return {'type': 'boolean', 'value': value}
    if isinstance(value, (int, float)):
        return {'type': 'number', 'value': value}
    if isinstance(value, str):
        return {'type': 'string', 'value': value}
    if isinstance(value, (list, tuple)):
        return {'type': 'array', 'value': [to_remote(v) for v in value]}
    if isinstance(value, dict):
        return {'type': 'object', 'value': [[k, to_remote(v)] for k, v in value.items()]}
    raise TypeError(value)


def from_remote(remote):
    """A BiDi remote value as Python, as selenium gives a script's result."""
    kind, value = remote.get('type'), remote.get('value')
    if kind in ('undefined', 'null'):
        return None
    if kind == 'number':
        if isinstance(value, str):  # NaN, -0, Infinity
            return float(value.replace('Infinity', 'inf'))
        return value
    if kind in ('string', 'boolean'):
        return value
    if kind in ('array', 'set', 'nodelist', 'htmlcollection'):
        return [from_remote(v) for v in value or []]
    if kind in ('object', 'map'):
        return {(k if isinstance(k, str) else from_remote(k)): from_remote(v) for k, v in value or []}
    return remote


class WebKit(Selenium, Browser):
    """WebKitGTK's MiniBrowser through WebKitWebDriver, on an Xvfb of its own."""
    engine = 'webkit'

    def __init__(self, downloads, ratio=1, touch=False):
        super().__init__(downloads, ratio, touch)
        self.xvfb, display = start_xvfb()
        self.home = tempfile.mkdtemp(prefix='wavedemo-webkit-')
        os.makedirs(os.path.join(self.home, '.config'))
        with open(os.path.join(self.home, '.config', 'user-dirs.dirs'), 'w') as f:
            f.write('XDG_DOWNLOAD_DIR="%s"\n' % downloads)
        # The browser's own toolbar, shrunk: at its natural width it keeps the
        # window, and so the page, wider than a phone.
        os.makedirs(os.path.join(self.home, '.config', 'gtk-3.0'))
        with open(os.path.join(self.home, '.config', 'gtk-3.0', 'gtk.css'), 'w') as f:
            f.write('entry { min-width: 0; font-size: 1px; padding: 0; } button { min-width: 0; padding: 0; }\n')
        env = {'DISPLAY': display, 'HOME': self.home, 'XDG_CONFIG_HOME': os.path.join(self.home, '.config'),
               'XDG_DOWNLOAD_DIR': downloads, 'NO_AT_BRIDGE': '1',
               # Painted on the processor: Mesa's software GL, all there is under
               # Xvfb, now and then crashes WebKit's painting threads on a loaded
               # machine, and the page with them. (Without compositing as well,
               # its screenshots wait for ever.)
               'WEBKIT_SKIA_ENABLE_CPU_RENDERING': '1',
               # GTK's scale is the device pixel ratio, a whole number fixed at start.
               'GDK_SCALE': str(int(ratio))}
        assert ratio == int(ratio), 'webkit: the device pixel ratio is a whole number under Xvfb'

        saved = {k: os.environ.get(k) for k in env}
        os.environ.update(env)
        try:
            # Debian's selenium passes the options on the way it itself deprecates.
            warnings.filterwarnings('ignore', category=DeprecationWarning, module=r'selenium\.')
            options = webdriver.WebKitGTKOptions()
            options.binary_location = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
            options.add_argument('--automation')
            self.driver = webdriver.WebKitGTK(executable_path='/usr/bin/WebKitWebDriver', options=options,
                                              service_log_path=os.environ.get('WAVEDEMO_WEBKIT_LOG', os.devnull))
        except BaseException:
            self.xvfb.kill()
            raise
        finally:
            for k, v in saved.items():
                if v is None:
                    os.environ.pop(k, None)
                else:
                    os.environ[k] = v
        self.driver.set_script_timeout(WAIT_S)
        self.driver.set_page_load_timeout(WAIT_S)
        self.version = self.driver.capabilities.get('browserVersion', '?')
        # No window manager gives the window the keyboard's focus; without it no
        # element matches :focus.
        try:
            subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--class', 'MiniBrowser',
                            'windowfocus', '--sync'], env=dict(os.environ, DISPLAY=display), check=True,
                           timeout=WAIT_S, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except BaseException:
            self.quit()
            raise

    def open(self, url, width=1280, height=900):
        # Sized on the page shown now, too, so that the new one loads at its size
        # as in the other engines, not resized after its start.
        self.fit(width, height)
        self.driver.get(url)
        self.fit(width, height)

    def fit(self, width, height):
        # The window's size holds its frame: grow it by what the viewport lacks.
        for _ in range(4):
            inner = self.run('return [innerWidth, innerHeight]')
            if inner == [width, height]:
                break
            outer = self.driver.get_window_size()
            self.driver.set_window_size(outer['width'] + width - inner[0], outer['height'] + height - inner[1])
            time.sleep(0.2)
        else:
            raise AssertionError('webkit: the viewport stays %r, not %dx%d' % (inner, width, height))

    def screenshot(self):
        return self.driver.get_screenshot_as_png()

    def pids(self):
        return descendants(self.driver.service.process.pid, b'WebKitWebProcess')

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.xvfb.kill()
            self.xvfb.wait()
            shutil.rmtree(self.home, ignore_errors=True)


def launch(engine, downloads, ratio=1, touch=False):
    return {'chromium': Chromium, 'firefox': Firefox, 'webkit': WebKit}[engine](downloads, ratio, touch)


def start_xvfb():
    """An Xvfb on a display it picks itself; gives the process and ':N'."""
    read, write = os.pipe()
    process = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '3200x3200x24', '-nolisten', 'tcp'],
                               pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        process.kill()
        raise AssertionError('Xvfb did not start')
    return process, ':' + number


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def descendants(root, mark):
    """The processes under `root` whose command line holds `mark`."""
    children = {}
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open('/proc/%s/stat' % pid) as f:
                ppid = int(f.read().rsplit(')', 1)[1].split()[1])
            children.setdefault(ppid, []).append(int(pid))
        except (OSError, IndexError, ValueError):
            pass
    found, todo = [], [root]
    while todo:
        for child in children.get(todo.pop(), []):
            todo.append(child)
            try:
                with open('/proc/%d/cmdline' % child, 'rb') as f:
                    if mark in f.read():
                        found.append(child)
            except OSError:
                pass
    return found


def wait_for(check, what, timeout=WAIT_S):
    end = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError('timed out waiting for ' + what)
        time.sleep(0.05)


# Which engines a test runs in. Every page test names them; each engine left out
# is named with what it cannot do, which the skipped test then says.
ENGINE = os.environ.get('WAVEDEMO_ENGINE', 'chromium')


def engines(*names, **cannot):
    """Marks a test (or every test of a class): runs in `names`; each engine in
    `cannot` is skipped, saying why."""
    unknown = set(names) | set(cannot)
    assert unknown <= set(ENGINES), 'unknown engines: %s' % (unknown - set(ENGINES))
    assert set(names) | set(cannot) == set(ENGINES), 'name every engine: %s' % (set(ENGINES) - unknown)

    def mark(test):
        test.engines, test.cannot = names, cannot
        return test
    return mark


ALL = ENGINES


def why_not(test_case):
    """Why the running engine cannot run this test, or None when it runs it."""
    method = getattr(test_case, test_case._testMethodName)
    marked = method if hasattr(method, 'engines') else test_case
    if not hasattr(marked, 'engines'):
        raise AssertionError('%s names no engines: mark it with @engines' % test_case.id())
    if ENGINE in marked.engines:
        return None
    return '%s cannot run it: %s' % (ENGINE, marked.cannot[ENGINE])
