#pragma once

#include <filesystem>

#include "engine/app/engine.h"
#include "scenes/game_scenes.h"

namespace testing_support {

/// The whole game, its systems and scenes, on a real save in `dir`, its device clock at the
/// epoch. Never freed: it is for a child process that is killed while it runs.
inline engine::Engine& gameOnASave(const std::filesystem::path& dir) {
    engine::EngineOptions options;
    options.clockStart = engine::LocalTime{};
    options.dataDir = dir;
    auto& engine = *new engine::Engine(std::move(options));
    scenes::addGameSystems(engine, dir);
    scenes::registerGameScenes(engine.world());
    return engine;
}

}  // namespace testing_support
