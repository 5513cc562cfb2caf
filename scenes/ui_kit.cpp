/*
 * Builds screens from small helpers stacked on one another: `box` makes a child with a rect,
 * `panel` and `label` put a picture or text on a box, `button` puts a caption and a press target
 * on a panel, and `popup` sets a panel over a shade. Each returns a reference to what it made, so
 * the caller can go on adjusting it or hang more pieces under it. Nothing is kept here between
 * calls; the only link is the child name "Card", which `popup` gives and `cardOf` looks up.
 */
#include "scenes/ui_kit.h"

#include "engine/scene/scene.h"

namespace scenes::ui {

engine::GameObject& canvas(engine::Scene& scene, const std::string& name, int sortOrder) {
    auto& object = scene.createObject(name);
    object.addComponent<engine::Canvas>().sortOrder = sortOrder;
    object.addComponent<engine::RectTransform>().stretch();
    return object;
}

engine::GameObject& box(engine::GameObject& parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size) {
    auto& object = parent.createChild(name);
    object.addComponent<engine::RectTransform>().place(position, size);
    return object;
}

engine::GameObject& panel(engine::GameObject& parent, const std::string& name, glm::vec2 position,
                          glm::vec2 size, glm::vec4 color, const std::string& sprite) {
    auto& object = box(parent, name, position, size);
    auto& image = object.addComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    return object;
}

engine::Text& label(engine::GameObject& parent, const std::string& name, const std::string& content,
                    glm::vec2 position, glm::vec2 size, int fontSize,
                    engine::TextAlignment alignment) {
    auto& text = box(parent, name, position, size).addComponent<engine::Text>();
    text.text = content;
    text.fontSize = fontSize;
    text.alignment = alignment;
    return text;
}

// Alpha plays no part. For example kGo gives 0.060 + 0.423 + 0.040 = 0.52, so white, while kAccent
// gives 0.293 + 0.458 + 0.014 = 0.76, so dark ink.
glm::vec4 captionColorOn(glm::vec4 fill) {
    // Perceived brightness: white stays readable on the greens, blues and reds, not on yellow.
    const float brightness = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    return brightness > 0.6f ? colors::kInk : glm::vec4{1.0f};
}

engine::Button& button(engine::GameObject& parent, const std::string& name,
                       const std::string& caption, glm::vec2 position, glm::vec2 size,
                       glm::vec4 color) {
    auto& object = panel(parent, name, position, size, color, "button");
    auto& caption_ = object.createChild("Label");
    caption_.addComponent<engine::RectTransform>().stretch(4);
    auto& text = caption_.addComponent<engine::Text>();
    text.text = caption;
    // The caption takes 45% of the button's height, up to 30: a height of 60 gives 27, and 84
    // would give 37.8 but stops at 30.
    text.fontSize = static_cast<int>(std::min(30.0f, size.y * 0.45f));
    text.bold = true;
    text.color = captionColorOn(color);
    return object.addComponent<engine::Button>();
}

engine::GameObject& popup(engine::GameObject& parent, const std::string& name,
                          const std::string& title, glm::vec2 cardSize) {
    auto& shade = parent.createChild(name);
    shade.addComponent<engine::RectTransform>().cover();
    shade.addComponent<engine::Image>().color = colors::kShade;  // stops presses behind it
    auto& card = panel(shade, "Card", {0, 0}, cardSize, colors::kCard);
    // Y grows downwards from the card's centre, so this centres the title 40 below the top edge:
    // on a card 400 high it sits at -160. The width leaves 20 free on either side.
    auto& heading =
        label(card, "Title", title, {0, -cardSize.y * 0.5f + 40}, {cardSize.x - 40, 56}, 38);
    heading.bold = true;
    heading.color = colors::kAccent;
    // The shade is returned rather than the card, so switching that one object shows or hides the
    // whole popup.
    shade.setActive(false);
    return shade;
}

// `popupObject` must come from `popup`: the lookup result is dereferenced directly, so the name
// here and there must stay the same.
engine::GameObject& cardOf(engine::GameObject& popupObject) {
    return *popupObject.findChild("Card");
}

Onboarding onboardingPopup(engine::Scene& scene, const std::string& title, const std::string& help,
                           const std::string& okCaption) {
    auto& overlay = popup(canvas(scene, "OnBoardCanvas", 20), "OnBoard_PopUp", title, {720, 400});
    auto& card = cardOf(overlay);
    // On the 400 high card the help spans y -90 to 70 and the button 88 to 172, so a taller help
    // text box would run into the button.
    label(card, "Help", help, {0, -10}, {640, 160}, 28);
    return {overlay, button(card, "OnBoardOk_button", okCaption, {0, 130}, {260, 84}, colors::kGo)};
}

}  // namespace scenes::ui
