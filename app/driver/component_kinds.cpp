/*
 * Finds a component on an object from a kind given as text. A fixed table maps the engine's kind
 * names to typed lookups, and a name outside the table is searched for as a class name on the
 * object itself.
 */
#include "app/driver/component_kinds.h"

#include <map>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace curbside {
namespace {

using Finder = engine::Component* (*)(engine::GameObject&);

// Gives each typed lookup the same signature, so that one table can hold them all as plain
// function pointers.
template <class T>
engine::Component* find(engine::GameObject& object) {
    return object.getComponent<T>();
}

const std::map<std::string, Finder, std::less<>>& engineKinds() {
    // Built once, at the first call. The transparent std::less<> lets a string_view be looked up
    // without making a string.
    static const std::map<std::string, Finder, std::less<>> kinds{
        {"Canvas", &find<engine::Canvas>},
        {"Image", &find<engine::Image>},
        {"Text", &find<engine::Text>},
        {"Button", &find<engine::Button>},
        {"AudioSource", &find<engine::AudioSource>},
        {"Camera", &find<engine::Camera>},
        {"Animator", &find<engine::Animator>},
        {"Collider", &find<engine::Collider>},
        {"Rigidbody", &find<engine::Rigidbody>},
    };
    return kinds;
}

}  // namespace

engine::Component* componentOfKind(engine::GameObject& object, std::string_view kind) {
    const auto& kinds = engineKinds();
    const auto found = kinds.find(kind);
    return found != kinds.end() ? found->second(object) : object.componentNamed(kind);
}

bool isEngineKind(std::string_view kind) {
    return engineKinds().contains(kind);
}

}  // namespace curbside
