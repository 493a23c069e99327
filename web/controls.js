// The controls beside the screen that are the page's own: the adapter chooser,
// the picture and its scale, the view's page and what its map shows.
'use strict';

const pageControls = (() => {
  const $ = (id) => document.getElementById(id);
  const picturesKey = 'wavedemo.pictures-saved';

  // The chooser's adapters and the picture scales, from the frame's rules, once.
  function offer(rules, adapter) {
    const choice = $('adapter');
    if (!choice.options.length) for (const a of rules.adapters) choice.add(new Option(a.label, a.name));
    choice.value = adapter;
    const scales = $('picture-scale');
    if (!scales.options.length) for (const scale of rules.pictureScales) scales.add(new Option(scale + '×', scale));
    const view = rules.frameKeys.find((k) => k.command === 'view');
    if (view) $('toggle-view').title = view.key;
    const page = rules.frameKeys.find((k) => k.command === 'page');
    if (page) $('turn-view-page').title = `${page.key}: ${page.label}`;
    const maps = $('map-property');
    if (!maps.options.length) for (const m of rules.lab.maps) maps.add(new Option(m.label, m.word));
  }

  // The view's pixel under a click or a touch on the view as the page shows it
  // (`shown`: the canvas or its fine picture), or null off it.
  function viewPixel(shown, view, clientX, clientY) {
    const box = shown.getBoundingClientRect();
    if (!box.width || !box.height) return null;
    const x = Math.floor((clientX - box.left) * view.width / box.width);
    const y = Math.floor((clientY - box.top) * view.height / box.height);
    if (x < 0 || y < 0 || x >= view.width || y >= view.height) return null;
    return { x, y };
  }

  // The screen as a PNG, each pixel a block of scale by scale with crisp edges,
  // under the next of the frame's picture names (counted in this browser).
  function savePicture(program, rules) {
    const canvas = $('screen');
    if (canvas.hidden || !program) return;
    const scale = Number($('picture-scale').value) || rules.pictureScales[0];
    const picture = document.createElement('canvas');
    picture.width = canvas.width * scale;
    picture.height = canvas.height * scale;
    const drawn = picture.getContext('2d');
    drawn.imageSmoothingEnabled = false;
    drawn.drawImage(canvas, 0, 0, picture.width, picture.height);
    let saved = 0;
    try { saved = Number(localStorage.getItem(picturesKey)) || 0; } catch (error) { /* not kept */ }
    const name = program.pictureName(saved % rules.pictureNames + 1);
    picture.toBlob((blob) => { if (blob) wavedemoFiles.download(blob, name); }, 'image/png');
    try { localStorage.setItem(picturesKey, String(saved + 1)); } catch (error) { /* not kept */ }
  }

  return { offer, savePicture, viewPixel };
})();
