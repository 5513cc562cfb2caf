/*
 * Flattens the object trees under the root canvases into m_items, a back-to-front list of graphics
 * with screen rectangles, and settles presses and focus from that list. layout() rebuilds the list
 * through visit(); hitTest() then walks it backwards to find what lies on top. Taps, scripted
 * clicks and focus moves all pass through the same state check, overlay check and hit test, so
 * they agree on what can be pressed. Helpers that don't lay out themselves read whatever the last
 * layout left, so their callers must have run one first.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Starts at the parent, so an object's own canvas doesn't count. A disabled canvas above does
// count, so a canvas nested in it is never promoted to a root.
bool hasCanvasAncestor(const GameObject& object) {
    for (const GameObject* at = object.parent(); at; at = at->parent()) {
        if (at->getComponent<Canvas>()) return true;
    }
    return false;
}

}  // namespace

void UiSystem::setScreenSize(glm::ivec2 pixels) {
    // At least one pixel a side keeps scaleFactor() above zero, which reachableButtons() needs
    // when it divides by the row height.
    m_screen = glm::max(pixels, glm::ivec2{1, 1});
}

float UiSystem::scaleFactor() const {
    // The tighter side wins, so the whole reference canvas fits: 1600x720 gives min(1.25, 1.0) =
    // 1.0.
    return std::min(static_cast<float>(m_screen.x) / kReferenceSize.x,
                    static_cast<float>(m_screen.y) / kReferenceSize.y);
}

Rect UiSystem::canvasRect() const {
    const float scale = scaleFactor();
    const glm::vec2 size = kReferenceSize * scale;
    // Splits the leftover space evenly: on a 1600x720 screen the canvas is 1280 wide and starts at
    // x = 160.
    return {(static_cast<float>(m_screen.x) - size.x) * 0.5f,
            (static_cast<float>(m_screen.y) - size.y) * 0.5f, size.x, size.y};
}

void UiSystem::layout() {
    m_items.clear();
    std::vector<Canvas*> roots;
    for (Canvas* canvas : m_canvases) {
        const GameObject& object = canvas->gameObject();
        // Nested canvases are left out because visit() reaches them through their root; as roots
        // too, they would be listed twice.
        if (canvas->enabled() && object.activeInHierarchy() && !hasCanvasAncestor(object)) {
            roots.push_back(canvas);
        }
    }
    // Stable, so canvases with equal sortOrder keep the order of m_canvases and the later one
    // lands on top.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : roots) {
        visit(canvas->gameObject(), {canvasRect(), glm::vec2{1.0f}, 1.0f, true});
    }
    // Has to come last, as the reachability test reads the finished list.
    if (m_focusVisible) keepFocusReachable();
}

// Takes the context by value, so the scale, alpha and blocking set here reach this object's
// descendants but not its siblings.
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
        // The anchor span comes from the parent's rectangle, which is in screen pixels with the
        // scales above applied, so only sizeDelta still needs them. Anchors 0 to 1 in a 1920-pixel
        // parent with sizeDelta -100 at factor 1.5 give 1920 - 150 = 1770. The clamp stops a large
        // negative sizeDelta from turning the size inside out.
        const glm::vec2 size =
            glm::max((anchorHi - anchorLo) + rt->sizeDelta * pixels * context.scale,
                     glm::vec2{0.0f}) *
            objectScale;
        // The rectangle is built round this point, so the object's own scale grows it about the
        // pivot: a width of 100 doubled at x = 640 with pivot 0.5 spans 540 to 740.
        const glm::vec2 pivotPoint = anchorLo + (anchorHi - anchorLo) * rt->pivot +
                                     rt->anchoredPosition * pixels * context.scale;
        rect = {pivotPoint.x - rt->pivot.x * size.x, pivotPoint.y - rt->pivot.y * size.y, size.x,
                size.y};
        // Uses the whole screen, including the bars beside a fitted canvas; children are then
        // anchored to that larger rectangle.
        if (rt->coverScreen) {
            rect = {0.0f, 0.0f, static_cast<float>(m_screen.x), static_cast<float>(m_screen.y)};
        }
        rt->m_screenRect = rect;
        context.scale = scale;
    }
    if (const auto* group = object.getComponent<CanvasGroup>(); group && group->enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. Blocking can only be switched off
        // on the way down, never back on by an inner group.
        context.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        context.blocks = context.blocks && group->blocksRaycasts;
    }
    // Most objects have none and the rest one, which getComponent remembers: only the
    // components after the first graphic are searched for more.
    if (Graphic* first = object.getComponent<Graphic>()) {
        bool after = false;
        for (const auto& component : object.components()) {
            Graphic* graphic = nullptr;
            if (component.get() == first) {
                graphic = first;
                after = true;
            } else if (after) {
                graphic = dynamic_cast<Graphic*>(component.get());
            }
            if (!graphic || !graphic->enabled()) continue;
            // Added before the children are visited, so children draw over their parent and are
            // hit first.
            m_items.push_back({graphic, rect, context.alpha, context.blocks});
        }
    }
    // Without a RectTransform this is still the parent's rectangle, so plain grouping objects pass
    // it straight through.
    context.parent = rect;
    for (size_t i = 0; i < object.childCount(); ++i) visit(*object.child(i), context);
}

void UiSystem::advanceFades(float scaledSeconds, float unscaledSeconds) {
    // Uses the raw pointers of the last layout, so it must run before any listed graphic is
    // destroyed. Graphics that layout left out don't advance here.
    for (const DrawItem& item : m_items) item.graphic->advanceFade(scaledSeconds, unscaledSeconds);
}

Graphic* UiSystem::raycast(glm::vec2 point) {
    layout();
    return hitTest(point);
}

Graphic* UiSystem::hitTest(glm::vec2 point) const {
    // Backwards means topmost first. Alpha plays no part, so a fully transparent raycast target
    // still catches the press.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->graphic->raycastTarget && it->blocksRaycasts && it->rect.contains(point)) {
            return it->graphic;
        }
    }
    return nullptr;
}

Button* UiSystem::buttonFor(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->parent()) {
        // Stops at the nearest button even if it is disabled; the press is then refused by
        // stateProblem() instead of passing to an outer button.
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
    // Climbs to the root without stopping at the first canvas, since a disabled canvas or a
    // non-interactable group at any level shuts the button.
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
    // Checked before the layout because it needs only component state, not rectangles.
    if (auto problem = stateProblem(button)) return problem;
    layout();
    const auto rect = rectOf(button.gameObject());
    if (!rect) return "has no rectangle";
    const glm::vec2 point = rect->center();
    // The overlay is asked before the hit test because it lies over the whole interface.
    if (m_overlay) {
        if (auto cover = m_overlay(point)) return "covered by " + *cover;
    }
    Graphic* top = hitTest(point);
    if (!top) return "nothing to press at its position";
    // An icon inside the button is fine, since buttonFor() climbs from it to the same button.
    if (buttonFor(top->gameObject()) != &button) return "covered by " + top->gameObject().name();
    return std::nullopt;
}

Button* UiSystem::reachableAt(glm::vec2 point) {
    if (m_overlay && m_overlay(point)) return nullptr;
    Graphic* top = raycast(point);
    if (!top) return nullptr;
    Button* button = buttonFor(top->gameObject());
    // A refusing button ends the search: the press does not fall through to whatever lies behind
    // it.
    if (!button || stateProblem(*button)) return nullptr;
    return button;
}

void UiSystem::pointerDown(glm::vec2 point) {
    m_focusVisible = false;
    m_held = reachableAt(point);
}

Button* UiSystem::pointerUp(glm::vec2 point) {
    // Cleared before the outcome is known, so a cancelled press doesn't leave heldButton()
    // reporting it.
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
    // Does not go through pointerDown(), so the focus stays visible when pressFocused() calls
    // this.
    if (auto problem = whyNotClickable(button)) return problem;
    button.click();
    return std::nullopt;
}

// ---- focus ---------------------------------------------------------------------------------

bool UiSystem::reachableNow(Button& button) const {
    // Must not lay out: reachableButtons() calls this while looping over m_items, which a layout
    // would clear.
    if (stateProblem(button)) return false;
    const auto rect = rectOf(button.gameObject());
    if (!rect || rect->width <= 0.0f || rect->height <= 0.0f) return false;
    const glm::vec2 point = rect->center();
    if (m_overlay && m_overlay(point)) return false;
    const Graphic* top = hitTest(point);
    return top && buttonFor(top->gameObject()) == &button;
}

std::vector<Button*> UiSystem::reachableButtons() {
    layout();
    std::vector<Button*> found;
    for (const DrawItem& item : m_items) {
        if (!item.graphic->raycastTarget || !item.blocksRaycasts) continue;
        Button* button = buttonFor(item.graphic->gameObject());
        // Several graphics can lead to one button; it is kept once.
        if (!button || std::find(found.begin(), found.end(), button) != found.end()) continue;
        if (reachableNow(*button)) found.push_back(button);
    }
    // Rows a sixteenth of the reference height apart read as one row, so that buttons laid
    // out side by side a pixel or two out of line still go left to right.
    const float row = kReferenceSize.y / 16.0f * scaleFactor();
    std::vector<std::pair<glm::vec2, Button*>> placed;
    placed.reserve(found.size());
    // The rectangle is sure to exist, as reachableNow() rejects buttons without one.
    for (Button* button : found)
        placed.emplace_back(rectOf(button->gameObject())->center(), button);
    // Fixed bands keep the order consistent, where a "close enough" comparison would not be
    // transitive. At factor 1 a band is 45 pixels: centres at y 100 and 130 share band 2, and 140
    // is in band 3.
    std::stable_sort(placed.begin(), placed.end(), [row](const auto& a, const auto& b) {
        const float rowA = std::floor(a.first.y / row);
        const float rowB = std::floor(b.first.y / row);
        if (rowA != rowB) return rowA < rowB;
        return a.first.x < b.first.x;
    });
    for (size_t i = 0; i < placed.size(); ++i) found[i] = placed[i].second;
    return found;
}

void UiSystem::keepFocusReachable() {
    Button* focused = m_focused.get();
    if (focused && reachableNow(*focused)) return;
    // Laid out already: the reading order of what can be pressed now, without a second layout.
    const bool visible = m_focusVisible;
    m_focusVisible = false;  // reachableButtons lays out, which would come back here
    const auto buttons = reachableButtons();
    m_focusVisible = visible;
    // With nothing reachable the focus is empty but stays visible, so a later layout gives it to
    // the first button that appears.
    m_focused = buttons.empty() ? nullptr : buttons.front();
}

void UiSystem::moveFocus(FocusMove move) {
    const bool wasVisible = m_focusVisible;
    // Keeps layout() from moving a lost focus to the first button beforehand; Next would then step
    // on to the second.
    m_focusVisible = false;
    const auto buttons = reachableButtons();
    m_focusVisible = true;
    if (buttons.empty()) {
        m_focused = nullptr;
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), m_focused.get());
    if (!wasVisible || at == buttons.end()) {
        m_focused = buttons.front();
        return;
    }
    const auto index = static_cast<size_t>(at - buttons.begin());
    if (move == FocusMove::Next) {
        m_focused = buttons[(index + 1) % buttons.size()];
        return;
    }
    if (move == FocusMove::Previous) {
        // Adding the size first avoids unsigned wrap-around below zero: index 0 of 4 becomes 3.
        m_focused = buttons[(index + buttons.size() - 1) % buttons.size()];
        return;
    }
    // The nearest button on that side, counting sideways distance double, so that the button
    // straight across wins over a closer one off to the side.
    const glm::vec2 from = rectOf((*at)->gameObject())->center();
    const glm::vec2 ahead = move == FocusMove::Right  ? glm::vec2{1, 0}
                            : move == FocusMove::Left ? glm::vec2{-1, 0}
                            : move == FocusMove::Down ? glm::vec2{0, 1}
                                                      : glm::vec2{0, -1};
    // Swapping the components gives the perpendicular axis; its sign doesn't matter, as the score
    // takes the absolute value.
    const glm::vec2 side{ahead.y, ahead.x};
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* candidate : buttons) {
        if (candidate == *at) continue;
        const glm::vec2 offset = rectOf(candidate->gameObject())->center() - from;
        const float forward = glm::dot(offset, ahead);
        if (forward <= 1.0f) continue;
        // A button 200 ahead and level scores 200, beating one 120 ahead and 60 aside at 120 + 120
        // = 240. Ties keep the earlier in reading order.
        const float score = forward + 2.0f * std::abs(glm::dot(offset, side));
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best) m_focused = best;
}

Button* UiSystem::pressFocused() {
    if (!m_focusVisible || !m_focused) {
        moveFocus(FocusMove::Next);
        return nullptr;
    }
    // Kept in a local because click() lays out, which may move m_focused.
    Button* focused = m_focused.get();
    // A returned reason means the press was refused.
    if (click(*focused)) return nullptr;
    return focused;
}

}  // namespace engine
