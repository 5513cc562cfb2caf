#pragma once

#include <filesystem>
#include <optional>

#include "engine/app/engine.h"
#include "engine/scene/world.h"

namespace scenes {

/// What the game adds to every engine, windowed or headless, once its save is open: the repair of
/// saved progress outside the levels (game::repairSavedProgress), the analytics logger (writing to
/// `dataDir` when given), the simulated ad networks, which catch up at every frame start, and
/// what the automation driver reaches of them and of the vehicle kit (commands, probes, hooks).
void addGameSystems(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir);

/// Registers every scene of the game and sets the first one.
void registerGameScenes(engine::World& world);

}  // namespace scenes
