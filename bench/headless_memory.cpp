// Memory of a long headless run of the level scene, kept going as a player would: the car
// driven round the city by the bot among the traffic, which goes for fuel when the tank runs
// low and takes it at a refuelling stop (the bot's errands, as `autopilot on` sets them up),
// and the clock and the damage bar topped up each minute. Prints the resident size and the run's
// state every game minute, and the peak resident size at the end. A run that holds steady shows the
// same figure from the first minute on; anything kept per frame shows as a steady climb.
#include <algorithm>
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
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/level/game_manager.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/vehicle/autopilot.h"
#include "kits/vehicle/driver_bot.h"
#include "scenes/bot_errands.h"

namespace {

// A figure of /proc/self/status in kB: "VmRSS" the resident size now, "VmHWM" its peak.
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

// The tag of the bot's next stop: one object carries it, moved on at each arrival.
constexpr const char* kStopTag = "RoundStop";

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

// Why a run was lost, for the state column.
const char* causeName(game::LossCause cause) {
    switch (cause) {
        case game::LossCause::Time:
            return "failed:time";
        case game::LossCause::Fuel:
            return "failed:fuel";
        case game::LossCause::Damage:
            return "failed:damage";
        case game::LossCause::Zone:
            return "failed:zone";
    }
    return "failed";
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
    // passenger and stays a running level; not those by a zone that ends the run (this
    // level's roadworks), which a player keeps away from.
    const kits::AutopilotErrands errands = scenes::levelErrands();
    const std::vector<kits::KeepOut> zones = errands.keepOuts(world);
    const auto byAZone = [&](glm::vec3 at) {
        constexpr float kClear = 30.0f;
        return std::any_of(zones.begin(), zones.end(), [&](const kits::KeepOut& zone) {
            return glm::length(glm::vec2{at.x - zone.centre.x, at.z - zone.centre.z}) < kClear;
        });
    };
    std::vector<glm::vec3> stops;
    for (size_t i = 0; i < gm.Levels.size(); ++i) {
        if (static_cast<int>(i) == kLevel || !gm.Levels[i]) continue;
        if (engine::GameObject* first = gm.Levels[i]->child(0)) {
            if (!byAZone(first->transform().position()))
                stops.push_back(first->transform().position());
        }
    }
    engine::GameObject& stop = world.activeScene()->createObject("RoundStop");
    stop.setTag(kStopTag);
    size_t nextStop = 0;
    stop.transform().setPosition(stops[nextStop]);
    kits::Autopilot pilot({kStopTag}, errands);
    pilot.setOn(world, true);
    engine::GameObject* car = gm.Player[0].get();
    int arrivals = 0;

    const auto report = [&](int minute, double frameMicroseconds) {
        const engine::Image* tank = gm.FuelBar.get();
        std::printf(
            "game minute %3d: VmRSS %7ld kB   state %-13s   fuel %3.0f %%   %.1f us a frame\n",
            minute, statusKilobytes("VmRSS"),
            gm.runState() == game::RunState::Failed ? causeName(gm.lossCause)
                                                    : stateName(gm.runState()),
            tank ? tank->fillAmount() * 100.0f : -1.0f, frameMicroseconds);
        std::fflush(stdout);
    };
    report(0, 0.0);
    const auto all = bench::Clock::now();
    for (int minute = 1; minute <= lastMinute; ++minute) {
        // A level's clock is shorter than the run, and traffic wears the car down over half an
        // hour of knocks; neither is what this measures, so both are topped up each minute.
        gm.timeleft = 3600.0f;
        if (engine::Image* wear = gm.DemageBar.get()) wear->setFillAmount(1.0f);
        const auto start = bench::Clock::now();
        for (int i = 0; i < kFramesPerMinute; ++i) {
            pilot.steer(world);  // before the frame, as the driver's autopilot does
            engine.frame(1.0 / 60.0);
            const auto* bot = car->getComponent<kits::DriverBot>();
            const bool atStop =
                glm::length(car->transform().position() - stop.transform().position()) < 15.0f;
            if (bot && bot->hasArrived() && atStop) {
                ++arrivals;
                nextStop = (nextStop + 1) % stops.size();
                stop.transform().setPosition(stops[nextStop]);
            }
        }
        report(minute, bench::microsecondsSince(start) / kFramesPerMinute);
    }
    std::printf(
        "wall time: %.1f s for %d game minutes; the bot reached a stop %d times (%zu stops in "
        "turn)\n",
        bench::microsecondsSince(all) / 1e6, lastMinute, arrivals, stops.size());
    const long peak = statusKilobytes("VmHWM");
    std::printf("peak resident size: VmHWM %ld kB (%.1f MiB)\n", peak,
                static_cast<double>(peak) / 1024.0);
    if (const auto* mixer = dynamic_cast<const engine::RecordingMixer*>(&engine.audio().mixer())) {
        std::printf("silent mixer: %zu calls kept, %zu older ones dropped\n", mixer->calls().size(),
                    mixer->dropped());
    }
    return 0;
}
