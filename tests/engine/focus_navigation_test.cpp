#include <gtest/gtest.h>

#include "engine/app/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/engine_fixture.h"

namespace {

using Move = engine::UiSystem::FocusMove;

// Target of all the buttons: each operation appends its letter or word, so the list shows both
// which buttons fired and in what order.
struct Pressed : engine::Component {
    std::vector<std::string> presses;
    void a() { presses.push_back("A"); }
    void b() { presses.push_back("B"); }
    void c() { presses.push_back("C"); }
    void d() { presses.push_back("D"); }
    void ok() { presses.push_back("OK"); }
};

// Four buttons in a square, A B over C D, and a popup (hidden) with one OK button over them.
class FocusNavigationTest : public testing::Test, public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        loadScene("Menu", [&](engine::Scene& scene) {
            auto& root = scene.createObject("Canvas");
            root.addComponent<engine::Canvas>();
            root.addComponent<engine::RectTransform>().stretch();
            // Sits on the root, so switching off `interactable` locks A, B, C and D together but
            // not the popup, which has a canvas of its own.
            group = &root.addComponent<engine::CanvasGroup>();
            // Has to be set before the first add(), which binds each button to *target.
            target = &root.addComponent<Pressed>();
            add(root, "A", {-200, -100}, ENGINE_OP(Pressed, a));
            // y grows downwards, so B lies 4 units lower than A, and Right from A must still find
            // it.
            add(root, "B", {200, -96}, ENGINE_OP(Pressed, b));  // a little out of line
            add(root, "C", {-200, 100}, ENGINE_OP(Pressed, c));
            add(root, "D", {200, 100}, ENGINE_OP(Pressed, d));

            auto& layer = scene.createObject("PopupCanvas");
            // The higher order puts this canvas above the menu's, so the popup's full-size image
            // can cover all four buttons.
            layer.addComponent<engine::Canvas>().sortOrder = 5;
            layer.addComponent<engine::RectTransform>().stretch();
            popup = &layer.createChild("Popup");
            popup->addComponent<engine::RectTransform>().stretch();
            popup->addComponent<engine::Image>();  // stops presses to what lies behind
            add(*popup, "OK", {0, 0}, ENGINE_OP(Pressed, ok));
            popup->setActive(false);
        });
        frames(1);
    }

    // Makes a 160 × 70 button centred on `at` whose press runs `op` on the current `target`.
    // Buttons of both canvases share that target, so their presses end up in one list.
    void add(engine::GameObject& parent, const std::string& name, glm::vec2 at,
             engine::NamedOperation<Pressed> op) {
        auto& object = parent.createChild(name);
        object.addComponent<engine::RectTransform>().place(at, {160, 70});
        object.addComponent<engine::Image>();
        object.addComponent<engine::Button>().bind(*target, op);
    }

    // Gives the name of the button whose focus is showing, or "none" while the focus is hidden or
    // nothing can take it.
    std::string focused() {
        const engine::Button* button = engine.ui().focusedButton();
        return button ? button->gameObject().name() : "none";
    }
    std::vector<std::string> reachable() {
        std::vector<std::string> names;
        for (auto* button : engine.ui().reachableButtons())
            names.push_back(button->gameObject().name());
        return names;
    }
    // A tap takes effect when the next frame begins, so a frame runs before the result is read.
    void key(engine::Key pressed) {
        engine.input().tap(pressed);
        frames(1);
    }

    engine::CanvasGroup* group = nullptr;
    Pressed* target = nullptr;
    engine::GameObject* popup = nullptr;
};

TEST_F(FocusNavigationTest, TabGoesInReadingOrderAndWrapsShiftTabGoesBack) {
    EXPECT_EQ(reachable(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(focused(), "none");
    std::vector<std::string> seen;
    // Five steps over four buttons: the first reveals A and the fifth wraps from D back to A.
    // Going back from A then wraps to D.
    for (int i = 0; i < 5; ++i) {
        key(engine::Key::Next);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "D", "A"}));
    key(engine::Key::Previous);
    EXPECT_EQ(focused(), "D");
}

TEST_F(FocusNavigationTest, ArrowsGoToTheNearestButtonOnThatSideAndStopAtTheEdge) {
    auto& ui = engine.ui();
    ui.moveFocus(Move::Down);  // shows the focus on the first button, without moving
    EXPECT_EQ(focused(), "A");
    struct Step {
        Move move;
        const char* lands;
    };
    // Walks A, B, D, C, A around the square. The second Right and the second Up find no button on
    // that side and leave the focus where it is, since arrows do not wrap as Tab does.
    for (const Step& step : {Step{Move::Right, "B"}, Step{Move::Right, "B"}, Step{Move::Down, "D"},
                             Step{Move::Left, "C"}, Step{Move::Up, "A"}, Step{Move::Up, "A"}}) {
        ui.moveFocus(step.move);
        EXPECT_EQ(focused(), step.lands);
    }
}

