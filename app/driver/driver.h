#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver/json_match.h"
#include "engine/app/engine.h"

namespace curbside {

/// The reply to one automation command: `ok`, `ok VALUE` or `error: MESSAGE`.
struct Reply {
    bool ok = true;
    std::optional<Json> value;
    std::string error;

    static Reply success() { return {}; }
    static Reply of(Json value) { return {true, std::move(value), {}}; }
    static Reply failure(std::string message) { return {false, std::nullopt, std::move(message)}; }
    std::string line() const;
};

/// The headless automation driver: reads one command, acts on the engine, answers one line.
/// Only the running commands advance time; everything else acts between frames.
class Driver {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Driver(engine::Engine& engine);

    /// Runs one command line; blank lines and comments give no reply (empty).
    std::optional<Reply> execute(std::string_view line);

  private:
    using Args = std::vector<std::string>;
    using Handler = std::function<Reply(const Args&)>;

    struct Command {
        size_t minArgs = 0;
        size_t maxArgs = 0;
        std::string usage;
        Handler handler;
    };

    void add(std::string name, size_t minArgs, size_t maxArgs, std::string usage, Handler handler);
    Reply dispatch(const Args& words);
    void runFrame();

    // Running (driver.cpp)
    void addRunningCommands();
    Reply runFramesUntil(const std::function<bool()>& done, long long maxFrames,
                         const std::string& timeoutMessage);
    Reply expect(std::string_view rest);
    Reply until(std::string_view rest);
    Reply check(const Expectation& expectation, bool& holds);

    // Looking and doing (driver_objects.cpp)
    void addObjectCommands();
    Reply onObject(const std::string& spec, const std::function<Reply(engine::GameObject&)>& query);
    Reply enabledOf(engine::GameObject& object, const std::string& kind);
    Reply press(const Args& args);

    // Where objects are, the camera, turning and showing objects (driver_world.cpp)
    void addWorldCommands();

    // The player's car and bodies (driver_vehicle.cpp)
    void addVehicleCommands();
    /// Keeps the driver bot headed where the guidance arrow points; before every frame.
    void steerAutopilot();

    // The ad networks (driver_ads.cpp)
    void addAdCommands();

    // Probes, operations and saved state (driver_state.cpp)
    void addStateCommands();
    Reply probe(const Args& args);
    Reply setProbe(const Args& args);
    Reply invoke(const Args& args);
    Reply clock(const Args& args);

    engine::Engine& m_engine;
    std::map<std::string, Command> m_commands;
    std::uint64_t m_logCursor = 0;
    bool m_autopilot = false;
    glm::vec3 m_autopilotTarget{0.0f};
};

/// Parses a whole decimal integer (no sign change on overflow); empty when malformed.
std::optional<long long> parseInteger(std::string_view text);
/// Parses a finite decimal number; empty when malformed.
std::optional<double> parseNumber(std::string_view text);

}  // namespace curbside
