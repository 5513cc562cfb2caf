#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string_view>

namespace game {

/// A run written on the street grid: the crossing the car starts past, the block whose street
/// side the passenger waits on, and the block the finish square is nearest to. The scene lays
/// it out on the generated city.
struct GridRun {
    glm::ivec2 start;
    glm::ivec2 pickupBlock;
    glm::ivec2 finishBlock;
};

/// What a level-mode win shows once its three seconds have passed.
struct WinScreen {
    enum class Kind {
        SuccessPopup,  ///< the success popup, time stopped
        CarOffer,      ///< one of the four car offers of Carpanel
        RatingPrompt,  ///< the rating prompt, the clock wound back to 300 s
    };
    Kind kind = Kind::SuccessPopup;
    int carOffer = 0;  ///< which offer, for CarOffer
    /// A saved car key ("car1") this win unlocks when it is not yet owned; when it is owned
    /// the win shows `kind` instead.
    std::string_view unlocks{};
    /// The offer stops time and puts the side controls away, as the success popup does.
    bool stopsTime = false;
};

/// One level-mode level: its clock, where it runs, what the player is told and what a win
/// shows.
struct LevelEntry {
    float timeLimit;  ///< seconds of scaled game time
    GridRun run;
    WinScreen win;
    std::string_view text;  ///< the level-info popup's description
};

/// One story level.
struct StoryEntry {
    float timeLimit;
    GridRun run;
    std::string_view text;
    bool wonWhenTimeRunsOut = false;  ///< a level with no passenger: last the clock
    /// The hint under the drive, when the scene's own (the guidance arrow's) does not fit.
    std::string_view hint{};
};

using Kind = WinScreen::Kind;

// Later levels go farther; the 150-second levels are short hops.
inline constexpr std::array<LevelEntry, 10> kLevelTable{{
    {300,
     {{1, 1}, {2, 3}, {4, 4}},
     {},
     "First fare of the day! Drive to the waiting passenger, let them in, and take them to the "
     "flag before the clock runs out."},
    {240,
     {{0, 0}, {2, 2}, {5, 3}},
     {Kind::CarOffer, 0},
     "A banker is late for a meeting downtown. Pick him up and get him there in time."},
    {200,
     {{3, 1}, {5, 2}, {6, 5}},
     {Kind::RatingPrompt},
     "Rush hour. The streets are full: pick up the tourist and mind the traffic."},
    {200,
     {{6, 0}, {4, 2}, {2, 4}},
     {Kind::CarOffer, 1, "car1"},
     "A student needs a ride to the station. Keep an eye on your fuel on the way."},
    {200,
     {{1, 4}, {3, 5}, {6, 6}},
     {},
     "Deliver a nervous first-time flyer to the far side of the city. Drive gently!"},
    {150,
     {{2, 2}, {3, 3}, {4, 4}},
     {Kind::CarOffer, 2},
     "Express fare: only two and a half minutes to pick up and drop off. Go, go, go!"},
    {150,
     {{5, 5}, {4, 6}, {3, 6}},
     {Kind::SuccessPopup, 0, "car2"},
     "The mayor's assistant is waiting. Another tight clock: find the quickest way."},
    {200,
     {{7, 1}, {6, 3}, {3, 2}},
     {Kind::CarOffer, 3, {}, true},
     "A chef has forgotten his knives at home. Pick him up and race back to the square."},
    {200,
     {{0, 6}, {2, 7}, {5, 7}},
     {},
     "Late night shift. Collect the musician after the show and take her home."},
    {200,
     {{0, 0}, {4, 4}, {7, 7}},
     {},
     "The last fare of the season: the whole city between you and the finish. Good luck!"},
}};

inline constexpr std::array<StoryEntry, 5> kStoryTable{{
    {360,
     {{2, 0}, {3, 2}, {5, 5}},
     "Your cousin has just arrived in the city. Pick him up and show him the way to his new "
     "flat."},
    {300,
     {{4, 1}, {6, 2}, {3, 6}},
     "Your cousin starts his first job today. Get him to the office before the morning meeting."},
    {250,
     {{1, 2}, {2, 5}, {6, 4}},
     "A friend's car broke down across town. Fetch her and bring her to the garage."},
    {250,
     {{5, 5}, {3, 4}, {1, 1}},
     "Your cousin's big night: drive him to the theatre, and don't be late."},
    {300,
     {{3, 3}, {4, 4}, {6, 6}},
     "Keep the cab on the road for five minutes of the busiest evening of the year. A full "
     "tank will not last that long: stop under a red and white fuel canopy and press Refuel.",
     true,
     "Refuel to last the five minutes"},
}};

}  // namespace game
