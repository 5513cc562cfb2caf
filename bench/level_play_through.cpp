// Whole fares played headless by the bot, as the scenario scripts play them: the first level
// from a fresh save and story levels 0 to 3 with their cutscenes, each from the load to the
// win. Prints how many seconds of play each wall-clock second runs.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/driven_game.h"
#include "bench/stats.h"
#include "engine/core/log.h"

namespace {

struct PlayThrough {
    double playedSeconds = 0.0;
    double wallSeconds = 0.0;
    int errors = 0;
};

PlayThrough play(const std::string& script) {
    bench::DrivenGame game;
    std::ifstream lines(script);
    PlayThrough result;
    const auto start = bench::Clock::now();
    for (std::string line; std::getline(lines, line);) {
        if (auto reply = game.driver.execute(line); reply && !reply->ok) ++result.errors;
    }
    result.wallSeconds = bench::microsecondsSince(start) / 1e6;
    result.playedSeconds = game.world().time().unscaledTime();
    return result;
}

}  // namespace

int main() {
    engine::log().setEcho(false);
    const std::string dir = CURBSIDE_SOURCE_DIR "/tests/scenarios/game/";
    for (const char* name : {"level_zero_is_won_by_the_bot_from_a_fresh_save",
                             "story_zero_opens_on_a_call_and_ends_with_sam_walking_home",
                             "story_one_hands_over_without_a_card_and_ends_at_the_office",
                             "story_two_swaps_the_cab_and_ends_at_the_garage",
                             "story_three_shows_the_theatre_and_ends_there"}) {
        const PlayThrough run = play(dir + name + ".txt");
        std::printf("%-60s %6.1f s played in %5.2f s: %4.0f x real time%s\n", name,
                    run.playedSeconds, run.wallSeconds, run.playedSeconds / run.wallSeconds,
                    run.errors ? " (script errors!)" : "");
    }
    return 0;
}
