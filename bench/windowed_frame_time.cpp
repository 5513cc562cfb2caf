// Windowed frame time at 1280×720 (run under a virtual display: scripts/bench.sh uses
// xvfb-run), everything drawn and finished on the GPU each frame: the sandbox city with the car
// driven across it by the bot, then a running level of the level scene as a player drives it,
// the bot at the wheel. The level's figures are of its driving view only (the follow camera
// with the heads-up display and the minimap): the level's card, the boarding shot and the win
// are left out. Each part ends with one line of its figures for scripts:
//   figures level: fps 61.0 p99_ms 22.4 cpu_ms_per_frame 27.5 quality high frames 900
// (median frames per second, 99th percentile frame time, process CPU time of every thread over
// the frames measured; the quality "high", "medium" or "low", "/auto" after it when the
// automatic quality chose it). Arguments "sandbox" or "level" run that part alone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include "bench/driven_game.h"
#include "bench/stats.h"
#include "engine/core/log.h"
#include "engine/render/main_camera.h"
#include "engine/ui/canvas.h"
#include "game/level/game_manager.h"
#include "kits/vehicle/driver_bot.h"
#include "platform/sdl/window_app.h"

namespace {

constexpr int kMeasured = 900;
constexpr int kTimed = 120;
// However the run goes, a part gives up after this many frames.
constexpr int kMostFrames = 6000;

// Process CPU time, every thread (the rasteriser's included), in milliseconds.
double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double percentile(std::vector<double> samples, double q) {
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1,
                            static_cast<size_t>(q * static_cast<double>(samples.size())))];
}

using Shows = std::function<bool()>;

// Steps the window until one frame that `shows` what is measured has drawn; false when none
// came in time.
bool stepShowing(platform::WindowApp& window, const Shows& shows) {
    for (int i = 0; i < kMostFrames; ++i) {
        window.step();
        if (shows()) return true;
    }
    return false;
}

void measure(platform::WindowApp& window, const char* what, const char* figures, const char* shot,
             const Shows& shows) {
    std::vector<double> frames;
    std::vector<double> drawing;
    double cpu = 0.0;
    int other = 0;
    for (int i = 0; i < kMostFrames && frames.size() < kMeasured; ++i) {
        const double cpuStart = cpuMilliseconds();
        const auto start = bench::Clock::now();
        window.step();
        const double spent = bench::microsecondsSince(start);
        const double cpuSpent = cpuMilliseconds() - cpuStart;
        if (!shows()) {
            ++other;
            continue;
        }
        frames.push_back(spent);
        drawing.push_back(window.lastDrawMilliseconds() * 1000.0);
        cpu += cpuSpent;
    }
    if (frames.empty()) {
        std::printf("%s: nothing to measure\n", what);
        return;
    }
    // A picture of what was measured, when the environment names a folder for it.
    if (const char* folder = std::getenv("BENCH_SCREENSHOTS")) {
        for (int tries = 0; tries < 10; ++tries) {
            window.requestScreenshot(std::filesystem::path(folder) / shot);
            if (stepShowing(window, shows) && window.screenshotWritten()) break;
        }
    }
    bench::printDistribution(what, frames);
    bench::printDistribution("  of which drawing", drawing);
    const double fps = 1e6 / percentile(frames, 0.5);
    std::printf("  median frames per second:          %.0f   (quality %s)\n", fps,
                window.qualityName().c_str());
    std::printf(
        "  CPU per frame:                     %.1f ms   (%d frames of another view left out)\n",
        cpu / static_cast<double>(frames.size()), other);

    // Where the drawing goes: each pass finished on its own (so they add up to a little more
    // than a frame that overlaps them).
    window.setTimingPasses(true);
    std::vector<std::pair<std::string, double>> sums;
    int timed = 0;
    for (int i = 0; i < kMostFrames && timed < kTimed; ++i) {
        window.step();
        if (!shows() || !window.lastFrameDrew()) continue;
        ++timed;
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
        std::printf("  pass %-30s %6.2f ms\n", pass.c_str(), total / std::max(timed, 1));
    }
    // One word: "high", or "high/auto" when the automatic quality chose it.
    std::string quality = window.qualityName();
    if (const auto space = quality.find(' '); space != std::string::npos) {
        quality = quality.substr(0, space) + "/auto";
    }
    std::printf("figures %s: fps %.1f p99_ms %.1f cpu_ms_per_frame %.1f quality %s frames %zu\n",
                figures, fps, percentile(frames, 0.99) / 1000.0,
                cpu / static_cast<double>(frames.size()), quality.c_str(), frames.size());
}

}  // namespace

int main(int argc, char** argv) {
    engine::log().setEcho(false);
    const auto wanted = [&](const char* part) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], part) == 0) return true;
        }
        return false;
    };
    bench::DrivenGame game;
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
    game.driver.setFrameRunner([&window] { window.step(); });
    const glm::ivec2 size = window.drawableSize();
    std::printf("window %dx%d\n", size.x, size.y);

    if (wanted("sandbox")) {
        world.loadScene("Sandbox");
        // Long enough for the automatic quality to settle on this machine.
        for (int i = 0; i < 300; ++i) window.step();
        world.findWithTag("Player")->addComponent<kits::DriverBot>().driveTo(
            world.findWithTag("finishline")->transform().position());
        measure(window, "sandbox frame", "sandbox", "sandbox.png", [] { return true; });
    }

    if (wanted("level")) {
        // Level 5 as a player plays it: the card, the drive to the passenger, the boarding, the
        // drive to the destination.
        game.saveLevel(5);
        game.startLevel();
        game.run("autopilot on");
        // The driving view: the level running, the follow camera drawing the main view, the
        // minimap's layer on.
        const Shows driving = [&world] {
            const game::GameManager* gm = game::GameManager::inst.get();
            if (!gm || gm->runState() != game::RunState::Running) return false;
            const engine::Canvas* map = gm->MinimappCanvas.get();
            const engine::Camera* follow = engine::mainCamera(world);
            return follow && engine::mainViewCamera(world) == follow && map && map->enabled() &&
                   map->gameObject().activeInHierarchy();
        };
        // Long enough for the automatic quality to settle on the level itself.
        for (int i = 0; i < 120; ++i) stepShowing(window, driving);
        measure(window, "level scene frame", "level", "level.png", driving);
    }
    return 0;
}
