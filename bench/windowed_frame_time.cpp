// Windowed frame time of the sandbox city at 1280×720 (run under a virtual display:
// scripts/bench.sh uses xvfb-run): the car driven across the city by the bot, traffic, the
// interface, everything drawn and finished on the GPU each frame.
#include <cstdio>

#include "bench/stats.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "kits/vehicle/driver_bot.h"
#include "platform/sdl/window_app.h"
#include "scenes/game_scenes.h"

int main() {
    engine::log().setEcho(false);
    engine::Engine engine;
    scenes::registerGameScenes(engine.world());
    platform::WindowOptions options;
    options.fixedTimeStep = true;
    platform::WindowApp window(engine, options);
    if (!window.isOpen()) {
        std::fprintf(stderr, "no window: %s\n", window.error().c_str());
        return 1;
    }
    engine.world().loadScene("Sandbox");
    for (int i = 0; i < 5; ++i) window.step();
    auto* car = engine.world().findWithTag("Player");
    auto& bot = car->addComponent<kits::DriverBot>();
    bot.driveTo(engine.world().findWithTag("finishline")->transform().position());

    std::vector<double> frames;
    std::vector<double> drawing;
    for (int i = 0; i < 900; ++i) {
        const auto start = bench::Clock::now();
        window.step();
        frames.push_back(bench::microsecondsSince(start));
        drawing.push_back(window.lastDrawMilliseconds() * 1000.0);
    }
    const glm::ivec2 size = window.drawableSize();
    std::printf("window %dx%d\n", size.x, size.y);
    bench::printDistribution("windowed frame", frames);
    bench::printDistribution("  of which drawing", drawing);
    std::sort(frames.begin(), frames.end());
    std::printf("median frames per second:            %.0f\n", 1e6 / frames[frames.size() / 2]);
    return 0;
}
