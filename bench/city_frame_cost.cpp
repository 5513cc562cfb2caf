// Headless frame cost of the sandbox city: the player's car driven by the bot across the city
// among 30 traffic cars, physics and all.
#include <cstdio>

#include "bench/stats.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "kits/vehicle/driver_bot.h"
#include "scenes/game_scenes.h"

int main() {
    engine::log().setEcho(false);
    engine::Engine engine;
    scenes::registerGameScenes(engine.world());

    auto start = bench::Clock::now();
    engine.world().loadScene("Sandbox");
    // The first frame is timed together with the load, so the figure includes what the new scene
    // does on waking.
    engine.frame(1.0 / 60.0);
    std::printf("sandbox build and wake:              %.1f ms\n",
                bench::microsecondsSince(start) / 1000.0);
    engine.frame(1.0 / 60.0);

    engine::GameObject* car = engine.world().findWithTag("Player");
    engine::GameObject* goal = engine.world().findWithTag("finishline");
    auto& bot = car->addComponent<kits::DriverBot>();
    bot.driveTo(goal->transform().position());

    constexpr int kFrames = 60 * 240;  // the drive takes about two minutes
    std::vector<double> frames;
    // Space for 14400 samples is set aside first, so that growing the vector adds nothing to the
    // total wall time.
    frames.reserve(kFrames);
    const auto all = bench::Clock::now();
    int arrivedFrame = -1;
    for (int i = 0; i < kFrames; ++i) {
        start = bench::Clock::now();
        engine.frame(1.0 / 60.0);
        frames.push_back(bench::microsecondsSince(start));
        // The run stops at arrival, so the distribution covers only frames of the drive; if the
        // bot does not arrive it covers the full 240 s.
        if (bot.hasArrived()) {
            arrivedFrame = i;
            break;
        }
    }
    const double wallSeconds = bench::microsecondsSince(all) / 1e6;
    bench::printDistribution("city frame (car + 30 traffic)", frames);
    // Uses the frames that ran, not kFrames: 7200 frames are 120 s of game time, and in 2 s of
    // wall time would print 60.
    std::printf("simulated seconds per wall second:   %.0f\n",
                (static_cast<double>(frames.size()) / 60.0) / wallSeconds);
    if (arrivedFrame >= 0) {
        std::printf("bot crossed the city in:             %.1f s of game time\n",
                    arrivedFrame / 60.0);
    } else {
        std::printf("bot had not arrived after %d s\n", kFrames / 60);
    }
    return 0;
}
