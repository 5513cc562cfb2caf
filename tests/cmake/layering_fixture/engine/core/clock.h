#pragma once

#include <vector>

#include "engine/scene/object.h"
#include "game/level/rules.h"
