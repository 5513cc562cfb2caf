// How the headless level frame grows with the crowd: the level-six run of
// bench_level_scene_frame_cost (the bot driving to the passenger's spot) with 0, 30, 100 and
// 300 traffic cars and as many walkers, each count alone and both together. Prints a header
// and one row a count: the median frames and, against the empty city, what each traffic car or
// walker adds (a flat cost per car keeps that figure the same as the count grows).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/headless_game.h"
#include "bench/stats.h"
#include "engine/core/log.h"
#include "game/guidance/walker_spawner.h"
#include "game/level/game_manager.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/traffic/traffic_car.h"
#include "kits/vehicle/driver_bot.h"

namespace {

constexpr int kFrames = 60 * 20;

// The median frame, in microseconds, of the run with `traffic` cars and `walkers` walkers.
double medianFrame(int traffic, int walkers) {
    bench::HeadlessGame game;
    engine::Engine& engine = game.engine;
    engine::World& world = game.world();
    game.saveLevel(5);
    world.loadScene("MainScene");
    engine.frame(1.0 / 60.0);
    // Built, not yet started: the spawners place their crowd when they start.
    if (auto* spawner = world.findObjectOfType<kits::TrafficSpawner>(true))
        spawner->count = traffic;
    if (auto* spawner = world.findObjectOfType<game::WalkerSpawner>(true)) spawner->count = walkers;
    for (int i = 0; i < 62; ++i) engine.frame(1.0 / 60.0);
    game::GameManager& gm = *game::GameManager::inst;
    gm.startok();
    world.system<kits::ads::MobileAdsSdk>()->close();
    auto& bot = gm.Player[0]->addComponent<kits::DriverBot>();
    bot.driveTo(gm.Levels[static_cast<size_t>(gm.level)]->child(0)->transform().position());

    std::vector<double> frames;
    frames.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const auto start = bench::Clock::now();
        engine.frame(1.0 / 60.0);
        frames.push_back(bench::microsecondsSince(start));
    }
    std::sort(frames.begin(), frames.end());
    return frames[frames.size() / 2];
}

// One row a count, the same columns every run, for a table: the count, then the median frame
// with that many traffic cars alone and what each adds against the empty city, the same for
// walkers, then both together. At 0 nothing is added, so the shares read "-".
void printRow(int count, double traffic, double walkers, double both, double empty) {
    char perCar[16] = "-";
    char perWalker[16] = "-";
    if (count > 0) {
        std::snprintf(perCar, sizeof perCar, "%.2f", (traffic - empty) / count);
        std::snprintf(perWalker, sizeof perWalker, "%.2f", (walkers - empty) / count);
    }
    std::printf("crowd frame %5d %12.1f %10s %12.1f %13s %9.1f\n", count, traffic, perCar, walkers,
                perWalker, both);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    engine::log().setEcho(false);
    if (argc == 3) {  // one run alone, for a profiler: TRAFFIC WALKERS
        const int traffic = std::atoi(argv[1]);
        const int walkers = std::atoi(argv[2]);
        std::printf("crowd frame, %d traffic and %d walkers: median %.1f us\n", traffic, walkers,
                    medianFrame(traffic, walkers));
        return 0;
    }
    std::printf("crowd frame count   traffic us   us a car   walkers us   us a walker   both us\n");
    const double empty = medianFrame(0, 0);
    printRow(0, empty, empty, empty, empty);
    for (const int count : {30, 100, 300}) {
        const double traffic = medianFrame(count, 0);
        const double walkers = medianFrame(0, count);
        const double both = medianFrame(count, count);
        printRow(count, traffic, walkers, both, empty);
    }
    return 0;
}
