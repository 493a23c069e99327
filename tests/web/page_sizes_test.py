"""Every emulated pixel on every screen: the page at the sizes students use, set
through the browser's viewport and device pixel ratio, shot at device pixels and
compared with wavedemo-play's picture of the same keys.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/page_sizes_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]

A picture passes when, cut into runs of identical device rows and columns, it
is wavedemo-play's picture cut the same way, and every run of k emulated rows
(columns) covers k times the same whole number of device pixels, or, where the
step is fractional, between k times its floor and k times its ceiling. A
dropped or doubled column fails either way.
"""
import base64
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402

KEYS = '{F1}ETCE'
# Width, height, device pixels a CSS pixel, touch; each also turned (portrait
# for the desktops, landscape for the phone and the tablet).
SIZES = [
    (1280, 720, 1, False),
    (1366, 768, 1, False),
    (1440, 900, 1, False),
    (1920, 1080, 1, False),
    (390, 844, 3, True),
    (820, 1180, 2, True),
]
# Other adapters, whose rows take a fractional step in the 4:3 shape.
OTHER_ADAPTERS = [('hercules', 1366, 768, 1, False), ('ega-mono', 390, 844, 3, True), ('cga', 1920, 1080, 1, False)]

# The picture at device pixels, from a screenshot the page decodes: runs of
# identical rows and columns, and one bit for each run of both.
CUT_INTO_RUNS = '''
const [png, x0, y0, w, h] = arguments;
const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
return createImageBitmap(new Blob([bytes], { type: 'image/png' })).then((bitmap) => {
  const c = new OffscreenCanvas(w, h);
  const g = c.getContext('2d');
  g.drawImage(bitmap, -x0, -y0);
  const d = g.getImageData(0, 0, w, h).data;
  const bit = (x, y) => (d[4 * (y * w + x)] > 127 ? 1 : 0);
  const sameRow = (a, b) => { for (let x = 0; x < w; ++x) if (bit(x, a) !== bit(x, b)) return false; return true; };
  const sameColumn = (a, b) => { for (let y = 0; y < h; ++y) if (bit(a, y) !== bit(b, y)) return false; return true; };
  const runs = (n, same) => {
    const out = [];
    for (let i = 0; i < n; ++i) { if (i > 0 && same(i - 1, i)) ++out[out.length - 1][1]; else out.push([i, 1]); }
    return out;
  };
  const rows = runs(h, sameRow), columns = runs(w, sameColumn);
  let bits = '';
  for (const [y] of rows) for (const [x] of columns) bits += bit(x, y);
  return { rows: rows.map((r) => r[1]), columns: columns.map((c) => c[1]), bits };
});
'''


def runs(items):
    """[first index, length] of each run of equal neighbours."""
    out = []
    for i, item in enumerate(items):
        if i and item == items[i - 1]:
            out[-1][1] += 1
        else:
            out.append([i, 1])
    return out


def cut_into_runs(width, height, bits):
    """The same cut of wavedemo-play's picture: run lengths in emulated pixels."""
    rows = [bits[y * width:(y + 1) * width] for y in range(height)]
    row_runs = runs(rows)
    column_runs = runs([''.join(rows[y][x] for y in range(height)) for x in range(width)])
    reduced = ''.join(rows[y][x] for y, _ in row_runs for x, _ in column_runs)
    return [n for _, n in row_runs], [n for _, n in column_runs], reduced


def cases():
    for width, height, ratio, touch in SIZES:
        for w, h in ((width, height), (height, width)):
            for view in (False, True):
                yield 'vga', w, h, ratio, touch, view
    for adapter, w, h, ratio, touch in OTHER_ADAPTERS:
        yield adapter, w, h, ratio, touch, True


@engines(*ALL)
class PageSizesTest(ws.EngineCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.expected = {}

    def headless(self, adapter, which):
        key = (adapter, which)
        if key not in self.expected:
            png, _, _, view = ws.play(PLAY, KEYS, adapter)
            for name, data in (('screen', png), ('view', view)):
                w, h, grey = ws.read_png(data)
                self.expected[(adapter, name)] = (w, h, cut_into_runs(w, h, ws.bits_of_grey(grey)))
        return self.expected[key]

    def show(self, adapter, w, h, ratio, touch, view):
        b = self.on_screen(ratio, touch)
        # A query of its own: a new page, not a jump within the last one.
        b.open(self.server.url('index.html?adapter=%s&size=%dx%d%s#keys=%s'
                               % (adapter, w, h, 'v' if view else '', KEYS.replace('{', '%7B').replace('}', '%7D'))),
               w, h)
        ws.wait_idle(b)
        if view:
            b.run('document.getElementById("toggle-view").click()')
            ws.wait_for(lambda: b.run('return !document.getElementById("view").hidden'), 'the view')
            ws.wait_idle(b)

    def shot_of(self, which, ratio):
        """The picture's device rectangle and its runs, from a screenshot."""
        b = self.b
        b.run('document.getElementById(arguments[0]).scrollIntoView({block: "nearest", inline: "nearest"})', which)
        ws.painted(b)
        box = b.run('const r = document.getElementById(arguments[0]).getBoundingClientRect();'
                    'return [r.left, r.top, r.width, r.height, innerWidth, innerHeight];', which)
        left, top, width, height, inner_w, inner_h = [v * ratio for v in box]
        for v in (left, top, width, height):
            self.assertAlmostEqual(v, round(v), delta=0.02, msg='%s not on whole device pixels: %r' % (which, box))
        left, top, width, height = (round(v) for v in (left, top, width, height))
        self.assertTrue(0 <= left and left + width <= inner_w and 0 <= top and top + height <= inner_h,
                        '%s not wholly in view: %r' % (which, box))
        png = base64.b64encode(b.screenshot()).decode()
        self.assertEqual(len(png) > 0, True)
        return width, height, b.run_async(CUT_INTO_RUNS, png, left, top, width, height)

    def assert_every_pixel(self, adapter, which, ratio):
        fw, fh, (rows, columns, bits) = self.headless(adapter, which)
        width, height, got = self.shot_of(which, ratio)
        self.assertGreaterEqual(width, fw, 'shown below its size: columns dropped')
        self.assertEqual(got['bits'], bits, 'the picture differs from wavedemo-play\'s')
        for runs, shown, device, emulated in ((got['columns'], columns, width, fw), (got['rows'], rows, height, fh)):
            step = device / emulated
            low, high = math.floor(step), math.ceil(step)
            for length, k in zip(runs, shown):
                self.assertTrue(k * low <= length <= k * high,
                                '%d emulated pixels on %d device pixels at a step of %.3f' % (k, length, step))
        return width / fw

    def test_every_emulated_pixel_at_every_size(self):
        for adapter, w, h, ratio, touch, view in cases():
            with self.subTest(adapter=adapter, size='%dx%d@%g' % (w, h, ratio), view=view):
                self.show(adapter, w, h, ratio, touch, view)
                scale = self.assert_every_pixel(adapter, 'screen', ratio)
                if view:
                    self.assertEqual(self.assert_every_pixel(adapter, 'view', ratio), scale,
                                     'the view at another size than the screen')
                # Whole steps wherever a device pixel shows.
                if ratio < 2:
                    self.assertEqual(scale, int(scale))


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    ws.EngineCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
