/*
 * Registers accessors that read live component fields through captureless lambdas, so tools see
 * current values and not copies taken at registration.
 */
#include "game/guidance/guidance_probes.h"

#include "engine/scene/reflection.h"
#include "game/guidance/directional_arrow.h"
#include "game/guidance/look_at_checks.h"
#include "game/guidance/pointer.h"

namespace game {

void registerGuidanceProbes(engine::Reflection& r) {
    // Tools write numbers, so any nonzero value, such as 0.5, sets the flag and 0 clears it.
    r.writableProbe<Directional_Arrow>(
        "pickupon", [](const Directional_Arrow& a) { return a.pickupon; },
        [](Directional_Arrow& a, double value) { a.pickupon = value != 0.0; });
    r.probe<lookAtChecks>("s", [](const lookAtChecks& l) { return l.s; });
    r.probe<Pointer>("isUp", [](const Pointer& p) { return p.isUp; });
    r.operation(ENGINE_OP(lookAtChecks, target));
    r.operation(ENGINE_OP(Pointer, ResetPosition));
}

}  // namespace game
