/*
 * Drives the game with text: a command goes into the driver and the reply line that comes back is
 * compared with the words expected. In a transcript the steps run in order on one engine, so the
 * scene, keys, clock and probes that one step leaves are what the next one meets, and moving a
 * step can change later replies. Commands such as start, frames, wait and until run frames
 * themselves. One test replaces the frame runner and steps through begin(), running() and
 * advance() instead.
 */
#include "app/driver/driver.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/driver/object_lookup.h"
#include "engine/core/printable_text.h"
#include "scenes/game_scenes.h"
#include "tests/app/demo_scenes.h"

namespace {

using testing::StartsWith;

class DriverTest : public testing::Test {
  protected:
    DriverTest() : engine(options()), driver(engine) {
        scenes::addGameSystems(engine, std::nullopt);
        demo::registerDemoScenes(engine.world());
    }

    // The device clock starts at a fixed time so that replies can name exact times, whatever the
    // machine's own clock says. Being static, this can be called while the fixture's members are
    // still being built.
    static engine::EngineOptions options() {
        engine::EngineOptions o;
        o.clockStart = engine::parseLocalTime("2026-12-22T10:00:00");
        return o;
    }
    // A blank line or a comment gets no reply at all, which becomes an empty string here. A real
    // reply starts with ok or error, so a transcript can expect "" without mixing up the two.
    std::string run(const std::string& line) {
        const auto reply = driver.execute(line);
        return reply ? reply->line() : "";
    }
    // Runs a transcript: each command with the reply it must give.
    void transcript(const std::vector<std::pair<std::string, std::string>>& steps) {
        // A mismatch does not stop the run, so later failures may just follow from the first one,
        // which is the one to read.
        for (const auto& [command, expected] : steps) {
            EXPECT_EQ(run(command), expected) << "command: " << command;
        }
    }

