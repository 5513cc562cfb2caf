/* The level's builder.
   It needs the level rules, and nothing of the app or the platform.
*/

#include "app/main.h"
#include "platform/sdl/window.h"
#include "game/level/rules.h"
