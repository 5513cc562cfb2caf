#pragma once

#include <string>

namespace game {

/// What ended a lost run.
enum class LossCause {
    Time,    ///< the clock ran out
    Fuel,    ///< the tank ran dry
    Damage,  ///< traffic wrecked the car
    Zone,    ///< the car drove into a failure zone (the roadworks)
};

/// Where the run's passenger was when the run ended.
enum class Fare {
    None,     ///< the level has no passenger (the story's timed level)
    Waiting,  ///< not in the car yet: waiting at the pick-up or walking to the door
    Aboard,   ///< in the car
};

/// The words of an outcome popup.
struct OutcomeText {
    std::string title;
    std::string message;
};

/// The success popup: a win that paid `coins` (0 for a level won by lasting its clock).
OutcomeText winText(int coins, Fare fare);
/// The failure popup: what happened, and the question to go again.
OutcomeText lossText(LossCause cause, Fare fare);
/// The skip offer's message: what happened, and the video that skips the level.
std::string skipOfferText(LossCause cause, Fare fare);

}  // namespace game
