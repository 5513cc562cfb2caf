/*
 * Stores probes and operations by full name and looks them up again, giving null for an unknown
 * name.
 */
#include "engine/scene/reflection.h"

namespace engine {

void Reflection::globalProbe(std::string name, std::function<ProbeValue()> getter,
                             std::function<void(double)> setter) {
    Probe probe;
    probe.get = [getter = std::move(getter)](Component*) { return getter(); };
    // An empty setter must leave probe.set empty: wrapped in a lambda it would look writable and
    // throw when called.
    if (setter) probe.set = [setter = std::move(setter)](Component*, double v) { setter(v); };
    addProbe(std::move(name), std::move(probe));
}

void Reflection::addProbe(std::string name, Probe probe) {
    // A name registered twice keeps the later probe.
    m_probes[std::move(name)] = std::move(probe);
}

void Reflection::addOperation(std::string name, Operation operation) {
    m_operations[std::move(name)] = std::move(operation);
}

const Reflection::Probe* Reflection::findProbe(std::string_view name) const {
    // std::less<> lets the string_view be compared directly, without building a std::string.
    auto found = m_probes.find(name);
    return found == m_probes.end() ? nullptr : &found->second;
}

const Reflection::Operation* Reflection::findOperation(std::string_view name) const {
    auto found = m_operations.find(name);
    return found == m_operations.end() ? nullptr : &found->second;
}

}  // namespace engine
