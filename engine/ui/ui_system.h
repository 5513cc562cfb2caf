#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// Lays out the interface of every loaded scene and decides where presses go.
///
/// The press rule: a press at a point goes to the topmost raycast target there (canvases by sort
/// order, then hierarchy order, later on top), and from it to the nearest Button on it or above
/// it. That button reacts only when its object is active, it is enabled and interactable, its
/// canvas is enabled and every canvas group above it is interactable. So a popup's full-screen
/// image stops presses to whatever lies behind it.
class UiSystem : public WorldSystem {
  public:
    /// The interface is designed on this canvas and scaled uniformly to fit the screen.
    static constexpr glm::vec2 kReferenceSize{1280.0f, 720.0f};

    /// One drawn graphic, back to front. Valid until the end of the frame that laid it out.
    struct DrawItem {
        Graphic* graphic = nullptr;
        Rect rect;
        float groupAlpha = 1.0f;  ///< the canvas groups' alphas multiplied
        bool blocksRaycasts = true;

        float alpha() const { return groupAlpha * graphic->drawnAlpha(); }
    };

    void setScreenSize(glm::ivec2 pixels);
    glm::ivec2 screenSize() const { return m_screen; }
    /// Screen pixels per reference pixel.
    float scaleFactor() const;
    /// The reference canvas as placed on the screen: scaled to fit and centred.
    Rect canvasRect() const;

    /// Recomputes every rectangle and the draw order. Called each frame, and before any hit test.
    void layout();
    /// Moves the alpha fades of what the last layout found on screen on by one frame.
    void advanceFades(float scaledSeconds, float unscaledSeconds);
    const std::vector<DrawItem>& drawList() const { return m_items; }

    /// The topmost raycast target at a screen point, or nullptr.
    Graphic* raycast(glm::vec2 point);
    /// Nearest Button on the graphic's object or above it.
    static Button* buttonFor(const GameObject& object);
    /// Why a player's press at the button's centre would not reach it; empty when it would.
    std::optional<std::string> whyNotClickable(Button& button);
    /// The mouse button or a finger goes down at a screen point: remembers the button under it
    /// that a press would reach (nothing reacts yet).
    void pointerDown(glm::vec2 point);
    /// ...and comes up at a screen point: the press lands only when it comes up over the same
    /// button it went down on, and that button can still be pressed. Returns that button.
    Button* pointerUp(glm::vec2 point);
    /// The button under a press that has not been let go, if any (for its pressed look).
    const Button* heldButton() const { return m_held.get(); }
    /// A whole press, down and up, at one screen point; returns the button that reacted.
    Button* pressAt(glm::vec2 point);
    /// Presses `button` as a player would at its centre; the reason when it would not react.
    std::optional<std::string> click(Button& button);
    /// The rectangle of an object (its own RectTransform's, else its nearest ancestor's).
    std::optional<Rect> rectOf(const GameObject& object) const;

    // Bookkeeping of Canvas.
    void addCanvas(Canvas& canvas) { m_canvases.push_back(&canvas); }
    void removeCanvas(Canvas& canvas) { std::erase(m_canvases, &canvas); }

    // ---- keyboard and gamepad focus ----------------------------------------------------------
    /// Where a key moves the focus: towards a side of the screen, or on and back in reading
    /// order (top to bottom, then left to right), wrapping round.
    enum class FocusMove { Up, Down, Left, Right, Next, Previous };
    /// The buttons a player's press would reach now, in reading order. Lays out first.
    std::vector<Button*> reachableButtons();
    /// Shows the focus and moves it. While no reachable button has it, the first move puts it
    /// on the first reachable button (in reading order) instead of moving. A side move with
    /// nothing on that side keeps the focus where it is.
    void moveFocus(FocusMove move);
    /// Presses the focused button through the press rule, as a click at its centre does; shows
    /// the focus first when it was hidden (that press presses nothing). Returns the button that
    /// reacted, if any.
    Button* pressFocused();
    /// The button the focus highlight is drawn on, or nullptr while the focus is hidden. When
    /// the focused button can no longer be reached (a popup opened over it, it was hidden), the
    /// focus goes to the first reachable button at the next layout.
    Button* focusedButton() const { return m_focusVisible ? m_focused.get() : nullptr; }
    /// Hides the focus: the player went back to the mouse or a finger.
    void hideFocus() { m_focusVisible = false; }

    /// Something drawn over the whole interface that takes presses inside it (ad banners):
    /// returns the name of what covers the point, or empty.
    void setOverlay(std::function<std::optional<std::string>(glm::vec2)> overlay) {
        m_overlay = std::move(overlay);
    }

  private:
    struct Context {
        Rect parent;
        glm::vec2 scale{1.0f};
        float alpha = 1.0f;
        bool blocks = true;
    };
    void visit(GameObject& object, Context context);
    Graphic* hitTest(glm::vec2 point) const;
    std::optional<std::string> stateProblem(const Button& button) const;
    /// The button a press at the point would reach now, or nullptr.
    Button* reachableAt(glm::vec2 point);
    /// Whether a press at the button's centre would reach it, by the current layout.
    bool reachableNow(Button& button) const;
    /// Keeps a visible focus on a reachable button (the first one when its own went away).
    void keepFocusReachable();

    glm::ivec2 m_screen{1280, 720};
    std::vector<Canvas*> m_canvases;  // in waking order
    std::vector<DrawItem> m_items;
    std::function<std::optional<std::string>(glm::vec2)> m_overlay;
    Ref<Button> m_held;
    Ref<Button> m_focused;
    bool m_focusVisible = false;
};

}  // namespace engine
