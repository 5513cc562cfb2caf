/*
 * Demangles a type's name once, strips its namespaces and keeps the result in a static map, whose
 * elements stay put when it grows, so returned references remain valid.
 */
#include "engine/scene/type_name.h"

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include <cxxabi.h>

namespace engine {

const std::string& shortTypeName(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> cache;
    auto found = cache.find(type);
    if (found != cache.end()) return found->second;

    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled{
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free};
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments may hold "::" too; only strip the namespace before the class name.
    const size_t templateStart = name.find('<');
    // The search runs back from the first '<', so game::Pool<game::Car> becomes Pool<game::Car>.
    const size_t lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos) name.erase(0, lastScope + 2);
    return cache.emplace(type, std::move(name)).first->second;
}

}  // namespace engine
