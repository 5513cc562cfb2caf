#include <SDL.h>

#include "kits/vehicle/car.h"
