#include "app/driver/object_lookup.h"

#include <charconv>
#include <functional>
#include <optional>
#include <vector>

#include "app/driver/component_kinds.h"

namespace curbside {
namespace {

using Segments = std::vector<std::string_view>;

// Splits "Name[k]" into the name and k; a segment without a valid index means k = 0.
std::pair<std::string_view, size_t> indexed(std::string_view locator) {
    if (locator.size() >= 3 && locator.back() == ']') {
        const size_t open = locator.rfind('[');
        if (open != std::string_view::npos && open > 0) {
            size_t index = 0;
            const char* begin = locator.data() + open + 1;
            const char* end = locator.data() + locator.size() - 1;
            const auto result = std::from_chars(begin, end, index);
            if (result.ec == std::errc{} && result.ptr == end)
                return {locator.substr(0, open), index};
        }
    }
    return {locator, 0};
}

std::optional<size_t> childIndex(std::string_view segment) {
    if (segment.size() < 2 || segment.front() != '#') return std::nullopt;
    size_t index = 0;
    const char* end = segment.data() + segment.size();
    const auto result = std::from_chars(segment.data() + 1, end, index);
    if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    return index;
}

// Follows `rest` down from `at`. Siblings may share a name, so every child of that name is
// tried in order until the remaining path resolves.
engine::GameObject* descend(engine::GameObject& at, const Segments& rest, size_t next) {
    if (next == rest.size()) return &at;
    if (const auto index = childIndex(rest[next])) {
        if (*index >= at.childCount()) return nullptr;
        return descend(*at.child(*index), rest, next + 1);
    }
    for (const auto& child : at.children()) {
        if (child->name() != rest[next]) continue;
        if (engine::GameObject* found = descend(*child, rest, next + 1)) return found;
    }
    return nullptr;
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

// "@Class[k]" or "tag:NAME[k]" as the first segment: exactly one object, or none.
std::optional<engine::GameObject*> selector(const engine::World& world, std::string_view first) {
    if (first.starts_with('@')) {
        const auto [kind, index] = indexed(first.substr(1));
        // Named captures: clang 14 cannot capture structured bindings.
        return nthActive(world, index, [wanted = kind](engine::GameObject& object) {
            return componentOfKind(object, wanted) != nullptr;
        });
    }
    if (first.starts_with("tag:")) {
        const auto [tag, index] = indexed(first.substr(4));
        return nthActive(world, index, [wanted = tag](engine::GameObject& object) {
            return object.tag() == wanted;
        });
    }
    return std::nullopt;
}

}  // namespace

engine::GameObject* lookupObject(const engine::World& world, std::string_view locator) {
    const Segments segments = engine::splitPath(locator);
    if (segments.empty()) return nullptr;
    if (const auto start = selector(world, segments.front())) {
        return *start ? descend(**start, segments, 1) : nullptr;
    }
    // A plain first segment is an exact name, so array entries like "Player[2]" are names.
    engine::GameObject* found = nullptr;
    world.forEachObject(
        [&](engine::GameObject& object) {
            if (!found && object.name() == segments.front()) found = descend(object, segments, 1);
        },
        true);
    return found;
}

}  // namespace curbside
