// Commands that look at and act on scene objects.
#include <algorithm>
#include <map>

#include "app/driver/component_kinds.h"
#include "app/driver/driver.h"
#include "app/driver/object_lookup.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace curbside {
namespace {

// Runs `query` on the object's T, or fails naming `kind`, which serves only the message. T has to
// be written out at each call, since it cannot be deduced from a lambda. The query has run by the
// time this returns, so callers may capture their locals by reference.
template <class T>
Reply withComponent(engine::GameObject& object, const char* kind,
                    const std::function<Reply(T&)>& query) {
    T* component = object.getComponent<T>();
    if (!component) return Reply::failure(object.name() + " has no " + kind);
    return query(*component);
}

}  // namespace

// Tells a missing engine kind from a missing class name: `enabled Door Image` may fail with "has
// no Image", while a name that is not an engine kind gives "has no component" and that name.
Reply Driver::enabledOf(engine::GameObject& object, const std::string& kind) {
    if (engine::Component* component = componentOfKind(object, kind)) {
        return Reply::of(component->enabled());
    }
    if (isEngineKind(kind)) return Reply::failure(object.name() + " has no " + kind);
    return Reply::failure(object.name() + " has no component " + kind);
}

// Called once from the constructor. Commands about one object go through objectCommand; those
// about the whole world, or that treat their arguments in another way, call add directly.
void Driver::addObjectCommands() {
    using engine::GameObject;
    // Registers a command whose first argument names an object. The object is looked up anew from
    // args[0] each time the command runs, so no pointer to it is kept between commands. The query
    // gets the whole argument list, which makes args[1] the first extra argument. `extraArgs`
    // raises the minimum and the maximum alike, so such a command has no optional arguments.
    auto objectCommand = [this](std::string name, std::string usage,
                                std::function<Reply(GameObject&, const Args&)> query,
                                size_t extraArgs = 0) {
        add(std::move(name), 1 + extraArgs, 1 + extraArgs, std::move(usage),
            [this, query = std::move(query)](const Args& args) {
                return onObject(args[0], [&](GameObject& object) { return query(object, args); });
            });
    };

    // Looks the object up itself rather than through objectCommand, because here a missing object
    // is an answer, false, and not an error.
    add("exists", 1, 1, "exists OBJ", [this](const Args& args) {
        return Reply::of(lookupObject(m_engine.world(), args[0]) != nullptr);
    });
    objectCommand("active", "active OBJ",
                  [](GameObject& o, const Args&) { return Reply::of(o.activeInHierarchy()); });
    objectCommand("activeself", "activeself OBJ",
                  [](GameObject& o, const Args&) { return Reply::of(o.activeSelf()); });
    objectCommand("tag", "tag OBJ", [](GameObject& o, const Args&) { return Reply::of(o.tag()); });
    objectCommand("pos", "pos OBJ", [](GameObject& o, const Args&) {
        return Reply::of(vec3Json(o.transform().position()));
    });
    objectCommand("forward", "forward OBJ", [](GameObject& o, const Args&) {
        return Reply::of(vec3Json(o.transform().forward()));
    });
    objectCommand("children", "children OBJ", [](GameObject& o, const Args&) {
        Json names = Json::array();
        for (const auto& child : o.children()) names.push_back(child->name());
        return Reply::of(names);
    });
    objectCommand("count", "count OBJ",
                  [](GameObject& o, const Args&) { return Reply::of(o.childCount()); });
    // A tag that nothing carries gives an empty array, not an error, so `expect find TAG == []`
    // can test for absence.
    add("find", 1, 1, "find TAG", [this](const Args& args) {
        Json names = Json::array();
        for (GameObject* object : m_engine.world().findAllWithTag(args[0])) {
            names.push_back(object->name());
        }
        return Reply::of(names);
    });
    objectCommand("text", "text OBJ", [](GameObject& o, const Args&) {
        return withComponent<engine::Text>(o, "Text",
                                           [](engine::Text& t) { return Reply::of(t.text); });
    });
    objectCommand("fill", "fill OBJ", [](GameObject& o, const Args&) {
        return withComponent<engine::Image>(
            o, "Image", [](engine::Image& i) { return Reply::of(tidy(i.fillAmount())); });
    });
    objectCommand("color", "color OBJ", [](GameObject& o, const Args&) {
        return withComponent<engine::Image>(o, "Image", [](engine::Image& i) {
            return Reply::of(
                Json::array({tidy(i.color.r), tidy(i.color.g), tidy(i.color.b), tidy(i.color.a)}));
        });
    });
    // An Image with an empty sprite name replies null, while an object with no Image at all is an
    // error.
    objectCommand("sprite", "sprite OBJ", [](GameObject& o, const Args&) {
        return withComponent<engine::Image>(o, "Image", [](engine::Image& i) {
            return Reply::of(i.sprite.empty() ? Json(nullptr) : Json(i.sprite));
        });
    });
    // Where a player would touch an element: its rectangle on screen, in the same points as the
    // window's size (a browser's CSS pixels), so that a tester outside can press it for real.
    objectCommand("rect", "rect OBJ", [this](GameObject& o, const Args&) {
        return withComponent<engine::RectTransform>(
            o, "RectTransform", [&](engine::RectTransform& r) {
                // An inactive element is not laid out, and one just shown is laid out afresh here,
                // as before a hit test.
                if (!o.activeInHierarchy()) return Reply::failure(o.name() + " is not active");
                m_engine.ui().layout();
                const engine::Rect& at = r.screenRect();
                return Reply::of(
                    Json::array({tidy(at.x), tidy(at.y), tidy(at.width), tidy(at.height)}));
            });
    });
    add("screensize", 0, 0, "screensize", [this](const Args&) {
        const glm::ivec2 size = m_engine.ui().screenSize();
        return Reply::of(Json::array({size.x, size.y}));
    });
    // The 1 at the end asks for one argument besides the object, the KIND read as args[1].
    objectCommand(
        "enabled", "enabled OBJ KIND",
        [this](GameObject& o, const Args& args) { return enabledOf(o, args[1]); }, 1);
    // Reports only the component's own flag; `clickable` is the one that asks the interface
    // whether a press would work. The Button is looked at first, so an object with both a Button
    // and a CanvasGroup answers for its Button.
    objectCommand("interactable", "interactable OBJ", [](GameObject& o, const Args&) {
        if (auto* button = o.getComponent<engine::Button>()) return Reply::of(button->interactable);
        if (auto* group = o.getComponent<engine::CanvasGroup>()) {
            return Reply::of(group->interactable);
        }
        return Reply::failure(o.name() + " has no Button or CanvasGroup");
    });
    // Only says whether there is a reason against a click. `click` gives that reason in its error.
    objectCommand("clickable", "clickable OBJ", [this](GameObject& o, const Args&) {
        return withComponent<engine::Button>(o, "Button", [this](engine::Button& b) {
            return Reply::of(!m_engine.ui().whyNotClickable(b).has_value());
        });
    });
    objectCommand(
        "anim", "anim OBJ PARAM",
        [](GameObject& o, const Args& args) {
            // Booleans are tried first so that they reply true or false rather than a number. A
            // parameter with no value replies null, not an error, so a misspelled name shows up as
            // null.
            return withComponent<engine::Animator>(o, "Animator", [&](engine::Animator& a) {
                if (a.hasBool(args[1])) return Reply::of(a.getBool(args[1]));
                const auto value = a.parameter(args[1]);
                return Reply::of(value ? Json(tidy(*value)) : Json(nullptr));
            });
        },
        1);
    // Replies one object with four fields, so a check has to compare them together. A source
    // without a clip still answers, with null as its clip.
    objectCommand("audio", "audio OBJ", [](GameObject& o, const Args&) {
        return withComponent<engine::AudioSource>(o, "AudioSource", [](engine::AudioSource& s) {
            return Reply::of(Json{{"enabled", s.enabled()},
                                  {"playing", s.isPlaying()},
                                  {"clip", s.clip ? Json(s.clip->name) : Json(nullptr)},
                                  {"volume", tidy(s.volume())}});
        });
    });
    add("sounds", 0, 0, "sounds", [this](const Args&) {
        Json shots = Json::array();
        for (const auto& shot : m_engine.audio().takeOneShots()) {
            shots.push_back(
                {{"clip", shot.clip}, {"volume", tidy(shot.volume)}, {"source", shot.source}});
        }
        return Reply::of(shots);
    });
    add("timescale", 0, 0, "timescale",
        [this](const Args&) { return Reply::of(tidy(m_engine.world().time().timeScale())); });
    add("audiopaused", 0, 0, "audiopaused",
        [this](const Args&) { return Reply::of(m_engine.audio().paused()); });

    // The interface decides whether the click is allowed: click() gives a reason when it refuses,
    // and nothing when the click went through.
    objectCommand("click", "click OBJ", [this](GameObject& o, const Args&) {
        return withComponent<engine::Button>(o, "Button", [this](engine::Button& b) {
            if (auto reason = m_engine.ui().click(b))
                return Reply::failure("not clickable: " + *reason);
            return Reply::success();
        });
    });
    add("press", 1, 2, "press HANDLER [ARG]", [this](const Args& args) { return press(args); });
    add("setfill", 2, 2, "setfill OBJ V", [this](const Args& args) {
        // The number is read before the object is looked up, so with both wrong the reply is about
        // the number. Values outside 0 to 1 are accepted and clamped: 1.7 fills to 1 and -3 to 0.
        const auto value = parseNumber(args[1]);
        if (!value) return Reply::failure("setfill takes a number, got " + args[1]);
        // Clamped here already: the fill is a float, and a double past its range cannot be one.
        const float fill = static_cast<float>(std::clamp(*value, 0.0, 1.0));
        return onObject(args[0], [&](GameObject& o) {
            return withComponent<engine::Image>(o, "Image", [&](engine::Image& i) {
                i.setFillAmount(fill);
                return Reply::success();
            });
        });
    });
    add("back", 0, 0, "back", [this](const Args&) {
        // The reply comes before a frame has run, so a script needs something like `frames 1`
        // before it checks what the key did.
        m_engine.input().tap(engine::Key::Escape);
        return Reply::success();
    });
    // The keys that move the interface's focus, tapped for the next frame as `back` is.
    add("navkey", 1, 1, "navkey up|down|left|right|tab|backtab|enter", [this](const Args& args) {
        // The names are also listed in the usage text above and in the failure message below; a
        // new key has to be added in all three places.
        static const std::map<std::string, engine::Key, std::less<>> kKeys{
            {"up", engine::Key::Up},        {"down", engine::Key::Down},
            {"left", engine::Key::Left},    {"right", engine::Key::Right},
            {"tab", engine::Key::Next},     {"backtab", engine::Key::Previous},
            {"enter", engine::Key::Confirm}};
        const auto key = kKeys.find(args[0]);
        if (key == kKeys.end()) {
            return Reply::failure("navkey takes up, down, left, right, tab, backtab or enter");
        }
        m_engine.input().tap(key->second);
        return Reply::success();
    });
    // Replies the name of the button's object, or null when no button has the focus.
    add("focus", 0, 0, "focus", [this](const Args&) {
        const engine::Button* focused = m_engine.ui().focusedButton();
        return Reply::of(focused ? Json(focused->gameObject().name()) : Json(nullptr));
    });
}

