"""The page's files in a real browser: a storage that refuses, two tabs, uploads,
Delete and the file list on a phone.

    WAVEDEMO_ENGINE=firefox /usr/bin/python3 tests/web/store_test.py SITE_DIR WAVEDEMO_PLAY [unittest options]
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
from browsers import ALL, engines  # noqa: E402
import web_support as ws  # noqa: E402

FIRST = '{F1}EWCOEF.TXT{Enter}'
# After FIRST, a change and a write of COEF.TXT again, and what the screen then
# shows when the write is refused: as on a full disk.
CHANGED = 'A1{Enter}E'
REFUSED_SCREEN = FIRST + CHANGED + 'W/DEV/FULL{Enter}'
QUOTA = "no origin's quota is set from outside but through Chromium's DevTools protocol"

# Fills the origin's quota with random bytes (Chromium compresses stored values,
# so zeros would fill nothing), in smaller and smaller records until even a small
# one is refused; answers with the refusal's name.
FILL_QUOTA = '''
return new Promise((done) => {
const opening = indexedDB.open('filler', 1);
opening.onupgradeneeded = () => opening.result.createObjectStore('bytes');
opening.onsuccess = async () => {
  const db = opening.result;
  const put = (size) => new Promise((resolve) => {
    const bytes = new Uint8Array(size);
    for (let at = 0; at < size; at += 65536) crypto.getRandomValues(bytes.subarray(at, at + 65536));
    const t = db.transaction('bytes', 'readwrite');
    t.objectStore('bytes').put(bytes, Math.random());
    t.oncomplete = () => resolve('');
    t.onabort = () => resolve(t.error ? t.error.name : 'AbortError');
  });
  let refusal = '';
  for (let size = 1 << 18; size >= 512; size >>= 2) {
    for (let tries = 0; tries < 200 && !(refusal = await put(size)); ++tries) {}
  }
  done(refusal);
};
opening.onerror = () => done('open: ' + opening.error);
});
'''


class StoreCase(ws.EngineCase):
    def open(self):
        self.b.open('about:blank')
        self.b.open(self.server.url('index.html'))
        ws.wait_idle(self.b)

    def typed(self, script):
        self.b.keys(ws.script_names(script))
        ws.wait_idle(self.b)

    def download(self, name):
        self.b.click('#files li[data-name="%s"] .download' % name)
        return self.b.downloaded(name)

    def upload(self, name, data):
        # Kept to the test's end: an engine may read the file after the page took it.
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, name)
        with open(path, 'wb') as f:
            f.write(data)
        self.b.upload('#upload', [path])
        return path

    def assert_refused_write(self, why):
        """After FIRST: the write of a change is refused, says `why`, keeps the old
        file, and the program takes the next keys; a reload finds the old file."""
        self.typed(CHANGED + 'WCOEF.TXT{Enter}')
        self.assertIn(why + ': THE OLD FILE IS KEPT', self.note())
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, REFUSED_SCREEN))
        self.typed('WNEW.TXT{Enter}')
        self.assertIn('NO FILE WAS MADE', self.note())
        self.typed('{F1}')
        self.assertEqual(ws.canvas_bits(self.b), ws.headless_bits(PLAY, REFUSED_SCREEN + 'W/DEV/FULL{Enter}{F1}'))
        self.assertNotIn('NEW.TXT', ws.listed_files(self.b))
        self.open()
        self.assertNotIn('NEW.TXT', ws.listed_files(self.b))
        self.assertEqual(self.download('COEF.TXT'), ws.headless_files(PLAY, FIRST)['COEF.TXT'])


@engines('chromium', firefox=QUOTA, webkit=QUOTA)
class FullQuotaTest(StoreCase):
    """A real full quota: Chromium refuses the write at commit, with an abort."""

    def test_a_write_over_the_quota_ends_as_on_a_full_disk(self):
        # Only a quota set before the origin first opens its storage holds.
        self.b.cdp('Storage.overrideQuotaForOrigin', {'origin': self.server.origin, 'quotaSize': 4 * 1024 * 1024})
        self.open()
        self.typed(FIRST)
        self.assertEqual(self.b.run_async(FILL_QUOTA), 'QuotaExceededError')
        self.assert_refused_write('DISK FULL')


@engines(*ALL)
class RefusedStorageTest(StoreCase):
    """The storage closed, switched off or silent under the running page."""
    CASES = [
        # A transaction kept busy never commits: the write is given up in time.
        ('the storage not answering',
         'const real = IDBDatabase.prototype.transaction;'
         'IDBDatabase.prototype.transaction = function (names, mode) {'
         '  const t = real.call(this, names, mode);'
         '  if (mode === "readwrite") {'
         '    const store = t.objectStore(names);'
         '    const busy = () => { store.get("busy").onsuccess = busy; };'
         '    busy();'
         '  }'
         '  return t; };',
         'THE STORAGE REFUSED THE FILE'),
        ('the connection closing',
         'IDBDatabase.prototype.transaction = function () {'
         '  throw new DOMException("The database connection is closing.", "InvalidStateError"); };',
         'THE STORAGE REFUSED THE FILE'),
        ('the storage switched off',
         'IDBDatabase.prototype.transaction = function () {'
         '  throw new DOMException("The database connection is closed.", "InvalidStateError"); };'
         'IDBFactory.prototype.open = function () {'
         '  throw new DOMException("Access to storage is not allowed.", "SecurityError"); };',
         'THE STORAGE REFUSED THE FILE'),
    ]

    def test_a_refused_write_keeps_the_old_file_and_the_next_key_works(self):
        for what, sabotage, why in self.CASES:
            with self.subTest(what):
                self.clear_storage()
                self.open()
                self.typed(FIRST)
                self.b.run(sabotage)
                self.assert_refused_write(why)

    def test_a_database_deleted_under_the_page_is_made_again(self):
        self.clear_storage()
        self.open()
        self.typed(FIRST)
        self.b.run('indexedDB.deleteDatabase("/files");')
        self.typed(CHANGED + 'WCOEF.TXT{Enter}')
        self.assertEqual(self.note(), '')
        # What the storage holds now is what the list shows: the one file written.
        self.assertEqual(ws.listed_files(self.b), ['COEF.TXT'])
        self.open()
        self.assertEqual(ws.listed_files(self.b), ['COEF.TXT'])
        self.assertEqual(self.download('COEF.TXT'), ws.headless_files(PLAY, FIRST + CHANGED + 'WCOEF.TXT{Enter}')['COEF.TXT'])


@engines(*ALL)
class TwoTabsTest(StoreCase):
    def test_two_tabs_keep_each_others_files_and_deletions(self):
        self.clear_storage()
        self.open()
        first_tab = self.b.tab()
        second_tab = self.b.new_tab()
        self.b.switch_tab(second_tab)
        self.open()

        def in_tab(tab, script):
            self.b.switch_tab(tab)
            self.typed(script)

        def wait_listed(tab, wanted, unwanted=()):
            self.b.switch_tab(tab)
            ws.wait_for(lambda: all(n in ws.listed_files(self.b) for n in wanted)
                        and not any(n in ws.listed_files(self.b) for n in unwanted), 'the list of the other tab')

        in_tab(first_tab, '{F1}EWA.TXT{Enter}')
        in_tab(second_tab, '{F1}L2{Enter}EWB.TXT{Enter}')
        wait_listed(first_tab, ['A.TXT', 'B.TXT'])
        wait_listed(second_tab, ['A.TXT', 'B.TXT'])
        self.b.click('#files li[data-name="noisy.txt"] .delete')
        wait_listed(first_tab, ['B.TXT'], ['noisy.txt'])
        # The first tab's next write neither brings the deleted file back nor
        # takes the other tab's file away.
        in_tab(first_tab, 'WC.TXT{Enter}')
        wait_listed(second_tab, ['C.TXT'])
        for tab in (first_tab, second_tab):
            self.b.switch_tab(tab)
            self.open()
            files = ws.listed_files(self.b)
            self.assertTrue({'A.TXT', 'B.TXT', 'C.TXT'} <= set(files), files)
            self.assertNotIn('noisy.txt', files)
        self.assertEqual(self.download('B.TXT'), ws.headless_files(PLAY, '{F1}L2{Enter}EWB.TXT{Enter}')['B.TXT'])
        self.b.switch_tab(first_tab)
        self.b.close_tab(second_tab)


@engines(*ALL)
class UploadAndDeleteTest(StoreCase):
    def setUp(self):
        self.clear_storage()
        self.open()

    def test_an_upload_the_storage_refuses_says_so_and_stores_nothing(self):
        self.b.run(
            'IDBObjectStore.prototype.put = function () {'
            '  throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };')
        self.upload('up.txt', b'2\n1\n2\n')
        ws.wait_for(lambda: 'UP.TXT IS NOT STORED' in self.note(), 'the refusal under the screen')
        self.assertIn("THE BROWSER'S STORAGE FOR THIS PAGE IS FULL", self.note())
        self.assertNotIn('up.txt', ws.listed_files(self.b))
        self.open()
        self.assertNotIn('up.txt', ws.listed_files(self.b))

    def test_an_upload_over_a_name_in_another_case_asks_first(self):
        self.upload('Sig.txt', b'2\n1\n2\n')
        ws.wait_for(lambda: 'Sig.txt' in ws.listed_files(self.b), 'the first upload')
        for accept in (False, True):
            self.upload('SIG.TXT', b'3\n7\n8\n9\n')
            question = ws.wait_for(self.b.prompt, 'the question')
            self.assertIn('Replace Sig.txt with the uploaded SIG.TXT', question)
            self.b.answer(accept)
        ws.wait_for(lambda: 'SIG.TXT' in ws.listed_files(self.b), 'the replacing upload')
        self.assertNotIn('Sig.txt', ws.listed_files(self.b))
        self.assertEqual(self.download('SIG.TXT'), b'3\n7\n8\n9\n')
        self.open()
        self.assertEqual([n for n in ws.listed_files(self.b) if n.upper() == 'SIG.TXT'], ['SIG.TXT'])

    def test_what_a_refused_upload_shows_is_printable(self):
        junk = bytes(range(256)) * 4
        self.upload('junk.wav', junk)
        ws.wait_for(lambda: 'JUNK.WAV' in self.note(), 'the refusal under the screen')
        shown = self.note()
        self.assertFalse([c for c in shown if ord(c) < 32 or 127 <= ord(c) < 160 or c == '\ufffd'], shown)
        self.assertNotIn('junk.txt', ws.listed_files(self.b))

    def test_delete_names_the_file_and_can_be_undone(self):
        # Written twice, the second time over the first.
        self.typed(FIRST + CHANGED + 'WCOEF.TXT{Enter}')
        kept = self.download('COEF.TXT')
        self.b.click('#files li[data-name="COEF.TXT"] .delete')
        ws.wait_for(lambda: 'COEF.TXT' not in ws.listed_files(self.b), 'the deletion')
        self.assertTrue(self.b.shown('#undo-delete'))
        self.assertIn('Deleted COEF.TXT.', self.b.text('#undo-delete'))
        self.assertEqual(self.b.focused(), 'screen')
        # Deleted is gone for the program too: neither version is read again.
        self.typed('TRCOEF.TXT{Enter}')
        self.assertIn('CANNOT OPEN COEF.TXT: THERE IS NO SUCH FILE', self.note())
        self.b.click('#undo-delete-button')
        ws.wait_for(lambda: 'COEF.TXT' in ws.listed_files(self.b), 'the file back')
        self.assertFalse(self.b.shown('#undo-delete'))
        self.open()
        self.assertEqual(self.download('COEF.TXT'), kept)


@engines(*ALL)
class PhoneFileNamesTest(StoreCase):
    # A phone's device pixels; WebKit's are whole under Xvfb.
    ratio = 3 if browsers.ENGINE == 'webkit' else 2.625
    touch = True

    def test_file_names_stay_whole_on_a_phone_held_sideways(self):
        self.clear_storage()
        self.b.open('about:blank', 915, 412)
        self.b.open(self.server.url('index.html'), 915, 412)
        ws.wait_idle(self.b)
        long_name = 'lecture-3-recording-of-the-chirp-signal.txt'
        self.upload(long_name, b'2\n1\n2\n')
        ws.wait_for(lambda: long_name in ws.listed_files(self.b), 'the upload')
        # Each name is shown whole: nothing cut off or hidden behind an ellipsis,
        # and the name and its buttons inside the page.
        shown = self.b.run('''
            return [...document.querySelectorAll('#files li')].map((li) => {
              const name = li.querySelector('.name');
              const range = document.createRange();
              range.selectNodeContents(name);
              const text = range.getBoundingClientRect(), box = name.getBoundingClientRect();
              const right = Math.max(...[...li.children].map((c) => c.getBoundingClientRect().right));
              return [li.dataset.name, name.scrollWidth <= name.clientWidth, text.right <= box.right + 0.5,
                      right <= document.documentElement.clientWidth];
            });''')
        for name, fits, text_inside, inside_page in shown:
            with self.subTest(name):
                self.assertTrue(fits and text_inside, 'the name is cut')
                self.assertTrue(inside_page, 'the row runs off the page')


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, PLAY = sys.argv[1], sys.argv[2]
    ws.EngineCase.site = SITE
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
