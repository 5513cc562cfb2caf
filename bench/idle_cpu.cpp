// CPU the windowed game takes while nothing on screen moves (run under a virtual display:
// scripts/bench.sh uses xvfb-run): the level paused, and a full-screen ad over the stopped
// game, each for ten seconds of the window's own loop, as a percentage of one core (all the
// process's threads, the software rasteriser's included). A running level for comparison.
#include <cstdio>
#include <filesystem>

#include <sys/resource.h>

#include "bench/headless_game.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "game/level/game_manager.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "platform/sdl/window_app.h"

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void measure(platform::WindowApp& window, const char* what) {
    constexpr double kSeconds = 10.0;
    window.runFor(1.0);  // settle
    const double before = cpuSeconds();
    window.runFor(kSeconds);
    std::printf("%-34s %6.1f %% of one core\n", what, (cpuSeconds() - before) / kSeconds * 100.0);
}

}  // namespace

int main() {
    engine::log().setEcho(false);
    bench::HeadlessGame game;
    engine::Engine& engine = game.engine;
    engine::World& world = game.world();
    platform::WindowOptions options;
    options.dataDir = std::filesystem::temp_directory_path();
    platform::WindowApp window(engine, options);
    if (!window.isOpen()) {
        std::fprintf(stderr, "no window: %s\n", window.error().c_str());
        return 1;
    }
    std::printf("quality %s\n", window.qualityName().c_str());
    game.saveLevel(5);
    world.loadScene("MainScene");
    window.runFor(1.5);
    game::GameManager& gm = *game::GameManager::inst;
    gm.startok();
    window.runFor(1.0);
    auto& sdk = *world.system<kits::ads::MobileAdsSdk>();
    if (sdk.showing()) {
        measure(window, "level behind an interstitial");
        sdk.close();
    } else {
        std::printf("no interstitial showed at the start of the level\n");
    }
    measure(window, "running level");
    gm.PauseMenu();
    measure(window, "level paused");
    return 0;
}
