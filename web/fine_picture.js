// A picture the page draws itself at device pixels, where the browser's own
// scaling would not keep the columns even: from the canvas the module paints
// (the framebuffer's size) onto a canvas of the shown size laid over it. Each
// emulated column covers the device columns from floor(x * W / w) to
// floor((x + 1) * W / w), and each row likewise.
'use strict';

const finePicture = (() => {
  // Which emulated pixel each of `shown` device pixels shows.
  function spread(own, shown) {
    const of = new Int32Array(shown);
    for (let x = 0; x < own; ++x) {
      const end = Math.floor((x + 1) * shown / own);
      for (let d = Math.floor(x * shown / own); d < end; ++d) of[d] = x;
    }
    return of;
  }

  const firstShown = (row, own, shown) => Math.floor(row * shown / own);

  // Draws rows [first, first + rows) of `source` onto `target`, sized to
  // width x height device pixels; a new size draws every row.
  function copy(source, target, width, height, first = 0, rows = source.height) {
    if (!source.width || !source.height) return;
    const own = source.width + 'x' + source.height;
    if (target.width !== width || target.height !== height || target.own !== own) {
      target.width = width;
      target.height = height;
      target.own = own;
      target.columns = spread(source.width, width);
      target.rows = spread(source.height, height);
      first = 0;
      rows = source.height;
    }
    const from = new Uint32Array(source.getContext('2d').getImageData(0, first, source.width, rows).data.buffer);
    const top = firstShown(first, source.height, height), end = firstShown(first + rows, source.height, height);
    if (end <= top) return;
    const band = new ImageData(width, end - top);
    const to = new Uint32Array(band.data.buffer);
    const { columns } = target;
    for (let y = top; y < end; ++y) {
      const at = (target.rows[y] - first) * source.width, row = (y - top) * width;
      for (let x = 0; x < width; ++x) to[row + x] = from[at + columns[x]];
    }
    target.getContext('2d').putImageData(band, 0, top);
  }

  return { copy };
})();
