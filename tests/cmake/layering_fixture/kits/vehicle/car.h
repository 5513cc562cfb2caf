#pragma once

#include <btBulletDynamicsCommon.h>

#include "kits/roads/road.h"
