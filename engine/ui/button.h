#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/named_operation.h"
#include "engine/scene/ref.h"

namespace engine {

/// One connection from a button to an operation: a typed call, plus the operation's name and
/// integer argument so that tools can press "the button that calls `next`" and logs can say what
/// was pressed.
struct ButtonBinding {
    std::string className;  ///< "GameManager"; "GameObject" for SetActive bindings
    std::string operation;  ///< "startok"
    std::optional<int> argument;
    std::function<void()> call;

    /// "startok", or "Class.startok"; with an argument, it must match as well.
    bool matches(std::string_view handler, std::optional<int> arg) const;
};

/// A pressable control. The press itself is decided by UiSystem's press rule.
class Button : public Component {
  public:
    bool interactable = true;

    /// Connects a press to `target.op()`, named as ENGINE_OP names it. The button holds the
    /// target by Ref: a press after the target is gone does nothing (and logs). The target must
    /// live in the button's scene or in the persistent one.
    template <class T>
    void bind(T& target, NamedOperation<T> op) {
        checkSameScene(target.gameObject());
        Ref<T> ref(target);
        add({target.typeName(), std::string(op.name), std::nullopt, [ref, op] {
                 if (T* live = ref.get()) {
                     (live->*op.member)();
                 } else {
                     targetGone(op.name);
                 }
             }});
    }
    /// Connects a press to `target.op(argument)`.
    template <class T>
    void bind(T& target, NamedOperation<T, int> op, int argument) {
        checkSameScene(target.gameObject());
        Ref<T> ref(target);
        add({target.typeName(), std::string(op.name), argument, [ref, op, argument] {
                 if (T* live = ref.get()) {
                     (live->*op.member)(argument);
                 } else {
                     targetGone(op.name);
                 }
             }});
    }
    /// Connects a press to showing or hiding an object.
    void bindSetActive(GameObject& object, bool active);
    /// Connects a press to a call of a service outside any scene (the ad overlay's close),
    /// listed under `className.operation`.
    void bindCall(std::string className, std::string operation, std::function<void()> call) {
        add({std::move(className), std::move(operation), std::nullopt, std::move(call)});
    }

    const std::vector<ButtonBinding>& bindings() const { return m_bindings; }
    /// Runs every binding in order, as a reaching press does.
    void click();

  private:
    void add(ButtonBinding binding) { m_bindings.push_back(std::move(binding)); }
    /// Debug builds stop a binding to an object of another scene: it would go when its scene
    /// does, leaving a button that does nothing.
    void checkSameScene(const GameObject& target) const;
    static void targetGone(std::string_view operation);

    std::vector<ButtonBinding> m_bindings;
};

}  // namespace engine
