#pragma once

namespace content {

// Where the game's links lead: its own store page, the makers' other game, and the feedback
// mail of the rating prompt. The mail's texts are written as a player's mail program should
// show them; the game encodes them for the link.
inline constexpr const char* kGamePackage = "com.curbside.citytaxi";
inline constexpr const char* kPromoPackage = "com.curbside.parkinglot";
inline constexpr const char* kFeedbackAddress = "feedback@curbside-games.example";
inline constexpr const char* kFeedbackSubject = "Curbside feedback & ideas";
inline constexpr const char* kFeedbackBody =
    "Hi Curbside team,\nhere is what would make the game better for me:\n";

}  // namespace content
