#pragma once

#include "engine/render/draw.h"
