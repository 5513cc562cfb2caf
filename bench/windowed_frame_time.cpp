// Windowed frame time at 1280×720 (run under a virtual display: scripts/bench.sh uses
// xvfb-run), everything drawn and finished on the GPU each frame: the sandbox city with the car
// driven across it by the bot, then a running level of the level scene with its heads-up
// display, minimap and banner.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/headless_game.h"
#include "bench/stats.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "game/level/game_manager.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/vehicle/driver_bot.h"
#include "platform/sdl/window_app.h"

namespace {

void measure(platform::WindowApp& window, const char* what, const char* shot) {
    std::vector<double> frames;
    std::vector<double> drawing;
    for (int i = 0; i < 900; ++i) {
        const auto start = bench::Clock::now();
        window.step();
        frames.push_back(bench::microsecondsSince(start));
        drawing.push_back(window.lastDrawMilliseconds() * 1000.0);
    }
    // A picture of what was measured, when the environment names a folder for it.
    if (const char* folder = std::getenv("BENCH_SCREENSHOTS")) {
        window.requestScreenshot(std::filesystem::path(folder) / shot);
        window.step();
    }
    bench::printDistribution(what, frames);
    bench::printDistribution("  of which drawing", drawing);
    std::sort(frames.begin(), frames.end());
    std::printf("  median frames per second:          %.0f   (quality %s)\n",
                1e6 / frames[frames.size() / 2], window.qualityName().c_str());

    // Where the drawing goes: each pass finished on its own (so they add up to a little more
    // than a frame that overlaps them).
    constexpr int kTimed = 120;
    window.setTimingPasses(true);
    std::vector<std::pair<std::string, double>> sums;
    for (int i = 0; i < kTimed; ++i) {
        window.step();
        for (const auto& [pass, ms] : window.passTimes()) {
            auto found = std::find_if(sums.begin(), sums.end(),
                                      [&](const auto& sum) { return sum.first == pass; });
            if (found == sums.end()) {
                sums.emplace_back(pass, ms);
            } else {
                found->second += ms;
            }
        }
    }
    window.setTimingPasses(false);
    const auto [instances, staticDrawn] = window.lastInstances();
    std::printf("  instances %zu, static ones drawn after culling %zu\n", instances, staticDrawn);
    for (const auto& [pass, total] : sums) {
        std::printf("  pass %-30s %6.2f ms\n", pass.c_str(), total / kTimed);
    }
}

void driveToward(engine::GameObject& car, glm::vec3 target) {
    car.addComponent<kits::DriverBot>().driveTo(target);
}

}  // namespace

int main() {
    engine::log().setEcho(false);
    bench::HeadlessGame game;
    engine::Engine& engine = game.engine;
    engine::World& world = game.world();
    platform::WindowOptions options;
    options.fixedTimeStep = true;
    // The automatic default, chosen afresh (nothing remembered), unless the environment names one.
    if (const char* quality = std::getenv("CURBSIDE_QUALITY")) options.quality = quality;
    platform::WindowApp window(engine, options);
    if (!window.isOpen()) {
        std::fprintf(stderr, "no window: %s\n", window.error().c_str());
        return 1;
    }
    const glm::ivec2 size = window.drawableSize();
    std::printf("window %dx%d\n", size.x, size.y);

    world.loadScene("Sandbox");
    // Long enough for the automatic quality to settle on this machine.
    for (int i = 0; i < 300; ++i) window.step();
    driveToward(*world.findWithTag("Player"),
                world.findWithTag("finishline")->transform().position());
    measure(window, "sandbox frame", "sandbox.png");

    game.saveLevel(5);
    world.loadScene("MainScene");
    for (int i = 0; i < 65; ++i) window.step();
    game::GameManager& gm = *game::GameManager::inst;
    gm.startok();
    world.system<kits::ads::MobileAdsSdk>()->close();
    driveToward(*gm.Player[0], gm.Levels[5]->child(0)->transform().position());
    measure(window, "level scene frame", "level.png");
    return 0;
}
