#include "kits/roads/road.h"
#include "kits/minimap/map.h"
#include <btBulletDynamicsCommon.h>
#include "car_parts.h"
#include "engine/render/draw.h"

#include "kits/minimap/map.h"
