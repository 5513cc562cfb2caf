/*
 * Builds the star row and the two follow-up buttons on a card, and hands them out twice: the
 * prompt gets the images and objects it switches, the returned view gets the buttons to bind. The
 * card owns all of them; both sides hold plain pointers. Stars are appended to the prompt, so it
 * should be filled once.
 */
#include "scenes/rating_prompt_view.h"

#include <string>

#include "scenes/content/store_texts.h"
#include "scenes/ui_kit.h"

namespace scenes {

RatingPromptView buildRatingPrompt(engine::GameObject& card, game::RatingPrompt& prompt) {
    using namespace ui;
    RatingPromptView view;
    label(card, "Question", "How many stars would you give the game?", {0, -95}, {560, 40}, 26);
    for (size_t i = 0; i < view.stars.size(); ++i) {
        // Centres the row on the card: x runs -220, -110, 0, 110, 220.
        const float x = -220.0f + 110.0f * static_cast<float>(i);
        auto& star =
            button(card, "Star[" + std::to_string(i) + "]", "", {x, 0}, {92, 92}, colors::kNeutral);
        star.gameObject().getComponent<engine::Image>()->sprite = "star-dot";
        auto& lit = star.gameObject().createChild("Lit");
        lit.addComponent<engine::RectTransform>().stretch(4);
        auto& litImage = lit.addComponent<engine::Image>();
        litImage.color = colors::kAccent;
        litImage.sprite = "star-dot";
        // Lets a press through to the star button that this image covers.
        litImage.raycastTarget = false;
        litImage.setEnabled(false);
        auto& glyph = label(star.gameObject(), "Glyph", "★", {0, -2}, {80, 80}, 54);
        glyph.color = {1.0f, 1.0f, 1.0f, 0.9f};
        prompt.stars.push_back(&litImage);
        view.stars[i] = &star;
    }
    // Takes the same place as the comment button below, so at most one of the two should be active
    // at a time.
    view.rate =
        &button(card, "Rate_button", "Rate on the store", {-120, 130}, {300, 76}, colors::kGo);
    view.comment = &button(card, "Comment_button", "Tell us what to fix", {-120, 130}, {300, 76},
                           colors::kAccent);
    view.comment->gameObject().findChild("Label")->getComponent<engine::Text>()->color =
        colors::kInk;
    view.rate->gameObject().setActive(false);
    view.comment->gameObject().setActive(false);
    prompt.rateBtn = &view.rate->gameObject();
    prompt.commentBtn = &view.comment->gameObject();
    prompt.mailto = content::kFeedbackAddress;
    prompt.subject = content::kFeedbackSubject;
    prompt.body = content::kFeedbackBody;
    prompt.packageId = content::kGamePackage;
    return view;
}

}  // namespace scenes
