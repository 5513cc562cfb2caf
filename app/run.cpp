#include "app/run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/command_line.h"
#include "app/driver/command_reader.h"
#include "app/driver/driver.h"
#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "platform/sdl/sdl_mixer.h"
#include "platform/sdl/url_opener.h"
#include "platform/sdl/window_app.h"
#include "scenes/game_scenes.h"

namespace curbside {
namespace {

// The per-user folder unless the command line names one; none at all when the environment
// names no usable folder and no temporary one can be made (the game then keeps to memory).
std::optional<std::filesystem::path> dataDirOf(const CommandLine& options) {
    if (options.dataDir) return options.dataDir;
    auto chosen = engine::chooseDataDir();
    if (chosen.empty()) return std::nullopt;
    return chosen;
}

// Opens the script file, or standard input without one; nullptr (and a message) when the file
// cannot be read.
std::istream* openCommands(const CommandLine& options, std::ifstream& scriptFile) {
    if (!options.script) return &std::cin;
    std::error_code error;
    if (std::filesystem::is_directory(*options.script, error)) {
        std::cerr << "curbside: the script " << options.script->string()
                  << " is a folder, not a file\n";
        return nullptr;
    }
    scriptFile.open(*options.script);
    if (!scriptFile) {
        std::cerr << "curbside: cannot read script " << options.script->string() << "\n";
        return nullptr;
    }
    return &scriptFile;
}

// Runs the commands a step at a time: a step is one command, or one frame of a running one,
// so that a loop the platform owns (a browser's animation frames) draws and takes input between
// the frames of a `wait` or an `until`. Every command gives one reply line, in order.
class ScriptRun {
  public:
    ScriptRun(Driver& driver, std::istream& commands, bool strict)
        : m_driver(driver), m_reader(commands), m_strict(strict) {}

    /// Runs the next step; the exit status of the run once it has ended.
    std::optional<int> next() {
        std::optional<Reply> reply;
        if (m_driver.running()) {
            reply = m_driver.advance();
        } else {
            const auto line = m_reader.next();
            if (!line) {
                if (!m_reader.failed()) return 0;
                std::cerr << "curbside: reading the commands failed\n";
                return 2;
            }
            reply = line->tooLong
                        ? std::optional<Reply>{Reply::failure(
                              "a command line may be " +
                              std::to_string(CommandReader::kMaxLineBytes) + " bytes long at most")}
                        : m_driver.begin(line->text);
        }
        if (!reply) return std::nullopt;
        std::cout << reply->line() << std::endl;  // flushed: a tester may be waiting on a pipe
        if (m_strict && !reply->ok) return 1;
        return std::nullopt;
    }

  private:
    Driver& m_driver;
    CommandReader m_reader;
    bool m_strict;
};

int runHeadless(const CommandLine& options, const SceneRegistration& registerScenes) {
    std::ifstream scriptFile;
    std::istream* commands = openCommands(options, scriptFile);
    if (!commands) return 2;

    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    // Headless time is frame time: the device clock starts where asked (or now) and then only
    // moves with the frames, so that the same script gives the same replies.
    engineOptions.clockStart = options.clock ? *options.clock : engine::DeviceClock{}.now();
    const auto dataDir = dataDirOf(options);
    engineOptions.dataDir = dataDir;
    engineOptions.platform = options.platform;
    engine::Engine engine(std::move(engineOptions));
    scenes::addGameSystems(engine, dataDir);
    if (registerScenes) registerScenes(engine.world());

    Driver driver(engine);
    ScriptRun run(driver, *commands, options.strict);
    for (;;) {
        if (const auto status = run.next()) return *status;
    }
}

// The windowed game driven by a script: every frame the driver runs is drawn, and the extra
// command `screenshot FILE` saves the next drawn frame.
int runWindowedScript(const CommandLine& options, engine::Engine& engine,
                      platform::WindowApp& window) {
    std::ifstream scriptFile;
    std::istream* commands = openCommands(options, scriptFile);
    if (!commands) return 2;
    engine.automation().addCommand(
        "screenshot", 1, 1, "screenshot FILE.png",
        [&window](engine::CommandContext& context, const engine::Automation::Args& args) {
            window.requestScreenshot(args[0]);
            context.runFrame();
            return window.screenshotWritten()
                       ? engine::CommandReply::success()
                       : engine::CommandReply::failure("could not write " + args[0]);
        });
    Driver driver(engine);
    driver.setFrameRunner([&window] { window.step(); });
    ScriptRun run(driver, *commands, options.strict);
    return window.runSteps([&run] { return run.next(); });
}

int runWindowed(const CommandLine& options, const SceneRegistration& registerScenes) {
    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    const auto dataDir = dataDirOf(options);
    engineOptions.dataDir = dataDir;
    engineOptions.platform = options.platform;
    // A script's time is frame time here too, so that its `wait`s move the device clock (and
    // every reward countdown) as they do headless, from `--clock` when given.
    if (options.script)
        engineOptions.clockStart = options.clock ? *options.clock : engine::DeviceClock{}.now();
    engineOptions.mixer = std::make_unique<platform::SdlMixer>();
    engineOptions.urlOpener = platform::makeUrlOpener();
    engine::Engine engine(std::move(engineOptions));
    scenes::addGameSystems(engine, dataDir);
    if (registerScenes) registerScenes(engine.world());

    platform::WindowOptions windowOptions;
    if (dataDir) {
        windowOptions.dataDir = *dataDir;
        windowOptions.qualityFile = *dataDir / "render-quality.txt";
    }
    if (const char* quality = std::getenv("CURBSIDE_QUALITY")) windowOptions.quality = quality;
    // A screenshot or a script takes its frames at exactly 1/60 s, as headless runs do.
    windowOptions.fixedTimeStep = options.screenshot.has_value() || options.script.has_value();
    platform::WindowApp window(engine, windowOptions);
    if (!window.isOpen()) {
        std::cerr << "curbside: " << window.error() << "\n";
        return 1;
    }
    if (options.script) return runWindowedScript(options, engine, window);
    const std::string scene = options.scene ? *options.scene : engine.world().firstScene();
    if (!engine.world().registeredSceneName(scene)) {
        std::cerr << "curbside: unknown scene \"" << scene << "\"\n";
        return 2;
    }
    engine.world().loadScene(scene);
    if (!options.screenshot) return window.run();

    for (int i = 1; i < options.frames; ++i) window.step();
    window.requestScreenshot(*options.screenshot);
    window.step();
    return window.screenshotWritten() ? 0 : 1;
}

}  // namespace

int runCurbside(int argc, char** argv, const SceneRegistration& registerScenes) {
    auto parsed = parseCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const CommandLine& options = std::get<CommandLine>(parsed);
    if (options.headless) return runHeadless(options, registerScenes);
    return runWindowed(options, registerScenes);
}

}  // namespace curbside
