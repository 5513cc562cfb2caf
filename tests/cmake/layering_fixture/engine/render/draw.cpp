#include <SDL.h>
#  include <epoxy/gl.h>
#include "engine/render/draw.h"
