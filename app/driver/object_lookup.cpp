#include "app/driver/object_lookup.h"

#include <charconv>
#include <optional>

namespace curbside {
namespace {

// Splits "Name[k]" into the name and k; a spec without a valid index means k = 0.
std::pair<std::string_view, size_t> indexed(std::string_view spec) {
    if (spec.size() >= 3 && spec.back() == ']') {
        const size_t open = spec.rfind('[');
        if (open != std::string_view::npos && open > 0) {
            size_t index = 0;
            const char* begin = spec.data() + open + 1;
            const char* end = spec.data() + spec.size() - 1;
            const auto result = std::from_chars(begin, end, index);
            if (result.ec == std::errc{} && result.ptr == end) return {spec.substr(0, open), index};
        }
    }
    return {spec, 0};
}

engine::GameObject* nthActive(const engine::World& world, size_t index,
                              const std::function<bool(engine::GameObject&)>& matches) {
    engine::GameObject* found = nullptr;
    size_t seen = 0;
    world.forEachObject(
        [&](engine::GameObject& object) {
            if (found || !matches(object)) return;
            if (seen++ == index) found = &object;
        },
        false);
    return found;
}

engine::GameObject* byName(const engine::World& world, std::string_view name) {
    engine::GameObject* found = nullptr;
    world.forEachObject(
        [&](engine::GameObject& object) {
            if (!found && object.name() == name) found = &object;
        },
        true);
    return found;
}

}  // namespace

engine::GameObject* lookupObject(const engine::World& world, std::string_view spec) {
    if (spec.empty()) return nullptr;
    if (spec.front() == '@') {
        // Named captures: clang 14 cannot capture structured bindings.
        const auto [className, index] = indexed(spec.substr(1));
        return nthActive(world, index, [wanted = className](engine::GameObject& object) {
            return object.componentNamed(wanted) != nullptr;
        });
    }
    if (spec.starts_with("tag:")) {
        const auto [tag, index] = indexed(spec.substr(4));
        return nthActive(world, index, [wanted = tag](engine::GameObject& object) {
            return object.tag() == wanted;
        });
    }
    const auto parts = engine::splitPath(spec);
    if (parts.empty()) return nullptr;
    // The exact name first: array entries like "Player[2]" are names, not indexes.
    engine::GameObject* at = byName(world, parts.front());
    for (size_t i = 1; at && i < parts.size(); ++i) {
        at = engine::childBySegment(at->children(), parts[i]);
    }
    return at;
}

}  // namespace curbside
