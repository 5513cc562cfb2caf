/*
 * Chooses the words for the end of a run. Losses come from a table with a row for the cause and a
 * column for where the passenger was; the failure popup and the skip offer share that sentence and
 * differ in what they append. Wins are worded from the coins first, then the passenger.
 */
#include "game/level/outcome_texts.h"

#include <array>

namespace game {
namespace {

struct LossWords {
    const char* title;
    // By Fare: no passenger in the level, the passenger not in yet, the passenger aboard.
    std::array<const char*, 3> happened;
};

// One row a LossCause, in its order.
constexpr std::array<LossWords, 4> kLosses{{
    {"Out of time",
     {"The clock ran out.", "The clock ran out before your passenger got in.",
      "The clock ran out, so the passenger got out and walked."}},
    {"Out of fuel",
     {"Your tank ran dry before the time was up. Refuel at a fuel stop to last it.",
      "Your tank ran dry before your passenger got in. Refuel at a fuel stop on the way.",
      "Your tank ran dry, so the passenger got out and walked. Refuel at a fuel stop on the "
      "way."}},
    {"Cab wrecked",
     {"Too many crashes: your cab is wrecked.",
      "Too many crashes: your cab was wrecked before your passenger got in.",
      "Too many crashes: your cab is wrecked, so the passenger got out and walked."}},
    {"Into the roadworks",
     {"You drove into the roadworks.", "You drove into the roadworks before your passenger got in.",
      "You drove into the roadworks, so the passenger got out and walked."}},
}};

const LossWords& wordsOf(LossCause cause) {
    // The enum's value is the row number, so a new LossCause needs its row at the same position
    // and a larger array size.
    return kLosses[static_cast<size_t>(cause)];
}

// For example, Damage (2) with Waiting (1) gives "Too many crashes: your cab was wrecked before
// your passenger got in."
std::string happened(LossCause cause, Fare fare) {
    return wordsOf(cause).happened[static_cast<size_t>(fare)];
}

}  // namespace

OutcomeText winText(int coins, Fare fare) {
    // Tested before the fare, so a win without coins reads as a completed shift even with a
    // passenger aboard.
    if (coins <= 0) {
        return {"Shift complete!",
                "You kept your cab on the road until the clock ran out. Well driven!"};
    }
    const std::string paid = "+" + std::to_string(coins) + " coins.";
    // With 150 coins and the passenger aboard, the message is "+150 coins. The passenger gave you
    // five stars."
    if (fare == Fare::Aboard)
        return {"Fare delivered!", paid + " The passenger gave you five stars."};
    return {"Level complete!", paid};
}

OutcomeText lossText(LossCause cause, Fare fare) {
    return {wordsOf(cause).title, happened(cause, fare) + " Try again?"};
}

std::string skipOfferText(LossCause cause, Fare fare) {
    return happened(cause, fare) + " Watch a short video to skip this level.";
}

}  // namespace game
