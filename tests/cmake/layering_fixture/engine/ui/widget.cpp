#include "engine/ui/widget.h"
#include "engine/audio/mixer.h"
#include "engine/core/clock.h"
