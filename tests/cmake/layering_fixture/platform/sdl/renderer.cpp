#include <SDL.h>
#include <epoxy/gl.h>
#include "engine/render/draw.h"
#include "kits/minimap/map.h"
#include "engine/ui/widget.h"
