#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "engine/app/application.h"
#include "engine/core/device_clock.h"

namespace curbside {

/// What the command line asks for.
struct CommandLine {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::uint64_t seed = 1;
    std::optional<engine::LocalTime> clock;
    engine::RuntimePlatform platform = engine::RuntimePlatform::Linux;
    std::optional<std::filesystem::path> script;
    bool strict = false;
    /// Windowed: the scene to start at instead of the first one.
    std::optional<std::string> scene;
    /// Windowed: render `frames` frames, save this PNG and exit.
    std::optional<std::filesystem::path> screenshot;
    int frames = 60;
};

/// Parses the command line. Returns the options, or the exit status when the program should
/// stop at once (after --help, or a bad flag, whose message has been printed).
std::variant<CommandLine, int> parseCommandLine(int argc, char** argv);

}  // namespace curbside
