#include "kits/ads/ad_overlay.h"

#include <cmath>

#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "kits/ads/ad_networks.h"

namespace kits::ads {
namespace {

constexpr int kAboveEverything = 1000;
const glm::vec4 kAdPaper{0.93f, 0.94f, 0.96f, 1.0f};
const glm::vec4 kAdInk{0.15f, 0.17f, 0.22f, 1.0f};

constexpr glm::vec2 kTopLeft{0.0f, 0.0f};
constexpr glm::vec2 kBottomLeft{0.0f, 1.0f};

// A rectangle held to a corner of its parent (fractions, 0,0 the top left), `offset` reference
// pixels in from it.
engine::GameObject& placed(engine::GameObject& parent, const std::string& name, glm::vec2 corner,
                           glm::vec2 offset, glm::vec2 size, glm::vec4 color) {
    auto& object = parent.createChild(name);
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = corner;
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    object.addComponent<engine::Image>().color = color;
    return object;
}

engine::Text& caption(engine::GameObject& parent, const std::string& content, int size) {
    auto& object = parent.createChild("Label");
    object.addComponent<engine::RectTransform>().stretch(6);
    auto& text = object.addComponent<engine::Text>();
    text.text = content;
    text.fontSize = size;
    text.color = kAdInk;
    return text;
}

// One line of text centred across its parent, `below` reference pixels under its middle. A
// placeholder's lines are separate texts because a text of several lines is laid out flush left.
engine::Text& line(engine::GameObject& parent, const std::string& name, float below, int size) {
    auto& object = parent.createChild(name);
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 0.5f};
    rect.anchorMax = {1.0f, 0.5f};
    rect.anchoredPosition = {0.0f, below};
    rect.sizeDelta = {-12.0f, static_cast<float>(size) * 1.5f};
    auto& text = object.addComponent<engine::Text>();
    text.fontSize = size;
    text.color = kAdInk;
    return text;
}

}  // namespace

AdOverlay::AdOverlay(engine::World& world, MobileAdsSdk& sdk, FallbackAdNetwork& fallback)
    : m_sdk(sdk), m_fallback(fallback) {
    auto& root = world.persistentScene().createObject("AdOverlay");
    root.addComponent<engine::RectTransform>().stretch();
    root.addComponent<engine::Canvas>().sortOrder = kAboveEverything;

    // A smart banner spans the screen's width at the top, where the game keeps a strip free
    // for it. The medium rectangle (300 × 250) goes in the bottom-left corner, the one place
    // that no screen of the level uses for a control: popups are cards in the middle with
    // their buttons at least 325 pixels in from either side, and the heads-up display keeps its
    // buttons along the top and the minimap bottom right.
    m_topBanner = &placed(root, "AdBanner", kTopLeft, {0, 0}, {1280, 50}, kAdPaper);
    m_topLabel = &caption(*m_topBanner, "", 20);
    m_mediumRectangle =
        &placed(root, "AdMediumRectangle", kBottomLeft, {0, 0}, {300, 250}, kAdPaper);
    line(*m_mediumRectangle, "Title", -16, 22).text = "Advertisement";
    m_mediumLabel = &line(*m_mediumRectangle, "Unit", 16, 18);

    m_fullScreen =
        &placed(root, "AdFullScreen", kTopLeft, {0, 0}, {1280, 720}, {0.08f, 0.09f, 0.12f, 1.0f});
    m_fullScreenTitle = &line(*m_fullScreen, "Title", -30, 44);
    m_fullScreenTitle->color = kAdPaper;
    m_fullScreenLabel = &line(*m_fullScreen, "Unit", 30, 28);
    m_fullScreenLabel->color = kAdPaper;
    auto& countdownObject =
        placed(*m_fullScreen, "Countdown", kTopLeft, {440, 560}, {400, 60}, {0, 0, 0, 0});
    countdownObject.getComponent<engine::Image>()->raycastTarget = false;
    m_countdown = &caption(countdownObject, "", 28);
    m_countdown->color = {0.98f, 0.78f, 0.12f, 1.0f};
    auto& close = placed(*m_fullScreen, "Close", kTopLeft, {1190, 20}, {70, 70}, kAdPaper);
    close.getComponent<engine::Image>()->sprite = "circle";
    caption(close, "X", 34).bold = true;
    // The overlay is a system of the world, which tears its scenes (and this button) down before
    // its systems, so the button never outlives `this`.
    close.addComponent<engine::Button>().bindCall("AdOverlay", "closeAd",
                                                  [this] { closePressed(); });

    for (const auto& placeholder : {m_topBanner, m_mediumRectangle, m_fullScreen})
        placeholder->setActive(false);
}

bool AdOverlay::rewardReady() const {
    return m_now - m_shownAt >= kRewardSeconds;
}

void AdOverlay::refresh(double realSeconds) {
    m_now = realSeconds;
    // The placeholders live in the persistent scene; should anything destroy them, there is
    // nothing left to show, and nothing to reach through a gone Ref.
    if (!m_topBanner || !m_topLabel || !m_mediumRectangle || !m_mediumLabel || !m_fullScreen ||
        !m_fullScreenTitle || !m_fullScreenLabel || !m_countdown) {
        return;
    }
    std::string top, medium;
    for (const std::string& banner : m_sdk.banners()) {
        if (banner.starts_with("top:") && top.empty()) top = banner.substr(4);
        if (banner.starts_with("mrec:") && medium.empty()) medium = banner.substr(5);
    }
    m_topBanner->setActive(!top.empty());
    m_topLabel->text = "Ad · " + top;
    m_mediumRectangle->setActive(!medium.empty());
    m_mediumLabel->text = medium;

    const auto ad = fullScreenAd(m_sdk, m_fallback);
    if (ad != m_shown) {
        m_shown = ad;
        m_shownAt = realSeconds;
    }
    m_fullScreen->setActive(ad.has_value());
    if (!ad) return;
    m_fullScreenTitle->text = ad->kind == "rewarded" ? "Rewarded video" : "Advertisement";
    m_fullScreenLabel->text = ad->unit;
    if (ad->kind != "rewarded") {
        m_countdown->text = "";
    } else if (rewardReady()) {
        m_countdown->text = "Reward earned - close to collect";
    } else {
        const int left = static_cast<int>(std::ceil(kRewardSeconds - (m_now - m_shownAt)));
        m_countdown->text = "Reward in " + std::to_string(left) + " s";
    }
}

void AdOverlay::closePressed() {
    if (!m_shown) return;
    const bool rewarded = m_shown->kind == "rewarded";
    if (m_shown->network == "sdk") {
        if (rewarded && rewardReady()) {
            m_sdk.earn();
        } else {
            m_sdk.close();
        }
    } else {
        using State = FallbackAdNetwork::CompletionState;
        m_fallback.finish(!rewarded || rewardReady() ? State::Completed : State::Skipped);
    }
}

}  // namespace kits::ads
