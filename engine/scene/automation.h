#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/reflection.h"
#include "engine/scene/world.h"

namespace engine {

class GameObject;

/// The reply to one automation command: `ok`, `ok VALUE` (VALUE is JSON) or `error: MESSAGE`.
struct CommandReply {
    bool ok = true;
    std::optional<nlohmann::json> value;
    std::string error;

    static CommandReply success() { return {}; }
    static CommandReply of(nlohmann::json value) { return {true, std::move(value), {}}; }
    static CommandReply failure(std::string message) {
        return {false, std::nullopt, std::move(message)};
    }
    /// The reply as the driver prints it, one line.
    std::string line() const;
};

/// What a registered command may use of the tool that runs it (the headless automation driver).
class CommandContext {
  public:
    virtual ~CommandContext() = default;
    virtual World& world() = 0;
    /// The scene object a tester names (a name, a path, `@Class`, `tag:NAME`, as the automation
    /// protocol spells them); nullptr when there is none.
    virtual GameObject* find(std::string_view locator) = 0;
    /// Runs one frame of 1/60 s, before-frame hooks first, as the driver's running commands do.
    virtual void runFrame() = 0;

    /// Runs `action` on the object `locator` names, or replies `error: no object LOCATOR`.
    CommandReply onObject(std::string_view locator,
                          const std::function<CommandReply(GameObject&)>& action);
};

/// The commands, before-frame hooks, probes and operations that kits and the game add to the
/// automation driver, one registry per world (the engine creates it). Commands are looked up by
/// their first word; the driver checks the argument count against minArgs … maxArgs and replies
/// `error: usage: USAGE` otherwise. Hooks run, in the order added, before every frame the driver
/// runs (never in the windowed game), so what a tool switched on keeps acting between its commands.
class Automation : public WorldSystem {
  public:
    using Args = std::vector<std::string>;
    using Handler = std::function<CommandReply(CommandContext&, const Args&)>;

    struct Command {
        size_t minArgs = 0;
        size_t maxArgs = 0;
        std::string usage;
        Handler handler;
    };

    /// Adds (or replaces) the command `name`.
    void addCommand(std::string name, size_t minArgs, size_t maxArgs, std::string usage,
                    Handler handler);
    const Command* findCommand(std::string_view name) const;

    /// The probes and operations, by name, that `probe`, `setprobe` and `invoke` reach.
    Reflection& reflection() { return m_reflection; }
    const Reflection& reflection() const { return m_reflection; }

    void addBeforeFrame(std::function<void(World&)> hook);
    /// Called by the driver before each frame it runs.
    void runBeforeFrame(World& world);

  private:
    std::map<std::string, Command, std::less<>> m_commands;
    std::vector<std::function<void(World&)>> m_beforeFrame;
    Reflection m_reflection;
};

/// Parses a whole decimal integer (no sign change on overflow); empty when malformed.
std::optional<long long> parseInteger(std::string_view text);
/// Parses a finite decimal number; empty when malformed.
std::optional<double> parseNumber(std::string_view text);

}  // namespace engine
