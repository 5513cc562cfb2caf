// Memory of a long headless run of the level scene: the clock kept from running out, the car
// driven round the city by the bot among the traffic, and the process's resident size printed
// at fixed points of game time. A run that holds steady shows the same figure from the first
// minute on; anything kept per frame shows as a steady climb.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/headless_game.h"
#include "bench/stats.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_mixer.h"
#include "engine/core/log.h"
#include "game/level/game_manager.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/vehicle/driver_bot.h"

namespace {

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

const char* stateName(game::RunState state) {
    switch (state) {
        case game::RunState::Briefing:
            return "briefing";
        case game::RunState::Running:
            return "running";
        case game::RunState::Paused:
            return "paused";
        case game::RunState::Info:
            return "info";
        case game::RunState::Won:
            return "won";
        case game::RunState::Failed:
            return "failed";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    const int lastMinute = argc > 1 ? std::atoi(argv[1]) : 60;
    constexpr int kLevel = 5;
    constexpr int kFramesPerMinute = 60 * 60;

    engine::log().setEcho(false);
    bench::HeadlessGame game;
    engine::Engine& engine = game.engine;
    engine::World& world = game.world();
    game.saveLevel(kLevel);

    world.loadScene("MainScene");
    for (int i = 0; i < 63; ++i) engine.frame(1.0 / 60.0);
    game::GameManager& gm = *game::GameManager::inst;
    gm.startok();
    world.system<kits::ads::MobileAdsSdk>()->close();

    // Round the other levels' first destinations, so that the run never reaches its own
    // passenger and stays a running level.
    std::vector<glm::vec3> stops;
    for (size_t i = 0; i < gm.Levels.size(); ++i) {
        if (static_cast<int>(i) == kLevel || !gm.Levels[i]) continue;
        if (engine::GameObject* first = gm.Levels[i]->child(0))
            stops.push_back(first->transform().position());
    }
    engine::GameObject* car = gm.Player[0].get();
    auto& bot = car->addComponent<kits::DriverBot>();
    size_t nextStop = 0;
    int arrivals = 0;
    bot.driveTo(stops[nextStop]);

    const auto report = [&](int minute, double frameMicroseconds) {
        std::printf("game minute %3d: VmRSS %7ld kB   state %-8s   %.1f us a frame\n", minute,
                    residentKilobytes(), stateName(gm.runState()), frameMicroseconds);
        std::fflush(stdout);
    };
    report(0, 0.0);
    const auto all = bench::Clock::now();
    for (int minute = 1; minute <= lastMinute; ++minute) {
        gm.timeleft = 3600.0f;
        const auto start = bench::Clock::now();
        for (int i = 0; i < kFramesPerMinute; ++i) {
            engine.frame(1.0 / 60.0);
            if (bot.hasArrived()) {
                ++arrivals;
                nextStop = (nextStop + 1) % stops.size();
                bot.driveTo(stops[nextStop]);
            }
        }
        const double perFrame = bench::microsecondsSince(start) / kFramesPerMinute;
        if (minute == 1 || minute == 10 || minute == 30 || minute == 60 || minute == lastMinute)
            report(minute, perFrame);
    }
    std::printf(
        "wall time: %.1f s for %d game minutes; the bot reached a stop %d times (%zu stops in "
        "turn)\n",
        bench::microsecondsSince(all) / 1e6, lastMinute, arrivals, stops.size());
    if (const auto* mixer = dynamic_cast<const engine::RecordingMixer*>(&engine.audio().mixer())) {
        std::printf("silent mixer: %zu calls kept, %zu older ones dropped\n", mixer->calls().size(),
                    mixer->dropped());
    }
    return 0;
}
