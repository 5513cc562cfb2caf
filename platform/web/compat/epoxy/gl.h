// The two libepoxy calls the renderer makes, for the browser: there the context is always
// WebGL 2, which is OpenGL ES 3.0, and its functions come with Emscripten's GLES headers.
#pragma once

#include <cstdio>

#include <GLES3/gl3.h>

/// The context's version times ten, read from its version text ("OpenGL ES 3.0 (WebGL 2.0)").
inline int epoxy_gl_version() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

inline bool epoxy_is_desktop_gl() {
    return false;
}
