/*
 * Starts runCurbside with the game's scenes and returns its exit status.
 */
#include "app/run.h"
#include "scenes/game_scenes.h"

int main(int argc, char** argv) {
    return curbside::runCurbside(argc, argv, scenes::registerGameScenes);
}
