// `invoke Class.operation` reaches every public operation the game names, whether a button, a
// scene event, another component or nothing in the game calls it.
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/automation.h"
#include "engine/scene/reflection.h"
#include "scenes/game_scenes.h"

namespace {

struct Named {
    const char* className;
    const char* operations;
};

// Operations that take the one integer a control or a tool gives.
const std::set<std::string> kTakingAnInteger{
    "GameManager.StarsSelection", "GameManager.UpdateScore",   "mainmenu.StarsSelection",
    "gameplay.nextteam",          "CLManager.setLevel",        "lookAtChecks.target",
    "CLProgress.updateLevel",     "CLProgress.getUpdatedLevel"};

// Each class with the operations the game names of it, separated by blanks. Left out: the
// level's internal steps (showSuccess, Failedwindow) and the music player's changeBGM, whose
// argument is a clip, which no command line can give.
const Named kNamed[] = {
    {"CLProgress", "updateLevel getUpdatedLevel ResetData"},
    {"GameManager",
     "PlayerOn startok controlon controloff controloffsuccess PauseMenu Resume showinfo Hideinfo "
     "Settings ShowScore UpdateScore Play_ButtonClickSound FuelBarFn AddingFuelFn DemageBarFn "
     "dailogFn levelcomplete success showfailure next Restart Home offCanvasother buycarNo "
     "unlockedok skiplevelcancel skipno watch successsound Exit StarsSelection SendEmail RateUs "
     "CommentUs lvl1 cutscenelevel2 ok1 ok2 ok22 ok44 waitforend1 fadelevel1 fadeforL3 fadeforL4 "
     "cutsceneFade fadepanel"},
    {"ControlTypePanel", "Settingbtn UseSimpleButtons UseAccelerometer UseSteeringWheel"},
    {"VehicleCamera", "CamSwitch"},
    {"lookAtChecks", "target"},
    {"Pointer", "ResetPosition"},
    {"Tutorials", "tutorialOk skipTutorial"},
    {"BoxDetect", "screenfadeout screenfadeout2"},
    {"passngrMove", "pasgrmove"},
    {"PrivacyPolicy", "AcceptPolicy Exit"},
    {"loadinBarMainMenu", "PromoGame"},
    {"loadingscene", "PromoGame"},
    {"mainmenu",
     "PlayLevel Play_ButtonClickSound resetpopup noreset Reset ExitScreen noexit Exit "
     "enableplaybtn musicPrefabon musicPrefaboff OnBoardOk Rateus SendEmail StarsSelection "
     "PromoGame"},
    {"gameplay",
     "inApp storyMode nextteam bikeselect BUYCAR DNTBUYCAR OK watchVideo popupok buyflycar "
     "playlevel OnBoardOk Back backTomainMenu PromoGame Play_ButtonClickSound ifVideoWatched "
     "ifVideoNotWatched"},
    {"CLManager", "setLevel watchVideo Back OnBoardOk"},
    {"MediationManager",
     "ShowTopBanner HideTopBanner ShowNativeBanner HideNativeBanner ShowInterstitial "
     "ShowRewardedVideo RequestBanner RequestBanner1 RequestBanner2 RequestNativeBanner "
     "RequestNativeBanner1 RequestNativeBanner2 RequestInterstitial RequestInterstitial1 "
     "RequestInterstitial2 RequestRewarded CreateAdRequest"},
    {"FallbackAdsManager",
     "LoadInterstialAd LoadRewardedAd ShowInterstialAd ShowRewardedAd ToggleBanner"},
    {"DailyRewardManage", "AvailDailyReward dailyrewardbtn"},
    {"OffDailyReward", "offDReward"},
    {"NewWatchVideo", "freecoins"},
    {"CoinRewards", "AvailDailyReward"},
    {"timescripit", "tim"},
    {"TimeReward", "ClaimReward"},
    {"watchvideo", "watchVideo"},
};

TEST(DriverInvokeTest, EveryOperationTheGameNamesAnswersToInvokeWithItsArgument) {
    engine::World world;
    const engine::Reflection& reflection = world.addSystem<engine::Automation>().reflection();
    scenes::registerGameScenes(world);
    for (const Named& named : kNamed) {
        std::istringstream operations(named.operations);
        for (std::string operation; operations >> operation;) {
            const std::string name = std::string(named.className) + "." + operation;
            const auto* found = reflection.findOperation(name);
            if (!found) {
                ADD_FAILURE() << "invoke does not know " << name;
                continue;
            }
            EXPECT_EQ(found->className, named.className) << name;
            EXPECT_EQ(found->takesArgument, kTakingAnInteger.contains(name)) << name;
        }
    }
}

// Probes and operations belong to the world the game registered its scenes in, as its commands
// do: another world's automation knows none of them.
TEST(DriverInvokeTest, ProbesAndOperationsLiveWithTheWorldTheyWereRegisteredIn) {
    engine::World registered;
    const engine::Reflection& theirs = registered.addSystem<engine::Automation>().reflection();
    scenes::registerGameScenes(registered);
    engine::World other;
    const engine::Reflection& fresh = other.addSystem<engine::Automation>().reflection();
    for (const char* probe : {"gameplay.count", "GameManager.timeleft", "Car.speed"}) {
        EXPECT_EQ(fresh.findProbe(probe), nullptr) << probe;
    }
    EXPECT_NE(theirs.findProbe("gameplay.count"), nullptr);
    EXPECT_NE(theirs.findProbe("GameManager.timeleft"), nullptr);
    EXPECT_NE(theirs.findOperation("GameManager.levelcomplete"), nullptr);
    EXPECT_EQ(fresh.findOperation("GameManager.levelcomplete"), nullptr);
}

}  // namespace
