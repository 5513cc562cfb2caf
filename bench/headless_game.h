#pragma once

#include <cstdint>
#include <optional>

#include "engine/app/engine.h"
#include "engine/scene/world.h"
#include "engine/storage/save_store.h"
#include "scenes/game_scenes.h"

namespace bench {

/// The whole game as a benchmark plays it: an engine seeded with `seed`, the game's systems and
/// scenes, saves kept in memory.
class HeadlessGame {
  public:
    explicit HeadlessGame(std::uint64_t seed = engine::EngineOptions{}.seed)
        : engine(seeded(seed)) {
        scenes::addGameSystems(engine, std::nullopt);
        scenes::registerGameScenes(engine.world());
    }

    engine::World& world() { return engine.world(); }
    /// Saves `level` as the one the level scene plays, its first-visit help already read.
    void saveLevel(int level) {
        auto& save = *world().system<engine::SaveStore>();
        save.setInt("Level", level);
        save.setInt("OnBoardMs", 1);
    }

    engine::Engine engine;

  private:
    static engine::EngineOptions seeded(std::uint64_t seed) {
        engine::EngineOptions options;
        options.seed = seed;
        return options;
    }
};

}  // namespace bench
