#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/scene/component.h"
#include "engine/scene/named_operation.h"
#include "engine/scene/type_name.h"

namespace engine {

/// A named piece of state as tools read it: absent, a flag, a whole number, a real or a text.
using ProbeValue = std::variant<std::monostate, bool, int, double, std::string>;

/// What the game exposes to tools by name: probes ("GameManager.timeleft") and operations that a
/// scene event rather than a button calls ("GameManager.levelcomplete"). Each world's Automation
/// system holds one, filled when the game registers its scenes, so that probes and operations
/// live as long as the world's commands do; read by the automation driver.
class Reflection {
  public:
    struct Probe {
        std::string className;  ///< empty for process-wide values
        std::function<ProbeValue(Component*)> get;
        std::function<void(Component*, double)> set;  ///< empty unless writable
    };
    struct Operation {
        std::string className;
        bool takesArgument = false;
        std::function<void(Component&, int)> call;
    };

    /// Registers "Class.name" for the component class T.
    template <class T, class Getter>
    void probe(std::string_view name, Getter getter) {
        addProbe(qualified<T>(name),
                 {className<T>(),
                  [getter](Component* c) { return ProbeValue{getter(static_cast<const T&>(*c))}; },
                  {}});
    }
    /// Registers a probe that tools may also write.
    template <class T, class Getter, class Setter>
    void writableProbe(std::string_view name, Getter getter, Setter setter) {
        addProbe(qualified<T>(name),
                 {className<T>(),
                  [getter](Component* c) { return ProbeValue{getter(static_cast<const T&>(*c))}; },
                  [setter](Component* c, double v) { setter(static_cast<T&>(*c), v); }});
    }
    /// Registers a process-wide value under its full name ("GameManager.failedcount").
    void globalProbe(std::string name, std::function<ProbeValue()> getter,
                     std::function<void(double)> setter = {});

    /// Registers an operation for `invoke`, named as ENGINE_OP names it.
    template <class T>
    void operation(NamedOperation<T> op) {
        addOperation(qualified<T>(op.name),
                     {className<T>(), false,
                      [member = op.member](Component& c, int) { (static_cast<T&>(c).*member)(); }});
    }
    template <class T>
    void operation(NamedOperation<T, int> op) {
        addOperation(qualified<T>(op.name),
                     {className<T>(), true, [member = op.member](Component& c, int arg) {
                          (static_cast<T&>(c).*member)(arg);
                      }});
    }

    /// Registers an operation whose call is more than its member alone: one whose result tools
    /// have no use for, or one whose other arguments the game always gives the same.
    template <class T>
    void operation(std::string_view name, std::function<void(T&)> call) {
        addOperation(qualified<T>(name),
                     {className<T>(), false,
                      [call = std::move(call)](Component& c, int) { call(static_cast<T&>(c)); }});
    }
    /// As above, for an operation that takes one integer.
    template <class T>
    void operationTakingInt(std::string_view name, std::function<void(T&, int)> call) {
        addOperation(qualified<T>(name),
                     {className<T>(), true, [call = std::move(call)](Component& c, int arg) {
                          call(static_cast<T&>(c), arg);
                      }});
    }

    const Probe* findProbe(std::string_view name) const;
    const Operation* findOperation(std::string_view name) const;

  private:
    template <class T>
    static std::string className() {
        return shortTypeName(typeid(T));
    }
    template <class T>
    static std::string qualified(std::string_view name) {
        return className<T>() + "." + std::string(name);
    }
    void addProbe(std::string name, Probe probe);
    void addOperation(std::string name, Operation operation);

    std::map<std::string, Probe, std::less<>> m_probes;
    std::map<std::string, Operation, std::less<>> m_operations;
};

}  // namespace engine
