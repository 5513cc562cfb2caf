/*
 * Registers the front end's buttons as operations and a few of its values as probes, so that a
 * driver can press and inspect these screens by name. The probes read the component when asked,
 * except that one of them can be written as well.
 */
#include "game/frontend/frontend_reflection.h"

#include "engine/scene/reflection.h"
#include "game/frontend/empty_scene.h"
#include "game/frontend/loadin_bar_main_menu.h"
#include "game/frontend/loadingscene.h"
#include "game/frontend/mainmenu.h"
#include "game/frontend/paneloff.h"
#include "game/frontend/privacy_policy.h"
#include "game/frontend/video_logo_c.h"

namespace game {

void registerFrontendReflection(engine::Reflection& r) {
    for (auto op :
         {ENGINE_OP(mainmenu, PlayLevel), ENGINE_OP(mainmenu, Play_ButtonClickSound),
          ENGINE_OP(mainmenu, resetpopup), ENGINE_OP(mainmenu, noreset), ENGINE_OP(mainmenu, Reset),
          ENGINE_OP(mainmenu, ExitScreen), ENGINE_OP(mainmenu, noexit), ENGINE_OP(mainmenu, Exit),
          ENGINE_OP(mainmenu, enableplaybtn), ENGINE_OP(mainmenu, musicPrefabon),
          ENGINE_OP(mainmenu, musicPrefaboff), ENGINE_OP(mainmenu, OnBoardOk),
          ENGINE_OP(mainmenu, Rateus), ENGINE_OP(mainmenu, SendEmail),
          ENGINE_OP(mainmenu, PromoGame)}) {
        r.operation(op);
    }
    r.operation(ENGINE_OP(mainmenu, StarsSelection));
    r.operation(ENGINE_OP(PrivacyPolicy, AcceptPolicy));
    r.operation(ENGINE_OP(PrivacyPolicy, Exit));
    r.operation(ENGINE_OP(loadinBarMainMenu, PromoGame));
    r.operation(ENGINE_OP(loadingscene, PromoGame));

    // Both of the menu's probes go through its `ratingPrompt` at the time of the read, so they
    // follow the prompt's present state instead of a copy taken at registration.
    r.probe<mainmenu>("stars", [](const mainmenu& m) { return m.ratingPrompt.litStars(); });
    r.probe<mainmenu>("mail", [](const mainmenu& m) { return m.ratingPrompt.feedbackLink(); });
    r.probe<loadinBarMainMenu>("loadprogess",
                               [](const loadinBarMainMenu& l) { return l.loadprogess; });
    r.probe<loadingscene>("levelName", [](const loadingscene& l) { return l.levelName; });
    // The probe carries a double but the setter narrows it to float. Writing 0.1 reads back as
    // about 0.100000001, so compare with a tolerance.
    r.writableProbe<VideoLogoC>(
        "startGameAfterSec",
        [](const VideoLogoC& v) { return static_cast<double>(v.startGameAfterSec); },
        [](VideoLogoC& v, double value) { v.startGameAfterSec = static_cast<float>(value); });
}

}  // namespace game