// Presses a button by what it calls instead of by its name. It gathers the buttons with a binding
// that matches the handler and argument, then clicks the first one that can be clicked. When none
// can, the failure lists each candidate with its reason, so a wrong handler name reads differently
// from a blocked button.
Reply Driver::press(const Args& args) {
    // Left empty when no argument was typed, which is not the same as 0: `press HANDLER` and
    // `press HANDLER 0` ask matches() different questions.
    std::optional<int> argument;
    if (args.size() == 2) {
        const auto value = parseInteger(args[1]);
        // Checked before the cast, because a number such as 3000000000 does not fit an int and
        // would come out as another value.
        if (!value || *value < INT32_MIN || *value > INT32_MAX) {
            return Reply::failure("press takes a whole-number argument, got " + args[1]);
        }
        argument = static_cast<int>(*value);
    }
    // Buttons are gathered first and clicked after the walk, so no handler runs while the world's
    // objects are still being visited.
    std::vector<engine::Button*> candidates;
    m_engine.world().forEachObject(
        [&](engine::GameObject& object) {
            for (auto* button : object.getComponents<engine::Button>()) {
                for (const auto& binding : button->bindings()) {
                    if (binding.matches(args[0], argument)) {
                        candidates.push_back(button);
                        // One matching binding is enough. Without the break, a button with two
                        // matching bindings would be listed twice, and its reason would appear
                        // twice in the failure.
                        break;
                    }
                }
            }
        },
        true);
    // Used in the messages only: the name alone, or the name and number as typed in the command,
    // such as "HANDLER 2".
    const std::string handler = args[0] + (argument ? " " + std::to_string(*argument) : "");
    if (candidates.empty()) return Reply::failure("no button calls " + handler);
    std::string reasons;
    for (engine::Button* button : candidates) {
        const auto reason = m_engine.ui().whyNotClickable(*button);
        if (!reason) {
            // At most one button is clicked. Returning at once also means the other gathered
            // pointers are not used after a handler has run, when their objects may have changed.
            button->click();
            return Reply::success();
        }
        // The separator goes in only from the second reason on, giving "A: reason; B: reason".
        if (!reasons.empty()) reasons += "; ";
        reasons += button->gameObject().name() + ": " + *reason;
    }
    return Reply::failure("no button that calls " + handler + " can be pressed now: " + reasons);
}

}  // namespace curbside
