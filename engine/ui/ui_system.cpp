#include "engine/ui/ui_system.h"

#include <algorithm>

namespace engine {
namespace {

bool hasCanvasAncestor(const GameObject& object) {
    for (const GameObject* at = object.parent(); at; at = at->parent()) {
        if (at->getComponent<Canvas>()) return true;
    }
    return false;
}

}  // namespace

void UiSystem::setScreenSize(glm::ivec2 pixels) {
    m_screen = glm::max(pixels, glm::ivec2{1, 1});
}

float UiSystem::scaleFactor() const {
    return std::min(static_cast<float>(m_screen.x) / kReferenceSize.x,
                    static_cast<float>(m_screen.y) / kReferenceSize.y);
}

Rect UiSystem::canvasRect() const {
    const float scale = scaleFactor();
    const glm::vec2 size = kReferenceSize * scale;
    return {(static_cast<float>(m_screen.x) - size.x) * 0.5f,
            (static_cast<float>(m_screen.y) - size.y) * 0.5f, size.x, size.y};
}

void UiSystem::layout() {
    m_items.clear();
    std::vector<Canvas*> roots;
    for (Canvas* canvas : m_canvases) {
        const GameObject& object = canvas->gameObject();
        if (canvas->enabled() && object.activeInHierarchy() && !hasCanvasAncestor(object)) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : roots) {
        visit(canvas->gameObject(), {canvasRect(), glm::vec2{1.0f}, 1.0f, true});
    }
}

void UiSystem::visit(GameObject& object, Context context) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* nested = object.getComponent<Canvas>(); nested && !nested->enabled()) return;

    const float pixels = scaleFactor();
    Rect rect = context.parent;
    if (auto* rt = object.getComponent<RectTransform>()) {
        const glm::vec2 objectScale = glm::vec2{object.transform().localScale()};
        const glm::vec2 scale = context.scale * objectScale;
        const Rect& p = context.parent;
        const glm::vec2 anchorLo{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
        const glm::vec2 anchorHi{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
        const glm::vec2 size =
            glm::max((anchorHi - anchorLo) + rt->sizeDelta * pixels * context.scale,
                     glm::vec2{0.0f}) *
            objectScale;
        const glm::vec2 pivotPoint = anchorLo + (anchorHi - anchorLo) * rt->pivot +
                                     rt->anchoredPosition * pixels * context.scale;
        rect = {pivotPoint.x - rt->pivot.x * size.x, pivotPoint.y - rt->pivot.y * size.y, size.x,
                size.y};
        rt->m_screenRect = rect;
        context.scale = scale;
    }
    if (const auto* group = object.getComponent<CanvasGroup>(); group && group->enabled()) {
        context.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        context.blocks = context.blocks && group->blocksRaycasts;
    }
    for (Graphic* graphic : object.getComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        m_items.push_back({graphic, rect, context.alpha, context.blocks});
    }
    context.parent = rect;
    for (size_t i = 0; i < object.childCount(); ++i) visit(*object.child(i), context);
}

void UiSystem::advanceFades(float scaledSeconds, float unscaledSeconds) {
    for (const DrawItem& item : m_items) item.graphic->advanceFade(scaledSeconds, unscaledSeconds);
}

Graphic* UiSystem::raycast(glm::vec2 point) {
    layout();
    return hitTest(point);
}

Graphic* UiSystem::hitTest(glm::vec2 point) const {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->graphic->raycastTarget && it->blocksRaycasts && it->rect.contains(point)) {
            return it->graphic;
        }
    }
    return nullptr;
}

Button* UiSystem::buttonFor(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->parent()) {
        if (auto* button = at->getComponent<Button>()) return button;
    }
    return nullptr;
}

std::optional<std::string> UiSystem::stateProblem(const Button& button) const {
    const GameObject& object = button.gameObject();
    if (!object.activeInHierarchy()) return "not active";
    if (!button.enabled()) return "button disabled";
    if (!button.interactable) return "not interactable";
    bool onCanvas = false;
    for (const GameObject* at = &object; at; at = at->parent()) {
        if (const auto* canvas = at->getComponent<Canvas>()) {
            onCanvas = true;
            if (!canvas->enabled()) return "canvas disabled on " + at->name();
        }
        if (const auto* group = at->getComponent<CanvasGroup>();
            group && group->enabled() && !group->interactable) {
            return "canvas group not interactable on " + at->name();
        }
    }
    if (!onCanvas) return "not on a canvas";
    return std::nullopt;
}

std::optional<Rect> UiSystem::rectOf(const GameObject& object) const {
    for (const GameObject* at = &object; at; at = at->parent()) {
        if (const auto* rt = at->getComponent<RectTransform>()) return rt->screenRect();
    }
    return std::nullopt;
}

std::optional<std::string> UiSystem::whyNotClickable(Button& button) {
    if (auto problem = stateProblem(button)) return problem;
    layout();
    const auto rect = rectOf(button.gameObject());
    if (!rect) return "has no rectangle";
    const glm::vec2 point = rect->center();
    if (m_overlay) {
        if (auto cover = m_overlay(point)) return "covered by " + *cover;
    }
    Graphic* top = hitTest(point);
    if (!top) return "nothing to press at its position";
    if (buttonFor(top->gameObject()) != &button) return "covered by " + top->gameObject().name();
    return std::nullopt;
}

Button* UiSystem::reachableAt(glm::vec2 point) {
    if (m_overlay && m_overlay(point)) return nullptr;
    Graphic* top = raycast(point);
    if (!top) return nullptr;
    Button* button = buttonFor(top->gameObject());
    if (!button || stateProblem(*button)) return nullptr;
    return button;
}

void UiSystem::pointerDown(glm::vec2 point) {
    m_held = reachableAt(point);
}

Button* UiSystem::pointerUp(glm::vec2 point) {
    Button* held = std::exchange(m_held, nullptr).get();
    // Sliding off a button and letting go over another cancels the press, as on a phone: the
    // second button was never pressed.
    Button* under = reachableAt(point);
    if (!held || under != held) return nullptr;
    held->click();
    return held;
}

Button* UiSystem::pressAt(glm::vec2 point) {
    pointerDown(point);
    return pointerUp(point);
}

std::optional<std::string> UiSystem::click(Button& button) {
    if (auto problem = whyNotClickable(button)) return problem;
    button.click();
    return std::nullopt;
}

}  // namespace engine
