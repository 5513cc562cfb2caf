// Every fare of the game played headless by the bot alone: the ten levels and the five story
// levels, each with seeds 1 to 3, from the load to the outcome. The bot is how the game proves
// that every level can be won: it presses through the cards and the story's panels as a player
// would, closes the ads and drives. Prints each run's outcome and time left, then the count of
// wins.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/driven_game.h"
#include "bench/stats.h"
#include "engine/core/log.h"

namespace {

struct Fare {
    std::string name;
    bool story = false;
    int level = 0;
};

struct Outcome {
    std::string state;  // the run state it ended in, or where it stood when time ran out
    double timeLeft = 0.0;
    double playedSeconds = 0.0;
};

// The longest clock of any level is five minutes; the story's opening scenes come before it.
constexpr int kMaxHalfSeconds = 2 * 420;

Outcome play(const Fare& fare, std::uint64_t seed) {
    bench::DrivenGame game(seed);
    const auto run = [&game](const std::string& line) { return game.run(line); };

    run("setkey OnBoardMs 1");
    if (fare.story) {
        run("setkey StoryMode 1");
        run("setkey storylevel " + std::to_string(fare.level));
    } else {
        run("setkey Level " + std::to_string(fare.level));
        run("setkey SavedQuest 9");
    }
    run("load MainScene");
    Outcome outcome;
    bool piloting = false;
    for (int step = 0; step < kMaxHalfSeconds; ++step) {
        // Whatever card or story panel waits for its button now, press it; close any ad.
        for (const char* handler : {"startok", "ok1", "ok2", "ok22", "ok44"}) {
            run(std::string("press ") + handler);
        }
        if (run("ads showing") != "ok null") run("ads close");
        if (!piloting) piloting = run("autopilot on") == "ok";
        outcome.state = run("probe GameManager.runstate");
        if (outcome.state == "ok \"Won\"" || outcome.state == "ok \"Failed\"") break;
        run("wait 0.5");
    }
    outcome.timeLeft = std::stod(run("probe GameManager.timeleft").substr(3));
    outcome.playedSeconds = game.world().time().unscaledTime();
    return outcome;
}

}  // namespace

int main() {
    engine::log().setEcho(false);
    std::vector<Fare> fares;
    for (int level = 0; level < 10; ++level) fares.push_back({"level", false, level});
    for (int level = 0; level < 5; ++level) fares.push_back({"story", true, level});
    int won = 0;
    int runs = 0;
    const auto start = bench::Clock::now();
    for (const Fare& fare : fares) {
        std::printf("%s %d:", fare.name.c_str(), fare.level);
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            const Outcome outcome = play(fare, seed);
            const bool win = outcome.state == "ok \"Won\"";
            won += win ? 1 : 0;
            ++runs;
            std::printf("   seed %llu %s %5.1f s left", static_cast<unsigned long long>(seed),
                        win ? "won " : "LOST", outcome.timeLeft);
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    std::printf("%d of %d fares won by the bot (%.1f s of wall time)\n", won, runs,
                bench::microsecondsSince(start) / 1e6);
    return 0;
}
