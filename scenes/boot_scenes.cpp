/*
 * Assembles the three scenes shown around the main game: splash, pass-through and loading. Each
 * builder adds the ad managers, then a backdrop canvas with the logo, and last an object whose
 * component drives the scene. The builders only lay out and wire objects; the timing and scene
 * changes are left to those components.
 */
#include "scenes/boot_scenes.h"

#include "engine/scene/game_object.h"
#include "game/frontend/empty_scene.h"
#include "game/frontend/loadingscene.h"
#include "game/frontend/paneloff.h"
#include "game/frontend/video_logo_c.h"
#include "scenes/ad_managers.h"
#include "scenes/content/store_texts.h"
#include "scenes/game_logo.h"
#include "scenes/ui_kit.h"

namespace scenes {

void buildSplashScene(engine::Scene& scene) {
    buildAdManagers(scene);
    auto& layer = backdropCanvas(scene, "SplashCanvas", 0);
    buildGameLogo(layer, {0, -30}, 1.2f);
    ui::label(layer, "Tagline", "Every fare is a race against the clock", {0, 200}, {900, 44}, 28)
        .color = {0.8f, 0.84f, 0.9f, 1.0f};
    scene.createObject("VideoLogoC").addComponent<game::VideoLogoC>();
}

void buildEmptyScene(engine::Scene& scene) {
    buildAdManagers(scene);
    auto& layer = backdropCanvas(scene, "EmptyCanvas", 0);
    buildGameLogo(layer, {0, -30}, 0.8f);
    scene.createObject("EmptyScene").addComponent<game::EmptyScene>();
}

void buildLoadingScene(engine::Scene& scene) {
    using namespace ui;
    buildAdManagers(scene);
    auto& panelLayer = backdropCanvas(scene, "LoadingPanel", 0);
    buildGameLogo(panelLayer, {0, -90}, 0.9f);
    auto& track = panel(panelLayer, "LoadingTrack", {0, 150}, {640, 34}, {0.16f, 0.19f, 0.27f, 1});
    // The filler is 12 units smaller than the track in each direction, which leaves a rim of the
    // track visible around a full bar.
    auto& filler = panel(track, "loadingBarFiller", {0, 0}, {628, 22}, colors::kAccent);
    // The dereference relies on panel() having put an Image on the object.
    auto& bar = *filler.getComponent<engine::Image>();
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    // The bar starts empty, so no full bar shows before loading makes progress.
    bar.setFillAmount(0.0f);
    label(panelLayer, "Caption", "Heading into the city…", {0, 200}, {640, 40}, 26);

    // A driving tip that gives way to the bare bar after a few seconds.
    auto& tip = panel(panelLayer, "Tip", {0, 285}, {760, 60}, colors::kCard);
    label(tip, "Text", "Tip: traffic wears your cab down — and an empty tank ends the fare.",
          {0, 0}, {740, 50}, 22);
    tip.addComponent<game::paneloff>();

    auto& promo = button(panelLayer, "PromoGame_button", "More games", {-480, 285}, {200, 60},
                         colors::kNeutral);
    // The loader comes after the panel and the filler because it keeps plain pointers to both;
    // they must stay alive as long as it uses them.
    auto& loader = scene.createObject("loadingscene").addComponent<game::loadingscene>();
    loader.loadobj = &panelLayer;
    loader.loadingBarFiller = &filler;
    loader.levelName = "MainScene";
    loader.promoPackageId = content::kPromoPackage;
    promo.bind(loader, ENGINE_OP(game::loadingscene, PromoGame));
}

}  // namespace scenes
