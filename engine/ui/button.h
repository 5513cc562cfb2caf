#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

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

    /// Connects a press to `target.op()`. The target must outlive the button (same scene).
    template <class T>
    void bind(T& target, void (T::*op)(), std::string_view name) {
        T* self = &target;
        add({target.typeName(), std::string(name), std::nullopt, [self, op] { (self->*op)(); }});
    }
    /// Connects a press to `target.op(argument)`.
    template <class T>
    void bind(T& target, void (T::*op)(int), std::string_view name, int argument) {
        T* self = &target;
        add({target.typeName(), std::string(name), argument,
             [self, op, argument] { (self->*op)(argument); }});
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
    /// Whether a press has been seen this frame (for the pressed look); cleared each frame.
    bool pressedThisFrame() const { return m_pressedFrame; }
    void clearPressed() { m_pressedFrame = false; }

  private:
    void add(ButtonBinding binding) { m_bindings.push_back(std::move(binding)); }

    std::vector<ButtonBinding> m_bindings;
    bool m_pressedFrame = false;
};

}  // namespace engine
