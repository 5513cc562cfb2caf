#pragma once

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"

namespace game {

/// The star rating and feedback mail prompt, owned by the main menu and by the level
/// controller, which add their own sounds and rate action around it. It keeps no rating of its
/// own: the last choice shows only in which stars are lit and which way on is offered.
class RatingPrompt {
  public:
    /// The star images, first star first; a star is lit while its image is enabled.
    std::vector<engine::Ref<engine::Image>> stars;
    /// Leads to the store page (four or five stars).
    engine::Ref<engine::GameObject> rateBtn;
    /// Leads to the feedback mail (three stars or fewer).
    engine::Ref<engine::GameObject> commentBtn;
    std::string mailto;
    std::string subject;
    std::string body;
    /// This game's package identifier on the store.
    std::string packageId;

    /// Lights the first `number` stars and darkens the rest; four or more offer the store,
    /// fewer offer the mail.
    void StarsSelection(int number);
    /// The feedback mail's link, every configured text percent-encoded.
    std::string feedbackLink() const;
    /// This game's store page.
    std::string storeLink() const;
    /// How many star images are lit now.
    int litStars() const;
};

}  // namespace game
