// The game program with the demo scenes instead of the game's, for the driver's scenarios.
#include "app/run.h"
#include "tests/app/demo_scenes.h"

int main(int argc, char** argv) {
    return curbside::runCurbside(argc, argv, demo::registerDemoScenes);
}
