/*
 * Runs the text commands that drive the engine, and holds those that load scenes, pass time and
 * check results. A line goes through begin() to dispatch(), expect() or until(), which end in a
 * registered handler. A handler that needs frames calls startRun(), which stores a Progress
 * function in m_run; advance() then runs one frame at a time and asks that function whether the
 * command is over. Queries inside `expect` and `until` go through the same dispatch(), but
 * m_queryDepth makes a running command finish on the spot there, so that m_run is left to the
 * outer command.
 */
#include "app/driver/driver.h"

#include <cmath>
#include <sstream>

#include "app/driver/object_lookup.h"

namespace curbside {
namespace {

// `until` gives up after this many seconds unless told otherwise; `waitgame` after these frames.
constexpr double kDefaultUntilSeconds = 60.0;
// At 1/60 s a frame this is 600 seconds of frames. `waitgame` needs a limit in frames because game
// time may stand still while frames go on.
constexpr long long kWaitGameMaxFrames = 36000;
// One command never runs more than an hour of frames, so a typo cannot hang a test run.
constexpr long long kMaxFramesPerCommand = 60LL * 60 * 60;
// Values nest at most this deep: deeper ones are refused before anything recurses into them.
constexpr size_t kMaxValueDepth = 64;

// Splits at whitespace and knows no quoting, so one argument cannot contain a space.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

// Keeps the rest exactly as written, leading space included: "expect scene == null" gives " scene
// == null". The result points into the caller's line, and is empty when there is no second word.
std::string_view afterFirstWord(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    return line.substr(i);
}

// The progress of a command that runs `count` frames and then replies `ok`.
std::function<std::optional<engine::CommandReply>(long long)> framesThenOk(long long count) {
    // Asked with 0 before the first frame, so a count of 0 replies without running one.
    return [count](long long framesRun) -> std::optional<engine::CommandReply> {
        if (framesRun >= count) return engine::CommandReply::success();
        return std::nullopt;
    };
}

}  // namespace

// The handlers registered here capture `this`, so they are good only while this driver exists at
// the same address.
Driver::Driver(engine::Engine& engine) : m_engine(engine) {
    addRunningCommands();
    addObjectCommands();
    addWorldCommands();
    addStateCommands();
}

void Driver::add(std::string name, size_t minArgs, size_t maxArgs, std::string usage,
                 Handler handler) {
    // The driver's own handlers reach the engine through their captured `this`, so the context
    // argument that the registry passes is dropped here.
    m_own.addCommand(std::move(name), minArgs, maxArgs, std::move(usage),
                     [handler = std::move(handler)](engine::CommandContext&, const Args& args) {
                         return handler(args);
                     });
}

// A running command's reply comes from the last advance(), which replaces the empty one begin()
// gave. For a blank line the loop does not start and the empty reply stands.
std::optional<Reply> Driver::execute(std::string_view line) {
    auto reply = begin(line);
    while (running()) reply = advance();
    return reply;
}

// Call this only when running() is false: a new running command would replace the one in m_run,
// and a quick command's reply would be withheld.
std::optional<Reply> Driver::begin(std::string_view line) {
    const auto words = splitWords(line);
    if (words.empty() || words.front().starts_with('#')) return std::nullopt;
    Reply reply;
    if (words.front() == "expect") {
        reply = expect(afterFirstWord(line));
    } else if (words.front() == "until") {
        reply = until(afterFirstWord(line));
    } else {
        reply = dispatch(words);
    }
    // What startRun() returned is only a placeholder once a run is stored; the real reply comes
    // from advance().
    if (running()) return std::nullopt;
    return reply;
}

// The frame is run and counted before progress is asked, so `frames 3` replies in the third call.
// Clearing m_run after the reply is what makes running() false.
std::optional<Reply> Driver::advance() {
    if (!m_run) return std::nullopt;
    runFrame();
    ++m_run->framesRun;
    auto reply = m_run->progress(m_run->framesRun);
    if (reply) m_run.reset();
    return reply;
}

// The driver's own commands are found first, so one of them hides an engine command of the same
// name. The argument limits do not count the command's name: `wait 2` has one argument.
Reply Driver::dispatch(const Args& words) {
    const auto* command = m_own.findCommand(words.front());
    if (!command) command = m_engine.automation().findCommand(words.front());
    if (!command) return Reply::failure("unknown command: " + words.front());
    const Args args(words.begin() + 1, words.end());
    if (args.size() < command->minArgs || args.size() > command->maxArgs) {
        return Reply::failure("usage: " + command->usage);
    }
    return command->handler(*this, args);
}

engine::GameObject* Driver::find(std::string_view locator) {
    return lookupObject(m_engine.world(), locator);
}

// The hooks come first in both cases, so a frame runner must not run them again.
void Driver::runFrame() {
    m_engine.automation().runBeforeFrame(m_engine.world());
    if (m_frameRunner) {
        m_frameRunner();
    } else {
        m_engine.frame(kFrameSeconds);
    }
}

// Asking with 0 first lets a command end without a frame, as `until` does when its check already
// holds. Inside a query the frames run here in a loop, because the answer is needed now and m_run
// may hold the very `until` that is asking. The loop ends only through progress, so each Progress
// must give a reply at some frame count.
Reply Driver::startRun(Progress progress) {
    if (auto reply = progress(0)) return *reply;
    if (m_queryDepth > 0) {
        for (long long framesRun = 1;; ++framesRun) {
            runFrame();
            if (auto reply = progress(framesRun)) return *reply;
        }
    }
    m_run = Run{std::move(progress), 0};
    return Reply::success();
}

Reply Driver::runFramesUntil(std::function<bool()> done, long long maxFrames,
                             std::string timeoutMessage) {
    return startRun([done = std::move(done), maxFrames, timeoutMessage = std::move(timeoutMessage)](
                        long long framesRun) -> std::optional<Reply> {
        // The condition is tested before the limit, so one that comes true on the last allowed
        // frame still succeeds.
        if (done()) return Reply::success();
        if (framesRun >= maxFrames) return Reply::failure(timeoutMessage);
        return std::nullopt;
    });
}

void Driver::addRunningCommands() {
    add("start", 0, 0, "start", [this](const Args&) {
        const std::string& first = m_engine.world().firstScene();
        if (first.empty()) return Reply::failure("no first scene is set");
        if (!m_engine.world().loadScene(first)) return Reply::failure("unknown scene: " + first);
        return startRun(framesThenOk(1));
    });
    add("load", 1, 1, "load NAME", [this](const Args& args) {
        if (!m_engine.world().registeredSceneName(args[0])) {
            return Reply::failure("unknown scene: " + args[0]);
        }
        m_engine.world().loadScene(args[0]);
        return startRun(framesThenOk(1));
    });
    add("scene", 0, 0, "scene", [this](const Args&) {
        const engine::Scene* scene = m_engine.world().activeScene();
        return Reply::of(scene ? Json(scene->name()) : Json(nullptr));
    });
    add("frames", 1, 1, "frames N", [this](const Args& args) {
        const auto count = parseInteger(args[0]);
        if (!count || *count < 0 || *count > kMaxFramesPerCommand) {
            return Reply::failure("frames takes a whole number from 0 to " +
                                  std::to_string(kMaxFramesPerCommand) + ", got " + args[0]);
        }
        return startRun(framesThenOk(*count));
    });
    add("wait", 1, 1, "wait S", [this](const Args& args) {
        const auto seconds = parseNumber(args[0]);
        if (!seconds || *seconds < 0 ||
            *seconds * 60.0 > static_cast<double>(kMaxFramesPerCommand)) {
            return Reply::failure("wait takes seconds from 0 to 3600, got " + args[0]);
        }
        // Rounds to the nearest frame: 0.5 s is 30 frames, and 0.005 s, a third of a frame, is
        // none.
        return startRun(framesThenOk(std::llround(*seconds / kFrameSeconds)));
    });
    add("waitgame", 1, 1, "waitgame S", [this](const Args& args) {
        const auto seconds = parseNumber(args[0]);
        if (!seconds || *seconds < 0) {
            return Reply::failure("waitgame takes seconds of game time, got " + args[0]);
        }
        // The small allowance keeps rounding in the summed frame times from costing an extra
        // frame. From game time 10, `waitgame 2` is done at 11.999999.
        const double target = m_engine.world().time().time() + *seconds - 1e-6;
        return runFramesUntil([this, target] { return m_engine.world().time().time() >= target; },
                              kWaitGameMaxFrames,
                              "game time did not pass " + args[0] + " s within " +
                                  std::to_string(kWaitGameMaxFrames) + " frames (time scale " +
                                  std::to_string(m_engine.world().time().timeScale()) + ")");
    });
    add("quitted", 0, 0, "quitted",
        [this](const Args&) { return Reply::of(m_engine.application().quitRequested()); });
}

// Replies ok only when the comparison holds. `holds` is written only once a comparison was made,
// so callers set it to false first. The query must have at least one word.
Reply Driver::check(const Expectation& expectation, bool& holds) {
    const auto words = splitWords(expectation.query);
    // until() recognises hopeless queries by how the error text starts, so keep the "cannot " here
    // and in the comparison failure below.
    if (words.front() == "expect" || words.front() == "until") {
        return Reply::failure("cannot nest " + words.front());
    }
    // A running command asked as a query runs its frames at once (startRun): the query's
    // answer is due now.
    ++m_queryDepth;
    Reply reply = dispatch(words);
    --m_queryDepth;
    if (!reply.ok) return reply;
    // A command that replies a bare `ok` compares as null, which is why `expect frames 1 == null`
    // holds.
    const Json got = reply.value.value_or(Json(nullptr));
    const auto result = compareJson(got, expectation.op, expectation.value);
    if (!result) {
        return Reply::failure("cannot compare " + dumpJson(got) + " " + expectation.op + " " +
                              dumpJson(expectation.value));
    }
    holds = *result;
    if (holds) return Reply::success();
    return Reply::failure("expected " + expectation.op + " " + dumpJson(expectation.value) +
                          ", got " + dumpJson(got));
}

// An empty result has two meanings: with `error` set the value was nested too deep, otherwise the
// text is no expectation and the caller answers with its own usage line.
std::optional<Expectation> Driver::parseCheck(std::string_view rest, Reply& error) {
    if (nestingDepth(rest) > kMaxValueDepth) {
        error = Reply::failure("values may nest " + std::to_string(kMaxValueDepth) +
                               " levels deep at most");
        return std::nullopt;
    }
    return parseExpectation(rest);
}

Reply Driver::expect(std::string_view rest) {
    Reply tooDeep;
    const auto expectation = parseCheck(rest, tooDeep);
    if (!tooDeep.ok) return tooDeep;
    if (!expectation) return Reply::failure("usage: expect QUERY... [OP] VALUE");
    bool holds = false;
    return check(*expectation, holds);
}

// A leading number is the time limit and is cut off before the rest is parsed: `until 5 scene ==
// null` checks `scene == null` for up to 300 frames. Without one the limit is 60 s, or 3600
// frames.
Reply Driver::until(std::string_view rest) {
    double maxSeconds = kDefaultUntilSeconds;
    const auto words = splitWords(rest);
    if (!words.empty()) {
        if (const auto limit = parseNumber(words.front())) {
            if (*limit < 0 || *limit * 60.0 > static_cast<double>(kMaxFramesPerCommand)) {
                return Reply::failure("until takes at most 3600 seconds, got " + words.front());
            }
            maxSeconds = *limit;
            rest = afterFirstWord(rest);
        }
    }
    Reply tooDeep;
    const auto expectation = parseCheck(rest, tooDeep);
    if (!tooDeep.ok) return tooDeep;
    if (!expectation) return Reply::failure("usage: until [MAXS] QUERY... [OP] VALUE");

    const auto maxFrames = std::llround(maxSeconds / kFrameSeconds);
    return startRun([this, expectation = *expectation, maxFrames,
                     maxSeconds](long long framesRun) -> std::optional<Reply> {
        bool holds = false;
        // Checked once before any frame and again after each. With a limit of 0 that first check
        // is the only one.
        Reply last = check(expectation, holds);
        if (holds) return Reply::success();
        // A malformed query will not start to hold by waiting; a missing object may appear.
        if (last.error.starts_with("unknown command") || last.error.starts_with("usage:") ||
            last.error.starts_with("cannot ")) {
            return last;
        }
        if (framesRun < maxFrames) return std::nullopt;
        std::ostringstream message;
        message << "timed out after " << maxSeconds << " s: " << last.error;
        return Reply::failure(message.str());
    });
}

}  // namespace curbside
