#include <SDL.h>
#  include <epoxy/gl.h>
#include <emscripten/html5.h>
#include "engine/render/draw.h"
