// The level scene as a player meets it: build and wake time, then the headless frame cost of a
// level-six run (the car driven by the bot to the passenger's spot among 30 traffic cars, the
// countdown, the ads networks and the interface all running).
#include <cstdio>

#include "bench/headless_game.h"
#include "bench/stats.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "game/level/game_manager.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/vehicle/driver_bot.h"

int main() {
    engine::log().setEcho(false);
    bench::HeadlessGame game;
    engine::Engine& engine = game.engine;
    engine::World& world = game.world();
    // Levels count from zero, so 5 is level six. It is saved before the load because the level
    // scene plays the level the save names.
    game.saveLevel(5);

    auto start = bench::Clock::now();
    world.loadScene("MainScene");
    engine.frame(1.0 / 60.0);
    std::printf("level scene build and wake:          %.1f ms\n",
                bench::microsecondsSince(start) / 1000.0);
    // Timed apart from the load: after one frame the scene is built but not started, and the
    // spawners place their crowd when they start.
    start = bench::Clock::now();
    engine.frame(1.0 / 60.0);
    std::printf("level scene set-up (first frame):    %.1f ms\n",
                bench::microsecondsSince(start) / 1000.0);

    // With the two timed frames this makes 63, just over a second of game time before the run
    // starts.
    for (int i = 0; i < 61; ++i) engine.frame(1.0 / 60.0);
    game::GameManager& gm = *game::GameManager::inst;
    gm.startok();
    // An ad comes with the start and would cover the stopped game, so it is closed before the bot
    // drives.
    world.system<kits::ads::MobileAdsSdk>()->close();

    engine::GameObject* car = gm.Player[0].get();
    auto& bot = car->addComponent<kits::DriverBot>();
    bot.driveTo(gm.Levels[static_cast<size_t>(gm.level)]->child(0)->transform().position());

    constexpr int kFrames = 60 * 120;
    std::vector<double> frames;
    frames.reserve(kFrames);
    const auto all = bench::Clock::now();
    // Stays -1 until the bot arrives, which also ends the loop; otherwise the run stops after 7200
    // frames, 120 s of game time.
    int arrivedFrame = -1;
    for (int i = 0; i < kFrames && arrivedFrame < 0; ++i) {
        start = bench::Clock::now();
        engine.frame(1.0 / 60.0);
        frames.push_back(bench::microsecondsSince(start));
        if (bot.hasArrived()) arrivedFrame = i;
    }
    // Read before the distribution is printed, so that work stays out of the rate: 1800 frames in
    // 0.5 s give 30 / 0.5 = 60.
    const double wallSeconds = bench::microsecondsSince(all) / 1e6;
    bench::printDistribution("level frame (run, 30 traffic)", frames);
    std::printf("simulated seconds per wall second:   %.0f\n",
                (static_cast<double>(frames.size()) / 60.0) / wallSeconds);
    if (arrivedFrame >= 0) {
        std::printf("bot reached the passenger in:        %.1f s of game time (%s left)\n",
                    arrivedFrame / 60.0, game::GameManager::formatTime(gm.timeleft).c_str());
    } else {
        std::printf("bot had not reached the passenger after %d s\n", kFrames / 60);
    }
    return 0;
}
