#pragma once

#include <string>

#include "app/driver/driver.h"
#include "bench/headless_game.h"

namespace bench {

/// The whole game played through the headless driver's commands.
class DrivenGame : public HeadlessGame {
  public:
    using HeadlessGame::HeadlessGame;

    /// Runs one command; its reply as the driver prints it ("ok ...").
    std::string run(const std::string& line) { return driver.execute(line)->line(); }
    /// Loads the level scene for what the save names and starts its run: waits for the level's
    /// card, presses start and closes the ad that comes with it.
    void startLevel() {
        run("load MainScene");
        run("until 5 clickable LvlInfoOk_button true");
        run("press startok");
        run("ads close");
    }

    curbside::Driver driver{engine};
};

}  // namespace bench
