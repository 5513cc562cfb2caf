#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace scenes::ui {

// The interface pieces every screen of the game is made of, in one look. Positions and sizes
// are reference pixels of the 1280×720 canvas, from the parent's centre (y grows downwards).

namespace colors {
inline constexpr glm::vec4 kCard{0.10f, 0.12f, 0.17f, 0.96f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 kAccent{0.98f, 0.78f, 0.12f, 1.0f};
inline constexpr glm::vec4 kGo{0.20f, 0.72f, 0.35f, 1.0f};
inline constexpr glm::vec4 kStop{0.86f, 0.25f, 0.22f, 1.0f};
inline constexpr glm::vec4 kNeutral{0.30f, 0.36f, 0.46f, 1.0f};
inline constexpr glm::vec4 kInk{0.08f, 0.08f, 0.10f, 1.0f};
inline constexpr glm::vec4 kPaper{0.93f, 0.95f, 1.0f, 1.0f};   ///< light ink on dark cards
inline constexpr glm::vec4 kDone{0.18f, 0.62f, 0.32f, 1.0f};   ///< what is claimed and over
inline constexpr glm::vec4 kLater{0.26f, 0.30f, 0.38f, 1.0f};  ///< what is still to come
}  // namespace colors

/// A root object with a canvas drawn at `sortOrder`.
engine::GameObject& canvas(engine::Scene& scene, const std::string& name, int sortOrder);
/// An object laid out at `position` with `size`, no graphic.
engine::GameObject& box(engine::GameObject& parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size);
/// A coloured card (a rounded picture unless `sprite` says otherwise).
engine::GameObject& panel(engine::GameObject& parent, const std::string& name, glm::vec2 position,
                          glm::vec2 size, glm::vec4 color, const std::string& sprite = "panel");
/// A text; raycasts pass through it.
engine::Text& label(engine::GameObject& parent, const std::string& name, const std::string& content,
                    glm::vec2 position, glm::vec2 size, int fontSize,
                    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
/// A button with a centred caption child "Label".
engine::Button& button(engine::GameObject& parent, const std::string& name,
                       const std::string& caption, glm::vec2 position, glm::vec2 size,
                       glm::vec4 color);
/// A popup: a full-screen shade that stops presses to what lies behind, holding a card with a
/// title. The popup starts hidden; its card is child "Card".
engine::GameObject& popup(engine::GameObject& parent, const std::string& name,
                          const std::string& title, glm::vec2 cardSize);
/// The card of a popup built by `popup`.
engine::GameObject& cardOf(engine::GameObject& popupObject);

/// The help a screen shows on its first visit: popup "OnBoard_PopUp" on a canvas of its own
/// above the screen, a help text and an "OnBoardOk_button" (not yet bound).
struct Onboarding {
    engine::GameObject& popup;
    engine::Button& ok;
};
Onboarding onboardingPopup(engine::Scene& scene, const std::string& title, const std::string& help,
                           const std::string& okCaption);
/// The same help, whose button tells `owner` it was read (`readIt`), then closes it.
template <class T>
Onboarding onboarding(engine::Scene& scene, const std::string& title, const std::string& help,
                      const std::string& okCaption, T& owner, engine::NamedOperation<T> readIt) {
    Onboarding built = onboardingPopup(scene, title, help, okCaption);
    built.ok.bind(owner, readIt);
    built.ok.bindSetActive(built.popup, false);
    return built;
}

}  // namespace scenes::ui
