// What the game's C++ needs from JavaScript beyond Emscripten's defaults (linked with
// --js-library).

// SDL2's Emscripten backend calls these (Emscripten's own SDL port asks for them the same way).
DEFAULT_LIBRARY_FUNCS_TO_INCLUDE.push('$autoResumeAudioContext', '$dynCall');
