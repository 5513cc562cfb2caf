/*
 * Turns a star choice into lit images and one of two buttons, and builds the links from the
 * configured texts; the lit count is read back from the images themselves.
 */
#include "game/rating/rating_prompt.h"

#include <algorithm>

#include "game/rating/mail_link.h"
#include "game/rating/store_links.h"

namespace game {

void RatingPrompt::StarsSelection(int number) {
    // Darkening all first lets a lower choice replace a higher one: 5, then 2, leaves two lit.
    for (auto& star : stars) {
        if (engine::Image* image = star.get()) image->setEnabled(false);
    }
    // Keeps the index inside the list: 7 with five images lights five, and a negative number
    // lights none.
    const int lit = std::clamp(number, 0, static_cast<int>(stars.size()));
    for (int i = 0; i < lit; ++i) {
        if (engine::Image* image = stars[static_cast<size_t>(i)].get()) image->setEnabled(true);
    }
    // Three stars is still a player we would rather hear from than send to the store.
    const bool toStore = number > 3;
    if (auto* rate = rateBtn.get()) rate->setActive(toStore);
    if (auto* comment = commentBtn.get()) comment->setActive(!toStore);
}

std::string RatingPrompt::feedbackLink() const {
    return feedbackMailLink(mailto, subject, body);
}

std::string RatingPrompt::storeLink() const {
    return storePageLink(packageId);
}

int RatingPrompt::litStars() const {
    return static_cast<int>(std::count_if(stars.begin(), stars.end(), [](const auto& star) {
        const engine::Image* image = star.get();
        return image && image->enabled();
    }));
}

}  // namespace game
