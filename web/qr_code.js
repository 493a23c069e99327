// The current link (Copy link's) as a QR code to scan from the back of a hall,
// with the link beside it. The code library is loaded when first asked for.
'use strict';

const wavedemoQr = (() => {
  const $ = (id) => document.getElementById(id);
  // At error correction LOW 300 characters make a code of at most 61 modules
  // (version 11), which a phone still reads from a projector across a hall; a
  // 1,000-character link would need 105 (version 22), and past about 2,900
  // none fits at all.
  const longestCode = 300;
  // The light border a reader needs around the code, in modules.
  const quietZone = 4;
  let linkNow = null;  // the page's: the link with its lesson file, or null
  let code = null;     // the code shown: its modules, one boolean a module

  const library = () => import('./qrcodegen.js').then((loaded) => loaded.default);

  async function show() {
    const link = await linkNow();
    if (!link) return;
    const tooLong = link.address.length > longestCode;
    $('qr-too-long').hidden = !tooLong;
    $('qr-shown').hidden = tooLong;
    if (tooLong) {
      code = null;
      $('qr-length').textContent = String(link.address.length);
      $('qr-lesson').onclick = link.download;
    } else {
      $('qr-link').textContent = link.address;
      $('qr-code').alt = 'QR code of the link ' + link.address;
      $('qr-failed').textContent = '';
      code = null;
      try {
        const { QrCode } = await library();
        const made = QrCode.encodeText(link.address, QrCode.Ecc.LOW);
        code = Array.from({ length: made.size }, (_, y) => Array.from({ length: made.size }, (__, x) => made.getModule(x, y)));
      } catch (error) {
        $('qr-failed').textContent = 'The code cannot be drawn: qrcodegen.js could not be loaded from this site.';
      }
      $('qr-code').hidden = !code;
    }
    if (!$('qr').open) $('qr').showModal();
    draw();
  }

  // As large as the dialog leaves room for, each module a whole number of
  // device pixels, so that no module is blurred or narrower than its neighbours.
  function draw() {
    if (!code || !$('qr').open) return;
    const image = $('qr-code');
    const ratio = window.devicePixelRatio || 1;
    const wide = innerWidth > innerHeight;
    const room = wide ? Math.min(innerHeight - 120, innerWidth * 0.6) : Math.min(innerWidth - 48, innerHeight - 260);
    const modules = code.length + 2 * quietZone;
    const scale = Math.max(1, Math.floor(Math.max(room, 0) * ratio / modules));
    const picture = document.createElement('canvas');
    picture.width = picture.height = modules * scale;
    const drawn = picture.getContext('2d');
    drawn.fillStyle = '#fff';
    drawn.fillRect(0, 0, picture.width, picture.height);
    drawn.fillStyle = '#000';
    code.forEach((row, y) => row.forEach((dark, x) => {
      if (dark) drawn.fillRect((x + quietZone) * scale, (y + quietZone) * scale, scale, scale);
    }));
    image.src = picture.toDataURL('image/png');
    image.style.width = image.style.height = picture.width / ratio + 'px';
  }

  // The dialog closes on Esc by itself; the focus goes back to the button.
  function setUp(currentLink) {
    linkNow = currentLink;
    $('qr-longest').textContent = String(longestCode);
    $('show-qr').addEventListener('click', show);
    $('qr-close').addEventListener('click', () => $('qr').close());
    $('qr').addEventListener('close', () => $('show-qr').focus());
    window.addEventListener('resize', draw);
  }

  return { setUp, longestCode };
})();
