#pragma once

#include <array>
#include <string>

namespace content {

/// What the level-info popup says before each level-mode level.
inline const std::array<std::string, 10> kLevelTexts{
    "First fare of the day! Drive to the waiting passenger, let them in, and take them to the "
    "flag before the clock runs out.",
    "A banker is late for a meeting downtown. Pick him up and get him there in time.",
    "Rush hour. The streets are full: pick up the tourist and mind the traffic.",
    "A student needs a ride to the station. Keep an eye on your fuel on the way.",
    "Deliver a nervous first-time flyer to the far side of the city. Drive gently!",
    "Express fare: only two and a half minutes to pick up and drop off. Go, go, go!",
    "The mayor's assistant is waiting. Another tight clock: find the quickest way.",
    "A chef has forgotten his knives at home. Pick him up and race back to the square.",
    "Late night shift. Collect the musician after the show and take her home.",
    "The last fare of the season: the whole city between you and the finish. Good luck!",
};

/// What the level-info popup says before each story level.
inline const std::array<std::string, 5> kStoryTexts{
    "Your cousin has just arrived in the city. Pick him up and show him the way to his new flat.",
    "Your cousin starts his first job today. Get him to the office before the morning meeting.",
    "A friend's car broke down across town. Fetch her and bring her to the garage.",
    "Your cousin's big night: drive him to the theatre, and don't be late.",
    "Keep the cab on the road for five minutes of the busiest evening of the year.",
};

}  // namespace content
