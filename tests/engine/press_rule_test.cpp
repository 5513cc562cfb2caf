/*
 * Exercises the rule that decides whether a button may be pressed, and what a press then runs.
 * Three ways in are covered: click on a given button, pressAt on a screen point, and a pointerDown
 * and pointerUp pair. whyNotClickable gives the reason against a press without making one, and an
 * empty result means the button is open. Target sits on the canvas root and records the operations
 * that the buttons' bindings call, so a test can tell a press that ran from one that was refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing::HasSubstr;
using testing_support::EngineFixture;

struct Target : engine::Component {
    std::vector<std::string> calls;
    void play() { calls.push_back("play"); }
    void pick(int index) { calls.push_back("pick " + std::to_string(index)); }
};

// A menu with a Play button, under a popup whose full-screen backdrop blocks presses.
class PressRuleTest : public testing::Test, public EngineFixture {
  protected:
    // Popup is made after Play under the same root, which puts it on top, and starts inactive so
    // that Play begins uncovered. Tests cover Play just by activating it.
    void SetUp() override {
        loadScene("Menu", [&](engine::Scene& scene) {
            auto& root = scene.createObject("Canvas");
            canvas = &root.addComponent<engine::Canvas>();
            group = &root.addComponent<engine::CanvasGroup>();
            target = &root.addComponent<Target>();

            auto& playObject = root.createChild("Play");
            // Positions are offsets from the canvas centre: the tests reach Play at (640, 360),
            // and a button placed at x 300 is reached at x 940.
            playObject.addComponent<engine::RectTransform>().place({0, 0}, {200, 80});
            playObject.addComponent<engine::Image>();
            play = &playObject.addComponent<engine::Button>();
            play->bind(*target, ENGINE_OP(Target, play));
            auto& label = playObject.createChild("Label");
            label.addComponent<engine::RectTransform>().stretch();
            label.addComponent<engine::Text>().text = "Play";

            popup = &root.createChild("Popup");
            popup->addComponent<engine::RectTransform>().stretch();
            popup->addComponent<engine::Image>().color = {0, 0, 0, 0.5f};
            popup->setActive(false);
        });
    }

    engine::UiSystem& ui() { return engine.ui(); }

    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* group = nullptr;
    Target* target = nullptr;
    engine::Button* play = nullptr;
    engine::GameObject* popup = nullptr;
};

TEST_F(PressRuleTest, PressReachesAnOpenButtonThroughItsLabel) {
    EXPECT_EQ(ui().whyNotClickable(*play), std::nullopt);
    EXPECT_EQ(ui().pressAt({640, 360}), play);  // the label is no raycast target
    // (10, 10) lies outside Play's 200 by 80 rectangle, so this press adds no call and the list
    // below holds just one play.
    EXPECT_EQ(ui().pressAt({10, 10}), nullptr);
    EXPECT_THAT(target->calls, testing::ElementsAre("play"));
}

// Each case breaks one condition alone and mends it afterwards, since all cases share one scene.
// While it is broken, click must give a reason and pressAt must find no button; once it is mended,
// Play must be open again, so a later failure cannot come from an earlier case.
TEST_F(PressRuleTest, EachConditionOfThePressRuleStopsThePress) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"inactive object", [&] { play->gameObject().setActive(false); },
         [&] { play->gameObject().setActive(true); }, "not active"},
        {"disabled button", [&] { play->setEnabled(false); }, [&] { play->setEnabled(true); },
         "button disabled"},
        {"not interactable", [&] { play->interactable = false; },
         [&] { play->interactable = true; }, "not interactable"},
        {"group not interactable", [&] { group->interactable = false; },
         [&] { group->interactable = true; }, "canvas group not interactable"},
        {"canvas disabled", [&] { canvas->setEnabled(false); }, [&] { canvas->setEnabled(true); },
         "canvas disabled"},
        {"covered by a popup", [&] { popup->setActive(true); }, [&] { popup->setActive(false); },
         "covered by Popup"},
    };
    for (const Case& c : cases) {
        c.breakIt();
        const auto reason = ui().click(*play);
        ASSERT_TRUE(reason.has_value()) << c.name;
        EXPECT_THAT(*reason, HasSubstr(c.reason)) << c.name;
        EXPECT_EQ(ui().pressAt({640, 360}), nullptr) << c.name;
        c.mendIt();
        EXPECT_EQ(ui().whyNotClickable(*play), std::nullopt) << c.name;
    }
    // Both click and pressAt were tried in every case, so an empty record shows that a refused
    // press does not run the binding.
    EXPECT_TRUE(target->calls.empty());
}

TEST_F(PressRuleTest, PressesPassThroughWhatDoesNotCatchThem) {
    popup->setActive(true);
    popup->getComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(ui().click(*play), std::nullopt);
    // Catching is turned back on for the image, so the second click can get through only because
    // of the group's blocksRaycasts.
    popup->getComponent<engine::Image>()->raycastTarget = true;
    popup->addComponent<engine::CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(ui().click(*play), std::nullopt);
    EXPECT_EQ(target->calls.size(), 2u);
}

TEST_F(PressRuleTest, HigherSortOrderCanvasIsOnTop) {
    auto& overlay = world().activeScene()->createObject("Overlay");
    auto& overlayCanvas = overlay.addComponent<engine::Canvas>();
    overlay.createChild("Shade").addComponent<engine::RectTransform>().stretch();
    overlay.child(0)->addComponent<engine::Image>();
    // Below the menu's canvas, the full-screen Shade covers nothing; at 5 it lies above and blocks
    // Play, with no frame run between the change and the query.
    overlayCanvas.sortOrder = -1;
    EXPECT_EQ(ui().whyNotClickable(*play), std::nullopt);
    overlayCanvas.sortOrder = 5;
    EXPECT_THAT(ui().whyNotClickable(*play).value_or(""), HasSubstr("covered by Shade"));
}

TEST_F(PressRuleTest, BindingsRecordTheOperationAndItsArgument) {
    auto& pickObject = world().find("Canvas")->createChild("Pick3");
    pickObject.addComponent<engine::RectTransform>().place({300, 0}, {80, 80});
    pickObject.addComponent<engine::Image>();
    auto& pick = pickObject.addComponent<engine::Button>();
    pick.bind(*target, ENGINE_OP(Target, pick), 3);

    const auto& binding = pick.bindings().front();
    EXPECT_EQ(binding.className, "Target");
    EXPECT_TRUE(binding.matches("pick", 3));
    // An operation may be given with its class name, and nullopt leaves the argument open, so this
    // matches although the binding holds 3.
    EXPECT_TRUE(binding.matches("Target.pick", std::nullopt));
    EXPECT_FALSE(binding.matches("pick", 4));
    EXPECT_FALSE(binding.matches("Other.pick", 3));
    EXPECT_EQ(ui().click(pick), std::nullopt);
    EXPECT_THAT(target->calls, testing::ElementsAre("pick 3"));
}

// A press lands where it started: letting go over another button presses neither, and a button
// that stops being pressable (or goes) while held is not pressed on release.
TEST_F(PressRuleTest, APressLandsOnlyWhereItWentDown) {
    auto& pickObject = world().find("Canvas")->createChild("Pick1");
    pickObject.addComponent<engine::RectTransform>().place({300, 0}, {80, 80});
    pickObject.addComponent<engine::Image>();
    pickObject.addComponent<engine::Button>().bind(*target, ENGINE_OP(Target, pick), 1);
    const glm::vec2 onPlay{640, 360};
    const glm::vec2 onPick{940, 360};
    const glm::vec2 onNothing{20, 20};

    struct Case {
        const char* name;
        glm::vec2 down;
        std::function<void()> whileHeld;
        glm::vec2 up;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"down and up on Play", onPlay, [] {}, onPlay, {"play"}},
        {"slid from Play to Pick", onPlay, [] {}, onPick, {}},
        {"slid from Pick to Play", onPick, [] {}, onPlay, {}},
        {"from nothing onto Play", onNothing, [] {}, onPlay, {}},
        {"slid off Play", onPlay, [] {}, onNothing, {}},
        {"Play covered while held", onPlay, [&] { popup->setActive(true); }, onPlay, {}},
        {"Play switched off while held", onPlay, [&] { play->interactable = false; }, onPlay, {}},
    };
    for (const Case& c : cases) {
        // Earlier cases may leave the popup open or Play not interactable, so each one starts by
        // undoing both and clearing the record.
        target->calls.clear();
        popup->setActive(false);
        play->interactable = true;
        ui().pointerDown(c.down);
        c.whileHeld();
        ui().pointerUp(c.up);
        EXPECT_EQ(target->calls, c.calls) << c.name;
        EXPECT_EQ(ui().heldButton(), nullptr) << c.name;
    }

    // The held button goes away before the release.
    target->calls.clear();
    ui().pointerDown(onPick);
    pickObject.destroy();
    // destroy takes effect at the end of the frame, so the held button is gone only after this.
    frames(1);
    EXPECT_EQ(ui().heldButton(), nullptr);
    EXPECT_EQ(ui().pointerUp(onPick), nullptr);
    EXPECT_TRUE(target->calls.empty());
}

}  // namespace
