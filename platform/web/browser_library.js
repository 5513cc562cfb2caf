// What the game's C++ needs from JavaScript beyond Emscripten's defaults (linked with
// --js-library).

// SDL2's Emscripten backend calls these (Emscripten's own SDL port asks for them the same way).
DEFAULT_LIBRARY_FUNCS_TO_INCLUDE.push('$autoResumeAudioContext', '$dynCall');

mergeInto(LibraryManager.library, {
  // The canvas's pixels a CSS pixel: the screen's density, but no more pixels in all than
  // the 1280 × 720 the game's highest quality draws on a desktop (never fewer than one a CSS
  // pixel). A phone at three device pixels a point would otherwise draw some nine times that,
  // more than most phones' GPUs (or a CPU rasteriser) draw at a playable rate, for little
  // that the eye sees; at 1280 × 720 pixels a phone's screen still looks sharp. SDL asks this
  // of the page (in place of Emscripten's own) when it makes the window and on every resize;
  // the quality's lower levels draw the 3D view at fewer pixels inside it.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var kMaxPixels = 1280 * 720;
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var canvas = Module['canvas'];
    var points = canvas ? canvas.clientWidth * canvas.clientHeight : 0;
    if (!(points > 0)) return ratio;
    return Math.min(ratio, Math.max(1.0, Math.sqrt(kMaxPixels / points)));
  },
});
