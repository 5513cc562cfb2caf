#pragma once

#include <string>
#include <vector>

#include "engine/app/engine.h"

namespace testing_support {

/// An engine with no window, a scene made by the test, and frames of 1/60 s.
class EngineFixture {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineFixture() : engine(makeOptions()) {}

    /// Registers `builder` as scene `name` and loads it (awake and onEnable run; start waits
    /// for the first frame).
    void loadScene(const std::string& name, engine::SceneBuilder builder) {
        world().registerScene(name, std::move(builder));
        world().loadScene(name);
        world().endFrame();
    }
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.frame(kFrame);
    }
    engine::World& world() { return engine.world(); }

    engine::Engine engine;

  private:
    static engine::EngineOptions makeOptions() {
        engine::EngineOptions options;
        options.clockStart = engine::LocalTime{};
        return options;
    }
};

/// Records what happens to it in a shared journal: "name:event".
class Journal {
  public:
    void add(std::string entry) { entries.push_back(std::move(entry)); }
    std::vector<std::string> take() { return std::exchange(entries, {}); }
    std::vector<std::string> entries;
};

}  // namespace testing_support
