// Peak memory of the windowed game as a player has it (run under a virtual display at 1280×720:
// scripts/bench.sh uses xvfb-run): sound on, the game started from its first scene, the consent,
// the menu, the garage and the level selection into the first level, then forty seconds of it
// driven by the bot. Prints the process's peak resident size and what it holds at the end: the
// pages of code and other files (the game's, Mesa's, LLVM's, shared with other programs) apart
// from its own (heap, textures and buffers, stacks).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/driver/driver.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "platform/sdl/sdl_mixer.h"
#include "platform/sdl/window_app.h"
#include "scenes/game_scenes.h"

namespace {

// From the first scene into the first level, as a new player goes, then driving.
constexpr const char* kCommands[] = {
    "start",
    "until 8 scene \"MainMenu\"",
    "click Accept_button",
    "until 12 enabled maincanvas Canvas true",
    "click OnBoardOk_button",
    "until 3 active Play true",
    "click Play",
    "until 3 scene \"inapppurchase\"",
    "until 3 active OnBoard_PopUp true",
    "press OnBoardOk",
    "press inApp",
    "press playlevel",
    "ads close",
    "until 3 scene \"crazylevelscene\"",
    "until 3 active OnBoard_PopUp true",
    "press CLManager.OnBoardOk",
    "press setLevel 0",
    "until 3 scene \"Loading\"",
    "until 30 scene \"MainScene\"",
    "until 3 active tutorialPanel true",
    "press skipTutorial",
    "until 3 clickable LvlInfoOk_button true",
    "press startok",
    "ads close",
    "autopilot on",
    "wait 40",
    "expect scene \"MainScene\"",
};

// A field of /proc/self/status in MiB.
double statusMebibytes(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
    }
    return -1.0;
}

}  // namespace

int main() {
    engine::log().setEcho(false);
    engine::EngineOptions options;
    options.mixer = std::make_unique<platform::SdlMixer>();
    options.clockStart = engine::DeviceClock{}.now();
    engine::Engine engine(std::move(options));
    scenes::addGameSystems(engine, std::nullopt);
    scenes::registerGameScenes(engine.world());
    platform::WindowOptions windowOptions;
    windowOptions.fixedTimeStep = true;
    platform::WindowApp window(engine, windowOptions);
    if (!window.isOpen()) {
        std::fprintf(stderr, "no window: %s\n", window.error().c_str());
        return 1;
    }
    curbside::Driver driver(engine);
    driver.setFrameRunner([&window] { window.step(); });
    for (const char* command : kCommands) {
        const auto reply = driver.execute(command);
        if (reply && !reply->ok) {
            std::fprintf(stderr, "%s: %s\n", command, reply->line().c_str());
            return 1;
        }
    }
    std::printf("peak memory in a level, windowed  %.0f MiB\n", statusMebibytes("VmHWM"));
    std::printf(
        "  resident at the end               %.0f MiB: %.0f MiB of code and other files, "
        "%.0f MiB the game's own\n",
        statusMebibytes("VmRSS"), statusMebibytes("RssFile") + statusMebibytes("RssShmem"),
        statusMebibytes("RssAnon"));
    return 0;
}
