#pragma once

#include <string_view>

namespace game::keys {

// Every saved key of the game, spelled as stored. Values are 32-bit integers; an absent key
// reads as 0, and presence flags are tested with hasKey (their value does not matter).

// Progress and coins.
inline constexpr std::string_view kTotalScore = "TotalScore";  ///< the coin balance
inline constexpr std::string_view kStoryMode = "StoryMode";    ///< 0 level mode, 1 story mode
inline constexpr std::string_view kStoryLevel = "storylevel";  ///< story level to play, 0 … 4
inline constexpr std::string_view kLevel = "Level";  ///< level-mode level to play, 0 … 9
inline constexpr std::string_view kSavedQuest = "SavedQuest";  ///< highest unlocked level, 0 … 9
/// "car1" … "car8": 1 when the vehicle with that garage index is owned.
inline constexpr std::string_view kCarPrefix = "car";

// Settings and first-run state (presence flags unless noted).
inline constexpr std::string_view kNoMusic = "NoMusic";
inline constexpr std::string_view kPrivacyPolicy = "PrivacyPolicy";  ///< 1 when accepted
inline constexpr std::string_view kOnBoardMainMenu = "OnBoardMM";
inline constexpr std::string_view kOnBoardGarage = "OnBoardIn";
inline constexpr std::string_view kOnBoardLevelSelection = "OnBoardCr";
inline constexpr std::string_view kOnBoardLevel = "OnBoardMs";
inline constexpr std::string_view kTutorialInStory = "onbod";  ///< 1 when finished in story mode
inline constexpr std::string_view kPlay = "play";              ///< 1 once the Play button showed
inline constexpr std::string_view kDailyRewardOff = "DailyRewardoff";
/// The driving controls on screen: 0 steering buttons, 1 tilting, 2 the steering wheel.
inline constexpr std::string_view kControlType = "ControlType";

// Reward timers and counters.
inline constexpr std::string_view kYear = "year";
inline constexpr std::string_view kMonth = "month";
inline constexpr std::string_view kDay = "day";
inline constexpr std::string_view kHour = "hour";
inline constexpr std::string_view kMinute = "minute";
inline constexpr std::string_view kSecond = "second";
inline constexpr std::string_view kDays = "Days";          ///< next calendar day to pay, 0 … 6
inline constexpr std::string_view kFreeCoin = "FreeCoin";  ///< free-coin videos this cycle
inline constexpr std::string_view kGotIt = "gotit";        ///< presence: cool-down running
inline constexpr std::string_view kAddMoreTime = "addmoretime";  ///< claims + 1; 0 reads as 1

// What a watched rewarded video grants.
inline constexpr std::string_view kPlayerVideo = "player";        ///< 1: garage coin reward
inline constexpr std::string_view kSkipLevelVideo = "skplvl";     ///< 1: skip the current level
inline constexpr std::string_view kSkipLevelAsked = "skiplevel";  ///< 1: the level's skip button

/// How every part of the game reads saved "StoryMode": 0 is level mode, anything else is story
/// mode. The garage writes only 0 or 1; a stray value must mean the same mode to the level's
/// set-up, its events, the tutorial, the level record and the skip reward.
constexpr bool isStoryMode(int storyMode) {
    return storyMode != 0;
}

}  // namespace game::keys
