#include "engine/app/application.h"

#include <gtest/gtest.h>

#include "engine/app/input.h"

namespace {

struct RecordingOpener : engine::UrlOpener {
    std::vector<std::string> opened;
    void open(const std::string& url) override { opened.push_back(url); }
};

TEST(ApplicationTest, OnlyStoreWebAndMailLinksReachThePlatform) {
    auto opener = std::make_unique<RecordingOpener>();
    RecordingOpener& seen = *opener;
    engine::Application app(engine::RuntimePlatform::Android, std::move(opener));
    struct Case {
        const char* url;
        bool accepted;
    };
    for (const Case& c : {Case{"market://details?id=com.example.taxi", true},
                          Case{"https://example.com/privacy", true},
                          Case{"mailto:support@example.com?subject=Curbside", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"https://x.com/a b", false}, Case{"https://x.com/\n--flag", false},
                          Case{"market://", false}, Case{"", false}}) {
        EXPECT_EQ(app.openUrl(c.url), c.accepted) << c.url;
    }
    EXPECT_EQ(seen.opened.size(), 3u);
    EXPECT_EQ(app.takeOpenedUrls(), seen.opened);
    EXPECT_TRUE(app.takeOpenedUrls().empty());
    EXPECT_EQ(app.platform(), engine::RuntimePlatform::Android);
}

TEST(InputTest, TappedKeyIsDownForExactlyOneFrame) {
    engine::Input input;
    input.tap(engine::Key::Escape);
    input.beginFrame();
    EXPECT_TRUE(input.backKeyDown());
    input.beginFrame();
    EXPECT_FALSE(input.backKeyDown());

    input.setHeld(engine::Key::Up, true);
    input.beginFrame();
    EXPECT_TRUE(input.down(engine::Key::Up));
    input.beginFrame();
    EXPECT_FALSE(input.down(engine::Key::Up));
    EXPECT_TRUE(input.held(engine::Key::Up));
}

}  // namespace
