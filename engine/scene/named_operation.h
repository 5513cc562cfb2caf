#pragma once

#include <string_view>

namespace engine {

/// A component's operation together with the name tools and logs know it by. Make one with
/// ENGINE_OP(Class, op), which spells the operation once, so the name cannot drift from the
/// member it stands for.
template <class T, class... Args>
struct NamedOperation {
    void (T::*member)(Args...);
    std::string_view name;
};

template <class T>
constexpr NamedOperation<T> namedOperation(void (T::*member)(), std::string_view name) {
    return {member, name};
}
template <class T>
constexpr NamedOperation<T, int> namedOperation(void (T::*member)(int), std::string_view name) {
    return {member, name};
}

}  // namespace engine

/// `ENGINE_OP(GameManager, startok)`: the operation `&GameManager::startok` named "startok".
#define ENGINE_OP(Class, op) ::engine::namedOperation<Class>(&Class::op, #op)
