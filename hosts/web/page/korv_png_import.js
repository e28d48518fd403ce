// PNG files for the import: the browser decodes the PNG (any kind: paletted, grey, RGB,
// with alpha, 8 or 16 bits), the program's converter (app/convert, as `korvantelix
// convert` does it) checks its size, blocks and colours and makes the picture file.
"use strict";
(function () {
  const Module = window.Module;

  function message() {
    return Module.UTF8ToString(Module._korv_convert_message());
  }

  // { name, bytes, palette } of the picture the PNG `file` becomes, or { error }.
  async function pngToPicture(file) {
    let bitmap;
    try {
      // The file's own numbers: no colour management, no premultiplied alpha.
      bitmap = await createImageBitmap(file, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    } catch (e) {
      return { error: "not a PNG the browser can read" };
    }
    const w = bitmap.width, h = bitmap.height;
    // A paletted PNG's bit depth from its header (1: most likely two colours, 2: four),
    // which the converter weighs when both modes have the size.
    const head = new Uint8Array(await file.slice(0, 26).arrayBuffer());
    const bits = head.length === 26 && head[25] === 3 ? head[24] : 0;
    if (!Module._korv_picture_of_pixels(0, w, h, bits)) return { error: message() };
    const canvas = document.createElement("canvas");
    canvas.width = w;
    canvas.height = h;
    const g = canvas.getContext("2d", { willReadFrequently: true });
    g.drawImage(bitmap, 0, 0);
    const rgba = g.getImageData(0, 0, w, h).data;
    const at = Module._malloc(rgba.length);
    Module.HEAPU8.set(rgba, at);
    const size = Module._korv_picture_of_pixels(at, w, h, bits);
    Module._free(at);
    if (!size) return { error: message() };
    const bytes = Module.HEAPU8.slice(Module._korv_converted(), Module._korv_converted() + size);
    return { name: file.name.replace(/\.png$/i, "") + ".PIC", bytes, palette: message() };
  }

  Module.korvPngToPicture = pngToPicture;
})();
