#pragma once

#include "kits/traffic/car.h"
#include "scenes/level.h"
#include "game/frontend/choice.h"