    // Members are built from the top and destroyed from the bottom, so the engine has to stand
    // first: the driver is built from it and must not outlive it.
    engine::Engine engine;
    curbside::Driver driver;
};

// Two buttons are refused for different reasons: OK lies on the popup but is still locked, while
// StoreButton is behind it. Waiting past the first second unlocks OK, and pressing that hides the
// popup and uncovers StoreButton.
TEST_F(DriverTest, PopupUnlocksAfterOneSecondAndCoversWhatIsBehindIt) {
    // active takes the parents into account and activeself does not: with Popup hidden, Popup/OK
    // is true to activeself, false to active, and has no rect. Reading sounds also empties the
    // list, so the second read gives [].
    transcript({
        {"# comments and blank lines give no reply", ""},
        {"", ""},
        {"scene", "ok null"},
        {"start", "ok"},
        {"scene", "ok \"PopupDemo\""},
        {"text Popup/Title", "ok \"Welcome, <color=#FFD700>driver</color>\""},
        {"clickable OK", "ok false"},
        {"click OK", "error: not clickable: not interactable"},
        {"click StoreButton", "error: not clickable: covered by Popup"},
        {"press ok", "error: no button that calls ok can be pressed now: OK: not interactable"},
        {"probe DemoPopup.okUnlocked", "ok false"},
        {"until 2 clickable OK true", "ok"},
        {"probe DemoPopup.okUnlocked", "ok true"},
        {"press DemoPopup.ok", "ok"},
        {"active Popup", "ok false"},
        {"activeself Popup/OK", "ok true"},
        {"active Popup/OK", "ok false"},
        {"rect Popup/OK", "error: OK is not active"},
        {"sounds", "ok [{\"clip\":\"touch\",\"source\":\"ClickSound\",\"volume\":0.8}]"},
        {"sounds", "ok []"},
        {"expect log has \"popup closed\"", "ok"},
        {"click StoreButton", "ok"},
        {"urls", "ok [\"market://details?id=demo\"]"},
        {"audio Music",
         "ok {\"clip\":\"menu_music\",\"enabled\":true,\"playing\":true,\"volume\":1.0}"},
    });
}

// Objects can be named by name, by path, by a child's place (#), by class (@) or by tag. Places
// count from zero: of three levels #1 is the second, and #3 is past the end, which exists answers
// with false, not an error. Scene names match in lower case too.
TEST_F(DriverTest, ObjectNamesPathsClassesAndTags) {
    // A rect is x, y, width and height on the 1280 by 720 screen: 560 plus half of 160 is 640, the
    // middle. A fill of 1.7 is accepted but reads back as 1.0, the top of its range.
    transcript({
        {"load popupdemo", "ok"},
        {"children Levels", "ok [\"Level[0]\",\"Level[1]\",\"Level[2]\"]"},
        {"count Canvas", "ok 4"},
        {"exists Levels/#1", "ok true"},
        {"exists Levels/#3", "ok false"},
        {"tag @DemoPopup", "ok \"Dialog\""},
        {"exists tag:Dialog", "ok true"},
        {"exists tag:Dialog[1]", "ok false"},
        {"find Dialog", "ok [\"Popup\"]"},
        {"sprite Popup/OK", "ok \"button_green\""},
        {"screensize", "ok [1280,720]"},
        {"rect Popup/OK", "ok [560.0,430.0,160.0,60.0]"},
        {"rect StoreButton", "ok [560.0,530.0,160.0,60.0]"},
        {"color Popup", "ok [0.0,0.0,0.0,0.6]"},
        {"fill Popup", "ok 1.0"},
        {"setfill Popup 1.7", "ok"},
        {"fill Popup", "ok 1.0"},
        {"enabled Canvas Canvas", "ok true"},
        {"enabled Music AudioSource", "ok true"},
        {"enabled Popup DemoPopup", "ok true"},
        {"interactable Level[2]", "ok false"},
        {"pos Canvas", "ok [0.0,0.0,0.0]"},
        {"move Canvas 1 2.5 -3", "ok"},
        {"pos Canvas", "ok [1.0,2.5,-3.0]"},
        {"forward Canvas", "ok [0.0,0.0,1.0]"},
    });
}

// Level 2 has a button that cannot be pressed now, no button passes 7, and 1 goes through. The
// press saves the key at once, but the scene changes with the next frame, so scene still says
// PopupDemo until frames 1 has run. A deleted key reads null, not 0.
TEST_F(DriverTest, PressWithAnArgumentSavesAndLoadsAfterTheNextFrame) {
    transcript({
        {"start", "ok"},
        {"until clickable OK true", "ok"},
        {"press ok", "ok"},
        {"press pickLevel 2",
         "error: no button that calls pickLevel 2 can be pressed now: "
         "Level[2]: not interactable"},
        {"press pickLevel 7", "error: no button calls pickLevel 7"},
        {"press pickLevel 1", "ok"},
        {"key Level", "ok 1"},
        {"scene", "ok \"PopupDemo\""},
        {"frames 1", "ok"},
        {"scene", "ok \"Garage\""},
        {"keys", "ok {\"Level\":1}"},
        {"delkey Level", "ok"},
        {"key Level", "ok null"},
    });
}

// The device clock does not follow the time scale. At 0.2 one game second takes 1 / 0.2 = 5 device
// seconds, which moves the clock from 10:00:01 to 10:00:06. SlowButton is behind the popup, so ok
// has to be pressed before slowMotion can be.
TEST_F(DriverTest, TimeCommandsCountFramesGameTimeAndTheDeviceClock) {
    transcript({
        {"start", "ok"},
        {"until clickable OK true", "ok"},
        {"press slowMotion",
         "error: no button that calls slowMotion can be pressed now: "
         "SlowButton: covered by Popup"},
        {"press ok", "ok"},
        {"press slowMotion", "ok"},
        {"timescale", "ok 0.2"},
        // The popup is hidden now, so its countdown holds still and can be set and read back.
        {"setprobe DemoPopup.countdown 10", "ok"},
        {"probe DemoPopup.countdown", "ok 10.0"},
        {"probe DemoPopup.countdown Popup", "ok 10.0"},
        {"probe DemoPopup.countdown Canvas", "ok null"},
        {"clock", "ok \"2026-12-22T10:00:01\""},
        {"waitgame 1", "ok"},
        {"clock", "ok \"2026-12-22T10:00:06\""},
        {"clock add 3600", "ok"},
        {"clock", "ok \"2026-12-22T11:00:06\""},
        {"clock set 2027-01-01T00:00:00", "ok"},
        {"expect clock \"2027-01-01T00:00:00\"", "ok"},
        {"internet off", "ok"},
        {"quitted", "ok false"},
        {"invoke DemoMenu.quitGame", "ok"},
        {"quitted", "ok true"},
    });
    // The reply ok does not show what the command did, so the result of internet off is read from
    // the engine.
    EXPECT_EQ(engine.application().internetReachability(),
              engine::InternetReachability::NotReachable);
}

// until repeats its query until the comparison holds or the time is up, and then reports the last
// answer. A missing object does not end the wait early. The half second that timed out still
// counts for the popup, which is why the next until 1 sees it unlock.
TEST_F(DriverTest, ExpectAndUntilReportWhatTheyGot) {
    transcript({
        {"start", "ok"},
        {"expect scene \"PopupDemo\"", "ok"},
        {"expect scene != \"PopupDemo\"", "error: expected != \"PopupDemo\", got \"PopupDemo\""},
        {"expect children Levels has \"Level[1]\"", "ok"},
        {"expect timescale > 2", "error: expected > 2, got 1.0"},
        {"until 0.5 clickable OK true",
         "error: timed out after 0.5 s: expected == true, got false"},
        {"until 1 clickable OK true", "ok"},
        {"until 1 active Nowhere true", "error: timed out after 1 s: no object Nowhere"},
        {"expect active", "error: usage: expect QUERY... [OP] VALUE"},
        {"expect nonsense 3", "error: unknown command: nonsense"},
        {"expect timescale < true", "error: cannot compare 1.0 < true"},
    });
}

// A loop the platform owns (a browser's animation frames) runs a running command a frame a
// step, drawing and taking input between them: begin() replies at once only when the command
// runs no frames, each advance() runs one, and the last gives the reply a whole run gives.
TEST_F(DriverTest, RunningCommandsGoOneFrameAStepAndReplyAsAWholeRunDoes) {
    int framesRun = 0;
    // The runner has to advance the engine as well as count, or the popup's second would never
    // pass. It holds the counter by reference, so it may be called only while this test's body
    // runs.
    driver.setFrameRunner([&] {
        ++framesRun;
        engine.frame(curbside::Driver::kFrameSeconds);
    });
    // The cases share one engine, so changing a frame count shifts those after it. Sixty frames
    // make a second: 0.05 s is 3 and 0.25 s is 15. After start come 3 + 3 + 15 = 21 frames, then
    // 40 more until the popup unlocks, 61 in all. Asked again, the same until already holds and
    // runs none.
    const struct {
        const char* line;
        int frames;
        const char* reply;
    } cases[] = {
        {"start", 1, "ok"},
        {"scene", 0, "ok \"PopupDemo\""},
        {"frames 3", 3, "ok"},
        {"frames 0", 0, "ok"},
        {"wait 0.05", 3, "ok"},
        {"until 0.25 clickable OK true", 15,
         "error: timed out after 0.25 s: expected == true, got false"},
        {"until 1 clickable OK true", 40, "ok"},  // the popup unlocks a second after it opened
        {"until 1 clickable OK true", 0, "ok"},
        {"waitgame 0.1", 6, "ok"},
        // A query is answered at once, whatever frames it runs.
        {"expect frames 2 == null", 0, "ok"},
        {"load PopupDemo", 1, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int before = framesRun;
        auto reply = driver.begin(c.line);
        int steps = 0;
        // Each pass checks the reply before advance() replaces it, so one that comes too early is
        // caught on the next pass and the last one is left for the checks below. A command that
        // ends inside begin() skips the loop.
        while (driver.running()) {
            EXPECT_FALSE(reply.has_value()) << "a reply before the command has ended";
            EXPECT_EQ(framesRun - before, steps) << "one frame a step";
            reply = driver.advance();
            ++steps;
        }
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->line(), c.reply);
        EXPECT_EQ(steps, c.frames);
        // This query runs its two frames inside begin(), so the runner counts them although no
        // step is taken.
        const int queryFrames = std::string_view(c.line).starts_with("expect frames") ? 2 : 0;
        EXPECT_EQ(framesRun - before, c.frames + queryFrames);
    }
    EXPECT_FALSE(driver.advance().has_value()) << "nothing runs between commands";
    // A comment gives no reply and starts nothing, so a missing reply does not by itself mean that
    // a command is running: the caller has to ask running().
    EXPECT_FALSE(driver.begin("# a comment").has_value());
    EXPECT_FALSE(driver.running());
}

TEST_F(DriverTest, BadInputGetsAClearErrorAndNeverACrash) {
    run("start");
    struct Case {
        const char* line;
        const char* error;
    };
    // Arguments are checked before the scene: drive 2 0 complains of its range, although there is
    // no car to drive either. 2147483648 is one more than a signed 32-bit number holds. Expected
    // texts are compared as beginnings, so they may leave out the rest of a message.
    for (const Case& c : {
             Case{"fly away", "error: unknown command: fly"},
             Case{"frames", "error: usage: frames N"},
             Case{"frames -3", "error: frames takes a whole number"},
             Case{"frames 1e9", "error: frames takes a whole number"},
             Case{"wait soon", "error: wait takes seconds"},
             Case{"waitgame -1", "error: waitgame takes seconds"},
             Case{"load Atlantis", "error: unknown scene: Atlantis"},
             Case{"active Ghost", "error: no object Ghost"},
             Case{"text Levels", "error: Levels has no Text"},
             Case{"click Popup", "error: Popup has no Button"},
             Case{"rect Music", "error: Music has no RectTransform"},
             Case{"enabled Popup Camera", "error: Popup has no Camera"},
             Case{"enabled Popup Wheel", "error: Popup has no component Wheel"},
             Case{"anim Popup open", "error: Popup has no Animator"},
             Case{"setkey Coins lots", "error: setkey takes a 32-bit whole number"},
             Case{"setkey Coins 2147483648", "error: setkey takes a 32-bit whole number"},
             Case{"key", "error: usage: key NAME"},
             Case{"press", "error: usage: press HANDLER [ARG]"},
             Case{"press ok x", "error: press takes a whole-number argument"},
             Case{"press nothingAtAll", "error: no button calls nothingAtAll"},
             Case{"probe DemoPopup.nothing", "error: no probe DemoPopup.nothing on DemoPopup"},
             Case{"probe timeleft", "error: probe names are Class.name, got timeleft"},
             Case{"setprobe DemoPopup.okUnlocked 1", "error: probe DemoPopup.okUnlocked is not"},
             Case{"setprobe DemoPopup.countdown soon", "error: setprobe takes a number"},
             Case{"invoke DemoMenu.fly", "error: unknown operation DemoMenu.fly"},
             Case{"invoke DemoMenu.quitGame 3", "error: DemoMenu.quitGame takes no argument"},
             Case{"invoke DemoMenu.pickLevel", "error: DemoMenu.pickLevel takes an integer"},
             Case{"clock set tomorrow", "error: clock set takes YYYY-MM-DDTHH:MM:SS"},
             Case{"clock spin", "error: usage: clock"},
             Case{"internet maybe", "error: usage: internet on|off"},
             Case{"move Popup 1 2", "error: usage: move OBJ X Y Z"},
             Case{"move Popup 1 2 nan", "error: move takes three numbers"},
             Case{"drive 1 0", "error: no car to drive in this scene"},
             Case{"drive 2 0", "error: drive takes numbers from -1 to 1"},
             Case{"teleport Popup Nowhere", "error: no object Nowhere"},
             Case{"autopilot maybe", "error: usage: autopilot on|off"},
             Case{"autopilot on", "error: no car to drive in this scene"},
             Case{"constraints Popup", "error: Popup has no Rigidbody"},
             Case{"enabled Popup Collider", "error: Popup has no Collider"},
             Case{"ads fill sdk maybe", "error: usage: ads fill"},
             Case{"ads fill other on", "error: ads fill takes sdk or fallback"},
             Case{"ads latency -1", "error: ads latency takes seconds"},
             Case{"ads showing colour", "error: ads showing takes network, kind or unit"},
             Case{"ads earn", "error: no ad on screen"},
             Case{"ads complete", "error: no ad on screen"},
             Case{"ads dance", "error: usage: ads"},
             Case{"until 99999 scene \"x\"", "error: until takes at most 3600 seconds"},
             Case{"expect expect scene 1", "error: cannot nest expect"},
         }) {
        EXPECT_THAT(run(c.line), StartsWith(c.error)) << c.line;
    }
    EXPECT_EQ(run("scene"), "ok \"PopupDemo\"");
}

// Classes and tags count active objects from zero, so an index is not tied to one object:
// @DemoBeacon is at x = 20 while Beacon0 is off and at x = 10 once it is on. Names and paths still
// reach what is switched off, as Cones/#1/Tip shows.
TEST_F(DriverTest, LocatorsStartAtAClassOrATagAndFollowPaths) {
    transcript({
        {"load WorldDemo", "ok"},
        // Engine kinds match their subclasses: the car's BoxCollider is a Collider.
        {"tag @Collider", "ok \"Player\""},
        // The first beacon is switched off, so classes and tags count from the second.
        {"pos @DemoBeacon", "ok [20.0,0.0,0.0]"},
        {"pos @DemoBeacon[1]", "ok [30.0,0.0,0.0]"},
        {"exists @DemoBeacon[2]", "ok false"},
        {"pos @DemoBeacon/#0", "ok [20.0,2.0,0.0]"},
        {"pos @DemoBeacon[1]/Light", "ok [30.0,2.0,0.0]"},
        {"exists @DemoBeacon/#1", "ok false"},
        {"pos tag:Marker[1]/Tip", "ok [0.0,1.0,30.0]"},
        {"exists tag:Marker[2]", "ok false"},
        {"exists @Nothing", "ok false"},
        // Names find switched-off objects too.
        {"pos Beacon0/Light", "ok [10.0,2.0,0.0]"},
        // Of two wheels of the same name, the path resolves through the one holding the hub.
        {"pos Car/Wheel/Hub", "ok [2.0,0.0,0.0]"},
        {"exists Car/Wheel/Spoke", "ok false"},
        {"setactive Beacon0 true", "ok"},
        {"pos @DemoBeacon", "ok [10.0,0.0,0.0]"},
        {"setactive Cones false", "ok"},
        {"exists tag:Marker", "ok false"},
        {"exists Cones/#1/Tip", "ok true"},
        {"activeself Cones/#0", "ok true"},
        {"active Cones/#0", "ok false"},
        // Objects that survive loads are found after the scene that made them is gone.
        {"load Garage", "ok"},
        {"exists Car", "ok false"},
        {"tag Keeper/Badge", "ok \"Kept\""},
        {"exists tag:Kept", "ok true"},
        {"exists @DemoKeeper/#0", "ok true"},
    });
}

// Distance counts height and angle does not: something 6 across, 8 ahead and 5 up is sqrt(125) =
// 11.18034 away, at atan(6 / 8) = 36.8699 degrees. Turns add up, so 90 and then -450 make -360 and
// the nose is back at +Z. Frames run before each reading, so a direction that physics put back
// would show.
TEST_F(DriverTest, MeasuringTurningAndTheCameraOfTheMainView) {
    transcript({
        {"load WorldDemo", "ok"},
        {"scale Car", "ok [2.0,1.0,3.0]"},
        {"distance Car Ahead", "ok 11.18034"},
        // Angles lie on the ground: the height of what is looked at does not count.
        {"angle Car Ahead", "ok 36.8699"},
        {"angle Car Right", "ok 90.0"},
        {"angle Car Behind", "ok 180.0"},
        {"angle Car Above", "ok 0.0"},
        {"angle Car Car", "ok 0.0"},
        // Clockwise seen from above: the nose swings from +Z to +X, and the body keeps it.
        {"turn Car 90", "ok"},
        {"frames 2", "ok"},
        {"forward Car", "ok [1.0,0.0,0.0]"},
        {"expect angle Car Right 0", "ok"},
        {"expect angle Car Behind 90", "ok"},
        {"turn Car -450", "ok"},
        {"frames 1", "ok"},
        {"forward Car", "ok [0.0,0.0,1.0]"},
        {"pos Car", "ok [0.0,0.0,0.0]"},
        // The corner map and a switched-off camera never draw the main view.
        {"camera",
         "ok {\"forward\":[0.0,0.0,1.0],\"object\":\"ChaseView\",\"pos\":[0.0,2.0,-6.0]}"},
        {"setactive Overview true", "ok"},
        {"expect camera has {\"object\":\"Overview\"}", "ok"},
        {"setactive Overview false", "ok"},
        {"expect camera has {\"object\":\"ChaseView\"}", "ok"},
        {"load Garage", "ok"},
        {"camera", "ok null"},
    });
}

// Without an object a probe means the first live component of its class. So lit true leaves
// Beacon2 false, while the 7 sent to @DemoBeacon[1] shows up on Beacon2 and the first beacon still
// reads 3.
TEST_F(DriverTest, ProbesReadNullWithoutTheirComponentAndAreWrittenByTheirKind) {
    transcript({
        {"load WorldDemo", "ok"},
        {"probe DemoPopup.countdown", "ok null"},
        // A probe this build does not have yet reads null too while its class is absent.
        {"probe VehicleCamera.Switch", "ok null"},
        {"setprobe DemoBeacon.lit true", "ok"},
        {"probe DemoBeacon.lit", "ok true"},
        {"probe DemoBeacon.lit Beacon2", "ok false"},
        {"setprobe DemoBeacon.charge @DemoBeacon[1] 7", "ok"},
        {"probe DemoBeacon.charge Beacon2", "ok 7"},
        {"probe DemoBeacon.charge", "ok 3"},
        {"setprobe DemoBeacon.charge -2", "ok"},
        {"probe DemoBeacon.charge", "ok -2"},
    });
}

TEST_F(DriverTest, WorldCommandsRejectBadInputAndChangeNothing) {
    run("load WorldDemo");
    struct Case {
        const char* line;
        const char* reply;
    };
    for (const Case& c : {
             Case{"scale Ghost", "error: no object Ghost"},
             Case{"scale", "error: usage: scale OBJ"},
             Case{"distance Car Ghost", "error: no object Ghost"},
             Case{"distance Car", "error: usage: distance OBJ OTHER"},
             Case{"angle Ghost Car", "error: no object Ghost"},
             Case{"angle Sky Car", "error: Sky faces straight up or down"},
             Case{"camera now", "error: usage: camera"},
             Case{"turn Car left", "error: turn takes degrees, at most 36000 either way, got left"},
             Case{"turn Car inf", "error: turn takes degrees, at most 36000 either way, got inf"},
             Case{"turn Car 9x", "error: turn takes degrees, at most 36000 either way, got 9x"},
             Case{"turn Ghost 10", "error: no object Ghost"},
             Case{"turn Car", "error: usage: turn OBJ DEGREES"},
             Case{"setactive Car maybe", "error: usage: setactive OBJ true|false"},
             Case{"setactive Car 0", "error: usage: setactive OBJ true|false"},
             Case{"setactive Ghost true", "error: no object Ghost"},
             Case{"setprobe DemoBeacon.lit yes", "error: setprobe takes true or false, got yes"},
             Case{"setprobe DemoBeacon.charge 2.5",
                  "error: setprobe takes a whole number, got 2.5"},
             Case{"setprobe DemoBeacon.charge 1e12",
                  "error: setprobe takes a whole number, got 1e12"},
             Case{"setprobe DemoBeacon.charge Car 4", "error: Car has no DemoBeacon"},
             Case{"setprobe DemoBeacon.charge Ghost 4", "error: no object Ghost"},
             Case{"setprobe DemoPopup.countdown 5", "error: no live DemoPopup"},
             Case{"probe DemoBeacon.charge Ghost", "error: no object Ghost"},
         }) {
        EXPECT_EQ(run(c.line), c.reply) << c.line;
    }
    // Each query answers for lines refused above: forward for turn, active for setactive, charge
    // and lit for setprobe. A command that made its change before checking its input would show
    // here.
    transcript({
        {"forward Car", "ok [0.0,0.0,1.0]"},
        {"active Car", "ok true"},
        {"probe DemoBeacon.charge", "ok 3"},
        {"probe DemoBeacon.lit", "ok false"},
    });
    // A reply is one line whatever its message holds.
    EXPECT_EQ(curbside::Reply::failure("first\nsecond\r").line(), "error: first second ");
}

TEST_F(DriverTest, AutopilotFollowsTheGoalWhenItMoves) {
    // The speed is checked before the goal moves, so the car is known to be under way when its
    // target changes.
    transcript({
        {"load Yard", "ok"},
        {"frames 30", "ok"},
        {"autopilot on", "ok"},
        {"wait 2", "ok"},
        {"expect probe Car.speed > 3", "ok"},
        // Far off to the right of where it was heading: the bot has to turn and drive there.
        {"move Goal 70 0 10", "ok"},
        {"until 40 probe DriverBot.arrived true", "ok"},
    });
    const auto at = [&](const char* name) {
        return curbside::lookupObject(engine.world(), name)->transform().position();
    };
    // arrived is the bot's own word, and this measures it: stopping at the goal's old place would
    // fail. Height is dropped, so a car at (65, 6) on the ground and a goal at (70, 10) are
    // sqrt(25 + 16) = 6.4 apart, which passes.
    const glm::vec3 offset = at("Player") - at("Goal");
    EXPECT_LT(glm::length(glm::vec2{offset.x, offset.z}), 8.0f)
        << "the car stopped at " << at("Player").x << ", " << at("Player").z;
}

TEST_F(DriverTest, BackKeyIsHeldForOneFrame) {
    transcript({{"start", "ok"}, {"back", "ok"}});
    // The key is down in the first frame after the command and up in the second, so the frames are
    // run singly to read both.
    engine.frame(curbside::Driver::kFrameSeconds);
    EXPECT_TRUE(engine.input().backKeyDown());
    engine.frame(curbside::Driver::kFrameSeconds);
    EXPECT_FALSE(engine.input().backKeyDown());
}

// Whatever a hostile script sends, each line gets one reply line of valid UTF-8 and the driver
// goes on.
TEST_F(DriverTest, HostileLinesGetOneErrorReplyInValidUtf8) {
    run("load PopupDemo");
    // These two bytes never occur in UTF-8, yet the key is stored. The case expect keys {} below
    // relies on it: there each byte comes back as U+FFFD, the bytes EF BF BD.
    run("setkey \xFF\xFE 1");
    struct Case {
        std::string line;
        std::string replyStart;
    };
    // A finite number can still be out of range: move refuses 1e308, while setfill takes 1e300 and
    // limits it to 1. The 9 counts the seven letters of unknown and two control bytes. The zero
    // byte is added as a character of its own, because a string read through a char pointer ends
    // at one.
    const std::vector<Case> cases{
        {"expect scene " + std::string(100000, '['), "error: values may nest 64 levels"},
        {"until 1 scene " + std::string(5000, '{'), "error: values may nest 64 levels"},
        {"expect keys {}", "error: expected == {}, got {\"\xEF\xBF\xBD\xEF\xBF\xBD\":1}"},
        {std::string("unknown\x01\x7F", 9) + std::string(1, '\0') + "cmd",
         "error: unknown command: unknown\\x01\\x7F\\x00cmd"},
        {"frob \xC0\xAF", "error: unknown command: frob"},
        {"clock add 1e16", "error: clock add takes seconds, at most a century"},
        {"clock add -1e16", "error: clock add takes seconds, at most a century"},
        {"setfill Popup 1e300", "ok"},
        {"fill Popup", "ok 1.0"},
        {"move Popup 1e308 0 0", "error: move takes three numbers from -100000 to 100000"},
        {"turn Popup 1e300", "error: turn takes degrees, at most 36000 either way"},
        {"setprobe DemoPopup.countdown 1e308", "error: setprobe takes a number from -1e9 to 1e9"},
        {"expect scene " + std::string(60000, 'a') + " \"PopupDemo\"", "error: usage: scene"},
    };
    for (const Case& c : cases) {
        const std::string reply = run(c.line);
        EXPECT_THAT(reply, StartsWith(c.replyStart)) << c.line.substr(0, 40);
        EXPECT_EQ(engine::printableText(reply), reply) << "not printable: " << reply;
    }
    // A long line of words is split in linear time and still compared correctly.
    std::string words;
    for (int i = 0; i < 10000; ++i) words += " w";
    // The word w is not JSON, so expect finds no value at the end and answers with its usage.
    EXPECT_THAT(run("expect scene" + words), StartsWith("error: usage: expect"));
    EXPECT_EQ(run("expect scene \"PopupDemo\""), "ok");
    EXPECT_EQ(run("scene"), "ok \"PopupDemo\"") << "the driver goes on";
}

}  // namespace
