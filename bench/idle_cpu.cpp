// CPU the windowed game takes while little or nothing on screen moves (run under a virtual
// display: scripts/bench.sh uses xvfb-run): the main menu over its turning city, the garage's
// turning stand, the level selection's pulsing pointer, the level paused, and a full-screen ad
// over the stopped game, each for ten seconds of the window's own loop, as a percentage of one
// core (all the process's threads, the software rasteriser's included). A running level for
// comparison. Every screen is seen as a returning player sees it: its first-visit help read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/resource.h>

#include "bench/headless_game.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/storage/save_store.h"
#include "game/level/game_manager.h"
#include "game/state/save_keys.h"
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

// Where each screen's picture goes after its measurement (the first argument), if anywhere.
std::optional<std::filesystem::path> g_screenshots;

void measure(platform::WindowApp& window, const char* what, double settleSeconds = 1.0) {
    constexpr double kSeconds = 10.0;
    window.runFor(settleSeconds);
    const double before = cpuSeconds();
    window.runFor(kSeconds);
    std::printf("%-34s %6.1f %% of one core\n", what, (cpuSeconds() - before) / kSeconds * 100.0);
    if (g_screenshots) {
        std::string name = what;
        std::replace(name.begin(), name.end(), ' ', '-');
        window.requestScreenshot(*g_screenshots / (name + ".png"));
        window.step();
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::log().setEcho(false);
    if (argc > 1) g_screenshots = argv[1];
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
    auto& save = *world.system<engine::SaveStore>();
    for (const auto key : {game::keys::kOnBoardMainMenu, game::keys::kOnBoardGarage,
                           game::keys::kOnBoardLevelSelection, game::keys::kPrivacyPolicy}) {
        save.setInt(key, 1);
    }
    // The menu opens with its loading bar (up to 11 s) and shows Play a second after it; its
    // look from then on is the one measured.
    world.loadScene("MainMenu");
    measure(window, "main menu", 13.0);
    world.loadScene("inapppurchase");
    measure(window, "garage");
    world.loadScene("crazylevelscene");
    measure(window, "level selection");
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
