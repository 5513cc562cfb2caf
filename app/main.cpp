#include "app/run.h"

int main(int argc, char** argv) {
    // The game's own scenes arrive with the level and front-end code.
    return curbside::runCurbside(argc, argv, {});
}
