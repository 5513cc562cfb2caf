#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/automation.h"
#include "engine/scene/world.h"
#include "engine/storage/save_store.h"
#include "engine/ui/ui_system.h"

namespace engine {

struct EngineOptions {
    std::uint64_t seed = 1;
    /// Manual device clock starting here (headless); the system clock when empty.
    std::optional<LocalTime> clockStart;
    /// Folder of the save store; memory only when empty.
    std::optional<std::filesystem::path> dataDir;
    RuntimePlatform platform = RuntimePlatform::Linux;
    std::unique_ptr<Mixer> mixer;          ///< recording mixer when null
    std::unique_ptr<UrlOpener> urlOpener;  ///< URLs only recorded when null
};

/// The engine of one run: the world and its systems, and the frame loop.
class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();

    World& world() { return *m_world; }
    UiSystem& ui() { return *m_ui; }
    AudioSystem& audio() { return *m_audio; }
    Application& application() { return *m_application; }
    Input& input() { return *m_input; }
    SaveStore& store() { return *m_store; }
    PhysicsWorld& physics() { return *m_physics; }
    /// The commands and hooks that kits and the game give the automation driver.
    Automation& automation() { return *m_automation; }

    /// Called after layout to draw the frame (the windowed platform's renderer).
    void setRenderer(std::function<void()> render) { m_render = std::move(render); }

    /// Runs one frame lasting `unscaledSeconds` of real time, in the engine's fixed order.
    void frame(double unscaledSeconds);
    /// Outside services that deliver work to the game (the ad networks) catch up at the start
    /// of every frame, paused ones included; they get the real seconds since start.
    void addServiceHook(std::function<void(double realSeconds)> hook) {
        m_serviceHooks.push_back(std::move(hook));
    }

    /// While `covered` holds (a full-screen ad is on screen), frames do not run the game: the
    /// device clock and the services move on, the interface is laid out and drawn, nothing
    /// else happens.
    void setCoveredCheck(std::function<bool()> covered) { m_covered = std::move(covered); }

  private:
    void coveredFrame();
    /// Arrows, Tab and Enter (a gamepad's pad, shoulders and A) move and press the interface's
    /// focus, unless something in the game claims the keys (Input::claimKeys).
    void navigateInterface();

    std::unique_ptr<World> m_world;
    UiSystem* m_ui = nullptr;
    AudioSystem* m_audio = nullptr;
    Application* m_application = nullptr;
    Input* m_input = nullptr;
    SaveStore* m_store = nullptr;
    PhysicsWorld* m_physics = nullptr;
    Automation* m_automation = nullptr;
    std::function<void()> m_render;
    std::vector<std::function<void(double)>> m_serviceHooks;
    std::function<bool()> m_covered;
    /// Keys held while claimed, not yet let go since.
    std::array<bool, static_cast<size_t>(Key::Count)> m_keptByClaim{};
    double m_realSeconds = 0.0;
};

}  // namespace engine
