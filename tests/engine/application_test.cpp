/*
 * Checks which links the application passes on to the platform, and how key state changes from
 * frame to frame. openUrl hands an accepted link to the injected opener and also keeps it for
 * takeOpenedUrls. Key changes are fed in first and show at the next beginFrame.
 */
#include "engine/app/application.h"

#include <gtest/gtest.h>

#include "engine/app/input.h"

namespace {

struct RecordingOpener : engine::UrlOpener {
    std::vector<std::string> opened;
    void open(const std::string& url) override { opened.push_back(url); }
};

TEST(ApplicationTest, OnlyTheStoreAndMailLinksTheGameMakesReachThePlatform) {
    auto opener = std::make_unique<RecordingOpener>();
    // Taken before the opener is moved into the app, which owns it from then on; the reference is
    // good as long as `app` lives.
    RecordingOpener& seen = *opener;
    engine::Application app(engine::RuntimePlatform::Android, std::move(opener));
    struct Case {
        const char* url;
        bool accepted;
    };
    for (const Case& c :
         {Case{"market://details?id=com.example.taxi", true},
          Case{"mailto:support@example.com?subject=Curbside", true},
          Case{"mailto:a@b.example?subject=Hi%20there&body=Line%0D%0Anext", true},
          Case{"https://example.com/privacy", false}, Case{"http://example.com/", false},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"market://", false}, Case{"market://details?id=", false},
          Case{"market://details?id=com.x&referrer=y", false},
          Case{"market://search?q=taxi", false}, Case{"mailto:a@b.example?subject=Hi there", false},
          Case{"mailto:a@b.example?subject=x#frag", false},
          Case{"mailto:a@b.example?subject=50%", false},
          Case{"mailto:a@b.example?subject=%zz", false},
          Case{"mailto:a@b.example?body=\n--flag", false}, Case{"mailto:", false},
          Case{"", false}}) {
        EXPECT_EQ(app.openUrl(c.url), c.accepted) << c.url;
    }
    // Three cases are accepted, so a fourth entry would mean that a refused link still reached the
    // opener.
    EXPECT_EQ(seen.opened.size(), 3u);
    EXPECT_EQ(app.takeOpenedUrls(), seen.opened);
    // Taking the list empties it, so each link is reported once.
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

    // A held key is down only in the first frame of the hold; from the second beginFrame on, just
    // held() stays true.
    input.setHeld(engine::Key::Up, true);
    input.beginFrame();
    EXPECT_TRUE(input.down(engine::Key::Up));
    input.beginFrame();
    EXPECT_FALSE(input.down(engine::Key::Up));
    EXPECT_TRUE(input.held(engine::Key::Up));
}

}  // namespace
