#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver/json_match.h"
#include "engine/app/engine.h"
#include "engine/scene/automation.h"

namespace curbside {

/// The reply to one automation command: `ok`, `ok VALUE` or `error: MESSAGE`.
using Reply = engine::CommandReply;
using engine::parseInteger;
using engine::parseNumber;

/// The headless automation driver: reads one command, acts on the engine, answers one line.
/// Only the running commands advance time; everything else acts between frames. Its own
/// commands run, look and act on the engine's parts; the rest come from the engine's Automation
/// registry, where kits and the game add theirs, and whose before-frame hooks run before every
/// frame the driver runs.
class Driver : private engine::CommandContext {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Driver(engine::Engine& engine);

    /// Runs one command line to its end; blank lines and comments give no reply (empty).
    std::optional<Reply> execute(std::string_view line);
    /// Begins one command line. A command that runs no frames replies at once (blank lines and
    /// comments reply empty); a running command with frames to run replies empty and is then
    /// `running()`: each advance() runs one of its frames, and the last gives its reply. So a
    /// loop the platform owns (a browser's animation frames) can draw and take input between
    /// the frames of a `wait` or an `until`.
    std::optional<Reply> begin(std::string_view line);
    bool running() const { return m_run.has_value(); }
    /// Runs the next frame of the running command; its reply once it has finished.
    std::optional<Reply> advance();
    /// What runs one frame of 1/60 s, after the before-frame hooks: the engine's frame alone by
    /// default; a window's step (frame, draw, present) when a script drives the windowed game.
    void setFrameRunner(std::function<void()> runner) { m_frameRunner = std::move(runner); }

  private:
    using Args = std::vector<std::string>;
    using Handler = std::function<Reply(const Args&)>;

    /// Adds one of the driver's own commands.
    void add(std::string name, size_t minArgs, size_t maxArgs, std::string usage, Handler handler);
    Reply dispatch(const Args& words);

    // What registered commands reach of the driver.
    engine::World& world() override { return m_engine.world(); }
    engine::GameObject* find(std::string_view locator) override;
    void runFrame() override;

    /// Where a running command stands, asked before each of its frames with the frames it has
    /// run so far: its reply once it has finished, empty while another frame is due.
    using Progress = std::function<std::optional<Reply>(long long framesRun)>;
    struct Run {
        Progress progress;
        long long framesRun = 0;
    };

    // Running (driver.cpp)
    void addRunningCommands();
    /// Starts a running command: its reply when it is over before its first frame; otherwise it
    /// becomes the run advance() goes on with (its reply comes from there, not this one). A
    /// running command asked as a query (`expect frames 1 == null`) runs all its frames at once.
    Reply startRun(Progress progress);
    Reply runFramesUntil(std::function<bool()> done, long long maxFrames,
                         std::string timeoutMessage);
    /// The expectation of `expect`/`until`; `error` is set when the line is refused outright.
    std::optional<Expectation> parseCheck(std::string_view rest, Reply& error);
    Reply expect(std::string_view rest);
    Reply until(std::string_view rest);
    Reply check(const Expectation& expectation, bool& holds);

    // Looking and doing (driver_objects.cpp)
    void addObjectCommands();
    Reply enabledOf(engine::GameObject& object, const std::string& kind);
    Reply press(const Args& args);

    // Where objects are, the camera, turning and showing objects (driver_world.cpp)
    void addWorldCommands();

    // Probes, operations and saved state (driver_state.cpp)
    void addStateCommands();
    Reply probe(const Args& args);
    Reply setProbe(const Args& args);
    Reply invoke(const Args& args);
    Reply clock(const Args& args);

    engine::Engine& m_engine;
    engine::Automation m_own;  ///< the driver's own commands, looked up before the engine's
    std::uint64_t m_logCursor = 0;
    std::function<void()> m_frameRunner;
    std::optional<Run> m_run;
    int m_queryDepth = 0;  ///< how many `expect`/`until` queries are being answered
};

}  // namespace curbside
