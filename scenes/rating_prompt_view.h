#pragma once

#include <array>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/rating/rating_prompt.h"

namespace scenes {

/// The controls of a five-star prompt, for its owner to bind.
struct RatingPromptView {
    std::array<engine::Button*, 5> stars{};  ///< the first star first
    engine::Button* rate = nullptr;          ///< shown for four or five stars
    engine::Button* comment = nullptr;       ///< shown for three stars or fewer
};

/// Lays out the five stars and the rate and feedback controls on a popup's card (the upper
/// part and the left of the button row at y = 130), fills `prompt` with them and with the
/// game's store and mail texts. Before the first star is touched every star is dark and
/// neither control shows.
RatingPromptView buildRatingPrompt(engine::GameObject& card, game::RatingPrompt& prompt);

}  // namespace scenes
