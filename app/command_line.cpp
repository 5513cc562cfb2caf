/*
 * Turns the program's arguments into a CommandLine, or into the exit status to stop with. CLI11
 * writes flags and --frames straight into the options, while the other values land in local
 * strings first. Only after the parse has succeeded are those strings checked and moved into the
 * options, so the order is declare, parse, then convert. The checks made here print their own
 * message to standard error and return 2; what CLI11 refuses gets its message and status from
 * CLI11.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <limits>

namespace curbside {

std::variant<CommandLine, int> parseCommandLine(int argc, char** argv) {
    CommandLine options;
    CLI::App cli{"Curbside: a 3D city taxi game.", "curbside"};
    cli.add_flag("--headless", options.headless,
                 "Run without a window or sound, driven by automation commands (standard input, "
                 "or --script)");
    std::string dataDir;
    cli.add_option("--data-dir", dataDir,
                   "Folder of the save file and the analytics log (default: "
                   "$XDG_DATA_HOME/curbside or ~/.local/share/curbside; a temporary "
                   "folder when HOME does not exist)");
    std::string seed;
    cli.add_option("--seed", seed,
                   "Seed of every random draw of the game: a whole number from 0 to 2^64 - 1");
    std::string clock;
    cli.add_option(
        "--clock", clock,
        "Headless, or a windowed script: the device's local date and time at start, e.g. "
        "2026-12-22T10:00:00; it then advances with frame time only");
    std::string platform = "linux";
    cli.add_option("--platform", platform, "The platform the game sees: linux or android")
        ->check(CLI::IsMember({"linux", "android"}));
    std::string script;
    cli.add_option(
        "--script", script,
        "Read automation commands from FILE (headless: instead of standard input; windowed: "
        "drawn as they run, with `screenshot FILE.png`)");
    cli.add_flag("--strict", options.strict,
                 "Headless: stop with exit status 1 at the first error");
    std::string scene;
    cli.add_option("--scene", scene, "Windowed: start at this scene instead of the first");
    std::string screenshot;
    cli.add_option("--screenshot", screenshot,
                   "Windowed: render --frames frames, save them as this PNG file and exit");
    // The range is checked during the parse, so 0 or 100001 ends in the catch below and no later
    // code has to test it.
    cli.add_option("--frames", options.frames, "With --screenshot: how many frames to render first")
        ->check(CLI::Range(1, 100000));

    // --help arrives here as an exception too. exit() prints the help or the error and gives the
    // matching status, 0 for help.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    if (cli.count("--data-dir") > 0) {
        // An empty name would quietly mean the per-user folder, the one a tester asking for a
        // folder of their own meant to keep apart.
        if (dataDir.empty()) {
            std::fprintf(stderr, "--data-dir: expected a folder, got an empty name\n");
            return 2;
        }
        options.dataDir = dataDir;
    }
    // For these three an empty value counts as not given, unlike --data-dir, --seed and --clock,
    // which refuse one.
    if (!script.empty()) options.script = script;
    if (!scene.empty()) options.scene = scene;
    if (!screenshot.empty()) options.screenshot = screenshot;
    if (cli.count("--seed") > 0) {
        // Read here rather than by CLI11, which passes a number past 2^64 - 1 on quietly and
        // answers a negative one with the whole range of a double.
        const char* end = seed.data() + seed.size();
        // The number must fill the whole string: "12x" stops at the x, "-1" does not parse as
        // unsigned, and 18446744073709551616 is out of range. Each is refused below.
        const auto [stop, error] = std::from_chars(seed.data(), end, options.seed);
        if (seed.empty() || error != std::errc{} || stop != end) {
            std::fprintf(stderr, "--seed: expected a whole number from 0 to %llu, got \"%s\"\n",
                         static_cast<unsigned long long>(std::numeric_limits<std::uint64_t>::max()),
                         seed.c_str());
            return 2;
        }
    }
    if (cli.count("--clock") > 0) {
        // An empty time would quietly mean the real clock, the one a tester giving a time meant
        // to leave.
        options.clock = engine::parseLocalTime(clock);
        if (clock.empty() || !options.clock) {
            std::fprintf(stderr, "--clock: expected YYYY-MM-DDTHH:MM:SS, got \"%s\"\n",
                         clock.c_str());
            return 2;
        }
    }
    // IsMember has already refused other names, so whatever is not android here is linux.
    options.platform =
        platform == "android" ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Linux;
    return options;
}

}  // namespace curbside
