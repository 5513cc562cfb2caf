#include "game/rating/rating_prompt.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "tests/support/engine_fixture.h"

namespace {

class RatingPromptTest : public testing::Test, public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        loadScene("Prompt", [&](engine::Scene& scene) {
            auto& root = scene.createObject("Prompt");
            for (int i = 0; i < 5; ++i) {
                auto& star = root.createChild("Star");
                auto& image = star.addComponent<engine::Image>();
                image.setEnabled(i < 2);  // as a scene may start it: two stars lit
                prompt.stars.push_back(&image);
            }
            prompt.rateBtn = &root.createChild("Rate");
            prompt.commentBtn = &root.createChild("Comment");
        });
    }
    std::string lit() const {
        std::string pattern;
        for (const auto& star : prompt.stars) pattern += star->enabled() ? '*' : '.';
        return pattern;
    }

    game::RatingPrompt prompt;
};

TEST_F(RatingPromptTest, TheStarsTouchedLightUpAndFourOrMoreOfferTheStore) {
    struct Case {
        int number;
        const char* lit;
        bool store;
    };
    // In this order: each call darkens first, so a lower star after a higher one darkens the
    // stars above it; three still asks for feedback; zero darkens all.
    for (const Case& c : {Case{5, "*****", true}, Case{3, "***..", false}, Case{4, "****.", true},
                          Case{1, "*....", false}, Case{0, ".....", false}, Case{9, "*****", true},
                          Case{-2, ".....", false}}) {
        prompt.StarsSelection(c.number);
        EXPECT_EQ(lit(), c.lit) << c.number;
        EXPECT_EQ(prompt.litStars(), static_cast<int>(std::count(c.lit, c.lit + 5, '*')))
            << c.number;
        EXPECT_EQ(prompt.rateBtn->activeSelf(), c.store) << c.number;
        EXPECT_EQ(prompt.commentBtn->activeSelf(), !c.store) << c.number;
        // The star images' objects stay shown: lighting is the image's own switch.
        for (const auto& star : prompt.stars) EXPECT_TRUE(star->gameObject().activeSelf());
    }
}

TEST_F(RatingPromptTest, LinksLeadToThisGamesStorePageAndTheConfiguredMail) {
    prompt.packageId = "com.example.taxi";
    prompt.mailto = "team@example.com";
    prompt.subject = "Rating";
    prompt.body = "Two words";
    EXPECT_EQ(prompt.storeLink(), "market://details?id=com.example.taxi");
    EXPECT_EQ(prompt.feedbackLink(), "mailto:team@example.com?subject=Rating&body=Two%20words");
}

}  // namespace