TEST_F(FocusNavigationTest, EnterPressesTheFocusedButtonThroughThePressRule) {
    key(engine::Key::Confirm);  // the first Enter only shows where the focus is
    EXPECT_TRUE(target->presses.empty());
    EXPECT_EQ(focused(), "A");
    // The focus already shows on A, so this Right really moves it to B.
    key(engine::Key::Right);
    key(engine::Key::Confirm);
    EXPECT_EQ(target->presses, std::vector<std::string>{"B"});

    // A locked menu has nothing to focus: Enter presses nothing.
    group->interactable = false;
    // The focus is read only after a frame has run with the group locked.
    frames(1);
    EXPECT_EQ(focused(), "none");
    key(engine::Key::Confirm);
    // Still the single B from before the lock.
    EXPECT_EQ(target->presses, std::vector<std::string>{"B"});
}

TEST_F(FocusNavigationTest, APopupOverTheFocusTakesItAndGivesItBackWhenClosed) {
    key(engine::Key::Next);
    key(engine::Key::Next);
    EXPECT_EQ(focused(), "B");
    popup->setActive(true);
    frames(1);
    // The popup's image covers the whole menu, so the buttons behind it drop out of the reachable
    // list even though they are still active.
    EXPECT_EQ(reachable(), std::vector<std::string>{"OK"});
    EXPECT_EQ(focused(), "OK");
    // The focus was showing when the popup opened and moved to OK by itself, so this Enter presses
    // at once instead of only revealing it.
    key(engine::Key::Confirm);
    EXPECT_EQ(target->presses, std::vector<std::string>{"OK"});
    popup->setActive(false);
    frames(1);
    // The focus returns to A, the first button in reading order, not to B where it stood before
    // the popup opened.
    EXPECT_EQ(focused(), "A");
}

TEST_F(FocusNavigationTest, APressOfTheMouseHidesTheFocus) {
    key(engine::Key::Next);
    EXPECT_EQ(focused(), "A");
    // Takes effect at once; no frame has to run before the focus is hidden.
    engine.ui().pressAt({10, 10});
    EXPECT_EQ(focused(), "none");
}

// Something that claims the keys as its controls while enabled, as a car's seat does.
struct Seat : engine::Component {
    void onEnable() override { world().system<engine::Input>()->claimKeys(); }
    void onDisable() override { world().system<engine::Input>()->releaseKeys(); }
};

// A car's seat and two buttons, A left of B.
class SeatedFocusTest : public FocusNavigationTest {
  protected:
    engine::GameObject* loadLevelWithASeat() {
        engine::GameObject* car = nullptr;
        loadScene("Level", [&](engine::Scene& scene) {
            car = &scene.createObject("Car");
            car->addComponent<Seat>();
            auto& root = scene.createObject("Canvas");
            root.addComponent<engine::Canvas>();
            root.addComponent<engine::RectTransform>().stretch();
            target = &root.addComponent<Pressed>();
            add(root, "A", {-200, 0}, ENGINE_OP(Pressed, a));
            add(root, "B", {200, 0}, ENGINE_OP(Pressed, b));
        });
        return car;
    }
};

TEST_F(SeatedFocusTest, ArrowsDriveWhileASeatIsTakenAndTimeRunsAndNavigateOtherwise) {
    engine::GameObject* car = loadLevelWithASeat();
    frames(1);
    key(engine::Key::Right);
    key(engine::Key::Confirm);
    EXPECT_EQ(focused(), "none");
    EXPECT_TRUE(target->presses.empty());

    world().time().setTimeScale(0.0f);  // a pause: the seat is still taken, nothing drives
    key(engine::Key::Right);
    EXPECT_EQ(focused(), "A");
    key(engine::Key::Right);
    EXPECT_EQ(focused(), "B");

    world().time().setTimeScale(1.0f);
    frames(1);
    EXPECT_EQ(focused(), "none");  // driving again: no highlight on the heads-up display
    car->getComponent<Seat>()->setEnabled(false);
    key(engine::Key::Left);
    EXPECT_EQ(focused(), "A");
}

// A run that stops under the driver's feet (a loss, the win) while an arrow is held: the held
// key was the car's, so the interface waits for it to be let go before it takes that arrow.
TEST_F(SeatedFocusTest, AnArrowHeldFromDrivingMovesNothingUntilLetGo) {
    engine::GameObject* car = loadLevelWithASeat();
    frames(1);
    for (const engine::Key held : {engine::Key::Right, engine::Key::Down}) {
        SCOPED_TRACE(static_cast<int>(held));
        car->getComponent<Seat>()->setEnabled(true);
        engine.input().setHeld(held, true);
        frames(3);
        car->getComponent<Seat>()->setEnabled(false);
        frames(3);
        engine.input().tap(held);  // the platform's key repeat
        frames(1);
        EXPECT_EQ(focused(), "none");
        engine.input().setHeld(held, false);
        frames(1);
        key(held);
        EXPECT_EQ(focused(), "A") << "a press after letting go moves the focus";
        engine.ui().hideFocus();
    }
}

}  // namespace
