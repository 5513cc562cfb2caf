/*
 * Gives tools named access to a running level: probes read or write values, operations call
 * methods on the level's components. The lambdas capture nothing and take the component as an
 * argument, so a probe reports the value at the moment it is asked, not at registration. An entry
 * with a setter can be written, one without is read-only. Global probes cover variables and static
 * members that belong to no single component.
 */
#include "game/level/level_probes.h"

#include "engine/scene/reflection.h"
#include "game/ads/fallback_ads_manager.h"
#include "game/ads/mediation_manager.h"
#include "game/ads/new_watch_video.h"
#include "game/guidance/guidance_probes.h"
#include "game/level/box_detect.h"
#include "game/level/control_type_panel.h"
#include "game/level/course_zones.h"
#include "game/level/door_swing.h"
#include "game/level/finish_zones.h"
#include "game/level/game_manager.h"
#include "game/level/passngr_move.h"
#include "game/level/score_update.h"
#include "game/level/tutorials.h"
#include "game/level/vehicle_camera.h"
#include "game/state/chosen_car.h"
#include "kits/minimap/minimap.h"

namespace game {

// Also brings in the guidance probes, so one call covers both sets. A probe's name is qualified by
// its component type, so it has to be unique only within that type.
void registerLevelProbes(engine::Reflection& r) {
    registerGuidanceProbes(r);
    // The clock is a float but crosses to tools as a double, so a written value is narrowed: 0.1
    // reads back as about 0.1000000015. The new time is stored as it comes, with no clamping to
    // the level's limit.
    r.writableProbe<GameManager>(
        "timeleft", [](const GameManager& gm) { return static_cast<double>(gm.timeleft); },
        [](GameManager& gm, double value) { gm.timeleft = static_cast<float>(value); });
    r.probe<GameManager>("decreasetime", [](const GameManager& gm) { return gm.decreasetime; });
    r.probe<GameManager>("failer", [](const GameManager& gm) { return gm.failer; });
    r.probe<GameManager>("levelup", [](const GameManager& gm) { return gm.levelup; });
    r.probe<GameManager>("TotalScore", [](const GameManager& gm) { return gm.TotalScore; });
    // These are GameManager's own fields. passngrMove keeps separate copies of Mode and
    // storylevel, loaded from the saved state in its start(), so this value need not be the one a
    // boarding passenger acts on.
    r.probe<GameManager>("Mode", [](const GameManager& gm) { return gm.Mode; });
    r.probe<GameManager>("storylevel", [](const GameManager& gm) { return gm.storylevel; });
    r.probe<GameManager>("level", [](const GameManager& gm) { return gm.level; });
    r.probe<GameManager>("LevelID", [](const GameManager& gm) { return gm.LevelID; });
    r.probe<GameManager>("answer", [](const GameManager& gm) { return gm.answer; });
    // runStateName returns a view, and the std::string makes an owned copy for the tool. The text
    // is a state's name, such as "Running", or "?" for a value outside RunState.
    r.probe<GameManager>(
        "runstate", [](const GameManager& gm) { return std::string(runStateName(gm.runState())); });
    // A written score loses its fraction toward zero: 12.9 is stored as 12 and -12.9 as -12. The
    // number sent must fit an int.
    r.writableProbe<ScoreUpdate>(
        "scoregot", [](const ScoreUpdate& s) { return s.scoregot; },
        [](ScoreUpdate& s, double value) { s.scoregot = static_cast<int>(value); });
    r.probe<ScoreUpdate>("displayscore", [](const ScoreUpdate& s) { return s.displayscore; });
    r.probe<GameManager>("fuelRate",
                         [](const GameManager& gm) { return static_cast<double>(gm.fuelRate()); });
    // Where the minimap's way leads when the game gives it one (a fuel stop); "" otherwise.
    r.probe<kits::Minimap>("routeTo", [](const kits::Minimap& map) {
        // The null test comes before name(), so a map without a route answers with empty text.
        // Both branches yield a string by value, which stays valid if the target object goes away.
        return map.routeTo ? map.routeTo->name() : std::string();
    });
    r.probe<Tutorials>("progress", [](const Tutorials& t) { return t.progress; });
    r.probe<VehicleCamera>("Switch", [](const VehicleCamera& c) { return c.Switch; });
    r.probe<VehicleCamera>("distance",
                           [](const VehicleCamera& c) { return static_cast<double>(c.distance); });
    r.probe<VehicleCamera>("height",
                           [](const VehicleCamera& c) { return static_cast<double>(c.height); });
    r.globalProbe("GameManager.failedcount",
                  [] { return engine::ProbeValue{GameManager::failedCount()}; });
    // A write changes only the index, not the scene. Code that looks it up later follows the new
    // number: after a change from 0 to 1, passngrMove::pasgrmove releases entry 1 of Player and
    // leaves entry 0 as it was. An index outside such a list makes ui::entry return null, and that
    // step is skipped.
    r.globalProbe(
        "gameplay.count", [] { return engine::ProbeValue{chosenCar}; },
        [](double value) { chosenCar = static_cast<int>(value); });
    // Tools send numbers, so zero means false and anything else true; 0.5 also sets the flag.
    r.globalProbe(
        "NewWatchVideo.freeconbool", [] { return engine::ProbeValue{NewWatchVideo::freeconbool}; },
        [](double value) { NewWatchVideo::freeconbool = value != 0.0; });

    // A braced list in a range-for needs entries of one type, so an operation whose ENGINE_OP has
    // another type cannot join it and needs its own r.operation call.
    for (auto op : {ENGINE_OP(GameManager, levelcomplete), ENGINE_OP(GameManager, success),
                    ENGINE_OP(GameManager, showfailure), ENGINE_OP(GameManager, PlayerOn),
                    ENGINE_OP(GameManager, controlon), ENGINE_OP(GameManager, controloff),
                    ENGINE_OP(GameManager, controloffsuccess), ENGINE_OP(GameManager, successsound),
                    ENGINE_OP(GameManager, Exit), ENGINE_OP(GameManager, FuelBarFn),
                    ENGINE_OP(GameManager, AddingFuelFn), ENGINE_OP(GameManager, DemageBarFn),
                    ENGINE_OP(GameManager, dailogFn)}) {
        r.operation(op);
    }
    // The handlers of the level's buttons, for tools that call them by name.
    for (auto op : {ENGINE_OP(GameManager, startok), ENGINE_OP(GameManager, PauseMenu),
                    ENGINE_OP(GameManager, Resume), ENGINE_OP(GameManager, showinfo),
                    ENGINE_OP(GameManager, Hideinfo), ENGINE_OP(GameManager, Settings),
                    ENGINE_OP(GameManager, ShowScore),
                    ENGINE_OP(GameManager, Play_ButtonClickSound), ENGINE_OP(GameManager, next),
                    ENGINE_OP(GameManager, Restart), ENGINE_OP(GameManager, Home),
                    ENGINE_OP(GameManager, offCanvasother), ENGINE_OP(GameManager, buycarNo),
                    ENGINE_OP(GameManager, unlockedok), ENGINE_OP(GameManager, skiplevelcancel),
                    ENGINE_OP(GameManager, skipno), ENGINE_OP(GameManager, watch)}) {
        r.operation(op);
    }
    r.operation(ENGINE_OP(GameManager, UpdateScore));
    r.operation(ENGINE_OP(GameManager, StarsSelection));
    r.operation(ENGINE_OP(GameManager, SendEmail));
    r.operation(ENGINE_OP(GameManager, RateUs));
    r.operation(ENGINE_OP(GameManager, CommentUs));
    // The count lives in the rating prompt that GameManager holds, but tools ask for it under
    // GameManager.
    r.probe<GameManager>("stars", [](const GameManager& gm) { return gm.ratingPrompt.litStars(); });
    // The story's scenes: the panels' buttons, the pick-up scenes and the fades.
    for (auto op : {ENGINE_OP(GameManager, lvl1), ENGINE_OP(GameManager, cutscenelevel2),
                    ENGINE_OP(GameManager, ok1), ENGINE_OP(GameManager, ok2),
                    ENGINE_OP(GameManager, ok22), ENGINE_OP(GameManager, ok44),
                    ENGINE_OP(GameManager, waitforend1), ENGINE_OP(GameManager, fadelevel1),
                    ENGINE_OP(GameManager, fadeforL3), ENGINE_OP(GameManager, fadeforL4),
                    ENGINE_OP(GameManager, cutsceneFade), ENGINE_OP(GameManager, fadepanel)}) {
        r.operation(op);
    }
    // Both finish types expose the same name; the component type tells them apart.
    r.probe<FinishLine>("rotate", [](const FinishLine& f) { return f.rotate; });
    r.probe<FinishBike>("rotate", [](const FinishBike& f) { return f.rotate; });
    r.operation(ENGINE_OP(Failurecollider, fail));
    r.probe<BoxDetect>("pickedUp", [](const BoxDetect& b) { return b.pickedUp(); });
    // Turns true once, in pasgrmove, and that class never sets it back.
    r.probe<passngrMove>("boarded", [](const passngrMove& p) { return p.boarded(); });
    r.probe<DoorSwing>("angle", [](const DoorSwing& d) { return static_cast<double>(d.angle()); });
    // Boards the passenger without the door trigger. The method's own guards still hold: it does
    // nothing after a first boarding, without a GameManager, or once the run is Won or Failed.
    // During Briefing it boards the passenger but does not call controlon, which needs Running.
    r.operation(ENGINE_OP(passngrMove, pasgrmove));
    r.operation(ENGINE_OP(BoxDetect, screenfadeout));
    r.operation(ENGINE_OP(BoxDetect, screenfadeout2));
    r.operation(ENGINE_OP(Tutorials, tutorialOk));
    r.operation(ENGINE_OP(Tutorials, skipTutorial));
    r.operation(ENGINE_OP(VehicleCamera, CamSwitch));
    r.operation(ENGINE_OP(VehicleCamera, CameraBugFix));
    for (auto op :
         {ENGINE_OP(ControlTypePanel, Settingbtn), ENGINE_OP(ControlTypePanel, UseSimpleButtons),
          ENGINE_OP(ControlTypePanel, UseAccelerometer),
          ENGINE_OP(ControlTypePanel, UseSteeringWheel)}) {
        r.operation(op);
    }
    // Requests and shows are separate entries with no order set between them here, so a tool that
    // wants a request before its show must make the calls in that order.
    for (auto op :
         {ENGINE_OP(MediationManager, ShowTopBanner), ENGINE_OP(MediationManager, HideTopBanner),
          ENGINE_OP(MediationManager, ShowNativeBanner),
          ENGINE_OP(MediationManager, HideNativeBanner),
          ENGINE_OP(MediationManager, ShowInterstitial),
          ENGINE_OP(MediationManager, ShowRewardedVideo),
          ENGINE_OP(MediationManager, RequestBanner), ENGINE_OP(MediationManager, RequestBanner1),
          ENGINE_OP(MediationManager, RequestBanner2),
          ENGINE_OP(MediationManager, RequestNativeBanner),
          ENGINE_OP(MediationManager, RequestNativeBanner1),
          ENGINE_OP(MediationManager, RequestNativeBanner2),
          ENGINE_OP(MediationManager, RequestInterstitial),
          ENGINE_OP(MediationManager, RequestInterstitial1),
          ENGINE_OP(MediationManager, RequestInterstitial2),
          ENGINE_OP(MediationManager, RequestRewarded)}) {
        r.operation(op);
    }
    // A fresh request, empty as every load sends it; nothing takes it from a tool's call.
    r.operation<MediationManager>(
        "CreateAdRequest", [](MediationManager& m) { static_cast<void>(m.CreateAdRequest()); });
    // Tools reach these by the methods' exact spelling, LoadInterstialAd included, so renaming a
    // method also changes the name a tool has to use.
    for (auto op : {ENGINE_OP(FallbackAdsManager, LoadInterstialAd),
                    ENGINE_OP(FallbackAdsManager, LoadRewardedAd),
                    ENGINE_OP(FallbackAdsManager, ShowInterstialAd),
                    ENGINE_OP(FallbackAdsManager, ShowRewardedAd),
                    ENGINE_OP(FallbackAdsManager, ToggleBanner)}) {
        r.operation(op);
    }
}

}  // namespace game
