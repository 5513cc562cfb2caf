/*
 * Starts coroutine sequences and delayed calls on a component and checks the exact frame on which
 * their steps run. The coroutines write a label and the current frame count into one shared
 * vector, so the expected strings carry the timing. Before a test body runs, the fixture loads a
 * scene with one object holding one sequencer. The test then starts a sequence, changes the time
 * scale or activation, advances frames of 1/60 s and compares the vector.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using testing::ElementsAre;
using testing_support::EngineFixture;

// Runs scripted sequences and notes the frame on which each step resumes.
class Sequencer : public engine::Component {
  public:
    // Entries read "label@frame" and stand in the order the steps ran, across all sequences of
    // this component.
    std::vector<std::string> steps;

    // The label is taken by value because the coroutine outlives the call: a reference to the
    // caller's temporary string would dangle once the first wait suspends.
    engine::TimedSequence waitThenNote(float wait, std::string label) {
        note(label + ":begin");
        co_await engine::seconds(wait);
        note(label + ":end");
    }
    engine::TimedSequence everyFrame(int count) {
        for (int i = 0; i < count; ++i) {
            note("tick");
            co_await engine::nextFrame();
        }
    }
    void note(const std::string& what) {
        steps.push_back(what + "@" + std::to_string(world().time().frameCount()));
    }
    void delayed() { note("delayed"); }
};

class TimedSequenceTest : public testing::Test, public EngineFixture {
  protected:
    void SetUp() override {
        loadScene("Seq", [&](engine::Scene& scene) {
            holder = &scene.createObject("Holder");
            sequencer = &holder->addComponent<Sequencer>();
        });
    }
    engine::GameObject* holder = nullptr;
    Sequencer* sequencer = nullptr;
};

// Starting runs the body up to its first co_await inside the call itself, so the first note exists
// with no frame advanced and carries frame 0.
TEST_F(TimedSequenceTest, RunsToItsFirstWaitBeforeStartReturns) {
    sequencer->startSequence(sequencer->waitThenNote(1.0f, "s"));
    EXPECT_THAT(sequencer->steps, ElementsAre("s:begin@0"));
}

TEST_F(TimedSequenceTest, WaitsEndOnExactFrameBoundaries) {
    struct Case {
        float frameSeconds;
        float wait;
        int expectedFrames;
    };
    // Sixty float steps of 1/60 need not add up to exactly 1, so these pairs show that rounding
    // ends a wait neither a frame early nor a frame late.
    for (const Case& c : {Case{1.0f / 60.0f, 1.0f, 60}, Case{0.1f, 1.0f, 10},
                          Case{1.0f / 60.0f, 0.5f, 30}, Case{1.0f / 30.0f, 2.5f, 75}}) {
        // A new engine per case starts the frame count at 0 again, which lets the expected count
        // double as the frame in the label.
        engine::Engine fresh;
        fresh.world().registerScene(
            "S", [](engine::Scene& scene) { scene.createObject("H").addComponent<Sequencer>(); });
        fresh.world().loadScene("S");
        // Carries out the requested load without advancing the frame count; the component can be
        // found only after this.
        fresh.world().endFrame();
        auto* seq = fresh.world().findObjectOfType<Sequencer>();
        seq->startSequence(seq->waitThenNote(c.wait, "w"));
        // Stops one frame short: for 2.5 s at 1/30 s, 74 frames must leave only the begin note,
        // and the 75th adds "w:end@75".
        for (int i = 0; i < c.expectedFrames - 1; ++i) fresh.frame(c.frameSeconds);
        EXPECT_EQ(seq->steps.size(), 1u) << "wait " << c.wait << " ended early";
        fresh.frame(c.frameSeconds);
        EXPECT_EQ(seq->steps.back(), "w:end@" + std::to_string(c.expectedFrames))
            << "wait " << c.wait << " with frames of " << c.frameSeconds;
    }
}

TEST_F(TimedSequenceTest, ZeroWaitResumesOnTheNextFrameEvenWhenTimeIsStopped) {
    world().time().setTimeScale(0.0f);
    sequencer->startSequence(sequencer->waitThenNote(0.0f, "z"));
    frames(1);
    EXPECT_THAT(sequencer->steps, ElementsAre("z:begin@0", "z:end@1"));
}

// The 600 frozen frames add nothing to the wait. At half speed a frame adds 1/120 s, so 1 s takes
// 120 more frames and ends on 600 + 120 = 720.
TEST_F(TimedSequenceTest, TimeScaleZeroFreezesWaitsAndScaledTimeStretchesThem) {
    sequencer->startSequence(sequencer->waitThenNote(1.0f, "slow"));
    world().time().setTimeScale(0.0f);
    frames(600);
    EXPECT_EQ(sequencer->steps.size(), 1u);
    world().time().setTimeScale(0.5f);
    frames(119);
    EXPECT_EQ(sequencer->steps.size(), 1u);
    frames(1);
    EXPECT_EQ(sequencer->steps.back(), "slow:end@720");
}

TEST_F(TimedSequenceTest, SeveralRunAtOnceAndNextFrameStepsOncePerFrame) {
    sequencer->startSequence(sequencer->everyFrame(3));
    sequencer->startSequence(sequencer->waitThenNote(2.0f / 60.0f, "short"));
    // The third frame is needed for the count below: after "tick@2" the loop is still suspended,
    // and it returns only when resumed on frame 3.
    frames(3);
    EXPECT_THAT(sequencer->steps,
                ElementsAre("tick@0", "short:begin@0", "tick@1", "tick@2", "short:end@2"));
    EXPECT_EQ(world().scheduler().sequenceCount(*sequencer), 0u);
}

TEST_F(TimedSequenceTest, DeactivationDropsSequencesButDisablingTheComponentDoesNot) {
    sequencer->startSequence(sequencer->waitThenNote(0.5f, "kept"));
    sequencer->setEnabled(false);
    frames(30);
    EXPECT_EQ(sequencer->steps.back(), "kept:end@30");

    sequencer->setEnabled(true);
    sequencer->startSequence(sequencer->waitThenNote(0.5f, "dropped"));
    // Drops the sequence at once. Activating again does not bring it back: it would have ended on
    // frame 60, and the 60 frames below run well past that.
    holder->setActive(false);
    EXPECT_EQ(world().scheduler().sequenceCount(*sequencer), 0u);
    holder->setActive(true);
    frames(60);
    EXPECT_EQ(sequencer->steps.back(), "dropped:begin@30");
}

TEST_F(TimedSequenceTest, SequenceThatHidesItsOwnObjectStopsAtItsNextWait) {
    struct SelfHider : engine::Component {
        int after = 0;
        engine::TimedSequence run() {
            gameObject().setActive(false);
            ++after;  // the current step still finishes
            co_await engine::nextFrame();
            ++after;
        }
    };
    auto& hider = holder->addComponent<SelfHider>();
    hider.startSequence(hider.run());
    // Active again, so an inactive object cannot be what holds back the second increment; the
    // sequence itself must be gone.
    holder->setActive(true);
    frames(3);
    EXPECT_EQ(hider.after, 1);
}

// The scale changes after the call is scheduled and still counts: 0.25 s at half speed is 30
// frames. Sixty further frames show that the call does not repeat.
TEST_F(TimedSequenceTest, DelayedCallsCountScaledTimeAndRunOnce) {
    sequencer->invoke(&Sequencer::delayed, 0.25f);
    world().time().setTimeScale(0.5f);
    frames(29);
    EXPECT_TRUE(sequencer->steps.empty());
    frames(1);
    EXPECT_THAT(sequencer->steps, ElementsAre("delayed@30"));
    frames(60);
    EXPECT_EQ(sequencer->steps.size(), 1u);

    // Uncancelled, this would fire after about 12 frames at half speed, well inside the 60 that
    // follow.
    sequencer->invoke(&Sequencer::delayed, 0.1f);
    sequencer->cancelInvokes();
    frames(60);
    EXPECT_EQ(sequencer->steps.size(), 1u);
}

TEST_F(TimedSequenceTest, LeavingTheSceneDestroysPendingSequences) {
    // A local of the suspended coroutine, so its destructor runs when the coroutine's frame is
    // destroyed. The 1000 s wait cannot end within the test, which leaves destruction as the way
    // to set the flag.
    struct Guard {
        bool* destroyed;
        ~Guard() { *destroyed = true; }
    };
    struct Holder : engine::Component {
        engine::TimedSequence forever(bool* destroyed) {
            Guard guard{destroyed};
            co_await engine::seconds(1000.0f);
        }
    };
    bool destroyed = false;
    auto& owner = holder->addComponent<Holder>();
    owner.startSequence(owner.forever(&destroyed));
    world().registerScene("Next", [](engine::Scene&) {});
    world().loadScene("Next");
    // The load is only requested so far; the old scene and its sequences live until the next
    // frame.
    EXPECT_FALSE(destroyed);
    frames(1);
    EXPECT_TRUE(destroyed);
}

}  // namespace
