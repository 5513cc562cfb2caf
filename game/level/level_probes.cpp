#include "game/level/level_probes.h"

#include "engine/scene/reflection.h"
#include "game/ads/fallback_ads_manager.h"
#include "game/ads/mediation_manager.h"
#include "game/ads/new_watch_video.h"
#include "game/frontend/gameplay.h"
#include "game/level/game_manager.h"
#include "game/level/tutorials.h"

namespace game {

void registerLevelProbes() {
    auto& r = engine::Reflection::instance();
    r.writableProbe<GameManager>(
        "timeleft", [](const GameManager& gm) { return static_cast<double>(gm.timeleft); },
        [](GameManager& gm, double value) { gm.timeleft = static_cast<float>(value); });
    r.probe<GameManager>("decreasetime", [](const GameManager& gm) { return gm.decreasetime; });
    r.probe<GameManager>("failer", [](const GameManager& gm) { return gm.failer; });
    r.probe<GameManager>("levelup", [](const GameManager& gm) { return gm.levelup; });
    r.probe<GameManager>("TotalScore", [](const GameManager& gm) { return gm.TotalScore; });
    r.probe<GameManager>("Mode", [](const GameManager& gm) { return gm.Mode; });
    r.probe<GameManager>("storylevel", [](const GameManager& gm) { return gm.storylevel; });
    r.probe<GameManager>("level", [](const GameManager& gm) { return gm.level; });
    r.probe<GameManager>("LevelID", [](const GameManager& gm) { return gm.LevelID; });
    r.probe<GameManager>("answer", [](const GameManager& gm) { return gm.answer; });
    r.probe<Tutorials>("progress", [](const Tutorials& t) { return t.progress; });
    r.globalProbe("GameManager.failedcount",
                  [] { return engine::ProbeValue{GameManager::failedCount()}; });
    r.globalProbe(
        "gameplay.count", [] { return engine::ProbeValue{gameplay::count}; },
        [](double value) { gameplay::count = static_cast<int>(value); });
    r.globalProbe(
        "NewWatchVideo.freeconbool", [] { return engine::ProbeValue{NewWatchVideo::freeconbool}; },
        [](double value) { NewWatchVideo::freeconbool = value != 0.0; });

    for (auto [name, op] : {std::pair{"levelcomplete", &GameManager::levelcomplete},
                            {"success", &GameManager::success},
                            {"showfailure", &GameManager::showfailure},
                            {"PlayerOn", &GameManager::PlayerOn},
                            {"controlon", &GameManager::controlon},
                            {"controloff", &GameManager::controloff},
                            {"controloffsuccess", &GameManager::controloffsuccess},
                            {"successsound", &GameManager::successsound},
                            {"Exit", &GameManager::Exit}}) {
        r.operation<GameManager>(name, op);
    }
    r.operation<GameManager>("UpdateScore", &GameManager::UpdateScore);
    r.operation<Tutorials>("tutorialOk", &Tutorials::tutorialOk);
    r.operation<Tutorials>("skipTutorial", &Tutorials::skipTutorial);
    for (auto [name, op] : {std::pair{"ShowTopBanner", &MediationManager::ShowTopBanner},
                            {"HideTopBanner", &MediationManager::HideTopBanner},
                            {"ShowNativeBanner", &MediationManager::ShowNativeBanner},
                            {"HideNativeBanner", &MediationManager::HideNativeBanner},
                            {"ShowInterstitial", &MediationManager::ShowInterstitial},
                            {"ShowRewardedVideo", &MediationManager::ShowRewardedVideo}}) {
        r.operation<MediationManager>(name, op);
    }
    for (auto [name, op] : {std::pair{"ShowInterstialAd", &FallbackAdsManager::ShowInterstialAd},
                            {"ShowRewardedAd", &FallbackAdsManager::ShowRewardedAd},
                            {"ToggleBanner", &FallbackAdsManager::ToggleBanner}}) {
        r.operation<FallbackAdsManager>(name, op);
    }
}

}  // namespace game
