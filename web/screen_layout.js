// The screen and the wavelet view on the page, at the sizes the module lays out
// for the space there is (frame/page_layout.h): the page measures the space in
// device pixels, asks, and puts the pictures on whole device pixels.
'use strict';

const pageLayout = (() => {
  const $ = (id) => document.getElementById(id);

  // The height #main leaves for the pictures in the window: what its other
  // parts, its gaps and the page's padding do not take.
  function spaceDown() {
    const main = $('main'), area = $('screen-area');
    const style = getComputedStyle(main), page = getComputedStyle($('page'));
    let taken = parseFloat(page.paddingTop) + parseFloat(page.paddingBottom);
    const shown = [...main.children].filter((child) => {
      const style = getComputedStyle(child);
      return child !== area && style.display !== 'none' && style.position !== 'absolute';
    });
    for (const child of shown) taken += child.getBoundingClientRect().height;
    taken += shown.length * (parseFloat(style.rowGap) || 0);
    return window.innerHeight - taken;
  }

  // Room the focus ring takes on each side of the screen.
  const ring = () => parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--ring')) || 0;

  // `ask(w, h)` gives the module's layout for a space in device pixels.
  function measure(ask, ratio) {
    const width = $('screen-area').clientWidth - 2 * ring(), down = spaceDown();
    return { layout: ask(Math.floor(width * ratio), Math.floor((down - 2 * ring()) * ratio)), down };
  }

  // Lays the pictures out: `shown` are the canvases shown (the screen, and the
  // view when it is beside it), `fine` the canvases laid over them where the
  // page draws the pictures itself. Where the pictures would have to scroll
  // beside the controls, the controls go below them if that lets them fit.
  function place(ask, shown, fine) {
    const ratio = window.devicePixelRatio || 1;
    const two = shown.length > 1;
    const page = $('page'), area = $('screen-area'), box = $('pictures');
    const ask2 = (w, h) => ask(w, h, ratio, two);
    const wasBelow = page.classList.contains('side-below');
    page.classList.remove('side-below');
    area.style.height = '';
    let got = measure(ask2, ratio);
    if (got.layout.scrolls && two && getComputedStyle(page).flexDirection !== 'column') {
      page.classList.add('side-below');
      const below = measure(ask2, ratio);
      if (!below.layout.scrolls) got = below;
      else page.classList.remove('side-below');
    }
    if (wasBelow !== page.classList.contains('side-below')) got = measure(ask2, ratio);
    const layout = got.layout;
    // In a column the page scrolls: the area is as tall as its pictures, up to the window.
    const inColumn = getComputedStyle(page).flexDirection === 'column';
    area.style.height = (inColumn ? Math.min(layout.down / ratio + 2 * ring(), got.down) : got.down) + 'px';
    box.classList.toggle('stacked', layout.stacked);
    box.style.gap = layout.gap / ratio + 'px';
    for (const picture of shown) {
      picture.style.width = layout.width / ratio + 'px';
      picture.style.height = layout.height / ratio + 'px';
    }
    // Centred, where a box can start exactly on a device pixel.
    const q = layout.quantum, edge = ring() * ratio;
    const at = area.getBoundingClientRect();
    const left = (at.left + window.scrollX) * ratio, top = (at.top + window.scrollY) * ratio;
    const x = q * Math.ceil((left + Math.max(edge, (area.clientWidth * ratio - layout.across) / 2)) / q);
    const y = q * Math.ceil((top + Math.max(edge, (area.clientHeight * ratio - layout.down) / 2)) / q);
    box.style.marginLeft = (x - left) / ratio + 'px';
    box.style.marginTop = (y - top) / ratio + 'px';
    box.style.marginBottom = box.style.marginRight = ring() + 'px';
    area.classList.toggle('scrolls', layout.scrolls);
    fine.forEach((over, i) => {
      over.hidden = layout.direct || i >= shown.length;
      if (over.hidden) return;
      const under = shown[i], from = box.getBoundingClientRect(), to = under.getBoundingClientRect();
      over.style.left = to.left - from.left + 'px';
      over.style.top = to.top - from.top + 'px';
      over.style.width = under.style.width;
      over.style.height = under.style.height;
      finePicture.copy(under, over, layout.width, layout.height);
    });
    return layout;
  }

  return { place };
})();
