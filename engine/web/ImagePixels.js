// Runs before the game's packed files are unpacked: each PNG among them is decoded and read back
// into plain pixels there and then, while the rest of the game may still be on its way, so the
// first frame takes ready pixels (one read of a canvas made for reading, not of a drawing one).
Module["preloadPlugins"] = Module["preloadPlugins"] || [];
Module["preloadPlugins"].push({
  canHandle: function (name) { return /\.png$/i.test(name); },
  handle: function (bytes, name, onload, onerror) {
    var url = URL.createObjectURL(new Blob([bytes], { type: "image/png" }));
    var img = new Image();
    img.onload = function () {
      URL.revokeObjectURL(url);
      var canvas = document.createElement("canvas");
      canvas.width = img.width;
      canvas.height = img.height;
      var ctx = canvas.getContext("2d", { willReadFrequently: true });
      if (ctx && img.width > 0 && img.height > 0) {
        ctx.drawImage(img, 0, 0);
        Module["skimballPixels"] = Module["skimballPixels"] || {};
        Module["skimballPixels"][name] = { width: img.width, height: img.height,
                                           data: ctx.getImageData(0, 0, img.width, img.height).data };
      }
      canvas.width = canvas.height = 0;
      onload(bytes);
    };
    img.onerror = function () {
      URL.revokeObjectURL(url);
      // The file stays, without pixels: the game logs it and draws without that image, where
      // a failed preload would hold the start for ever.
      console.warn("skimball: " + name + " is not an image this browser decodes");
      onload(bytes);
    };
    img.src = url;
  }
});
