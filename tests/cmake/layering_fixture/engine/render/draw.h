#pragma once

#include "engine/scene/object.h"
