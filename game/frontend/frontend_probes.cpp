/*
 * Gives the automation driver named access to the garage and the level selection: a probe reads a
 * value through a const reference to the component, and an operation calls one of its methods by
 * name. Registering changes nothing on either screen.
 */
#include "game/frontend/frontend_probes.h"

#include "engine/scene/reflection.h"
#include "game/frontend/cl_manager.h"
#include "game/frontend/gameplay.h"

namespace game {

void registerFrontendProbes(engine::Reflection& r) {
    r.probe<gameplay>("scorecount", [](const gameplay& g) { return g.scorecount; });
    // Builds the names "purchasedcar1" to "purchasedcar6", the indexes `purchasedFlag` knows. Each
    // lambda takes `car` by value, as the loop variable is gone by the time it runs.
    for (int car = 1; car <= 6; ++car) {
        r.probe<gameplay>("purchasedcar" + std::to_string(car),
                          [car](const gameplay& g) { return g.purchased(car); });
    }
    for (auto op :
         {ENGINE_OP(gameplay, inApp), ENGINE_OP(gameplay, storyMode),
          ENGINE_OP(gameplay, bikeselect), ENGINE_OP(gameplay, BUYCAR),
          ENGINE_OP(gameplay, DNTBUYCAR), ENGINE_OP(gameplay, OK), ENGINE_OP(gameplay, watchVideo),
          ENGINE_OP(gameplay, popupok), ENGINE_OP(gameplay, buyflycar),
          ENGINE_OP(gameplay, playlevel), ENGINE_OP(gameplay, OnBoardOk), ENGINE_OP(gameplay, Back),
          ENGINE_OP(gameplay, backTomainMenu), ENGINE_OP(gameplay, PromoGame),
          ENGINE_OP(gameplay, Play_ButtonClickSound), ENGINE_OP(gameplay, ifVideoWatched),
          ENGINE_OP(gameplay, ifVideoNotWatched), ENGINE_OP(gameplay, unlockWithVideo)}) {
        r.operation(op);
    }
    // `nextteam` takes a car index while the operations listed above take no argument. A braced
    // list under `auto` must hold a single type.
    r.operation(ENGINE_OP(gameplay, nextteam));

    r.probe<CLManager>("level", [](const CLManager& m) { return m.level; });
    r.operation(ENGINE_OP(CLManager, setLevel));
    for (auto op : {ENGINE_OP(CLManager, watchVideo), ENGINE_OP(CLManager, Back),
                    ENGINE_OP(CLManager, OnBoardOk)}) {
        r.operation(op);
    }
}

}  // namespace game
