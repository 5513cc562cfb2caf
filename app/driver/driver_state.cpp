// Commands on probes, operations, saved keys, logs, links, the clock and the network.
#include <cmath>
#include <limits>

#include "app/driver/driver.h"
#include "app/driver/object_lookup.h"
#include "engine/core/log.h"
#include "engine/scene/reflection.h"

namespace curbside {
namespace {

// Each handler turns its argument words into one Reply, a value or a failure text. probe, setProbe
// and invoke find their target by name in the engine's reflection, pick a component through
// componentOf, and then read, write or call it. Typed values pass through probeInput or parseInt32
// before anything is changed, so a refused value leaves the state as it was. addStateCommands
// binds the handlers to command names with their argument counts, which the handlers rely on when
// they index args. The log command also keeps its place between calls in m_logCursor.
Json probeJson(const engine::ProbeValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            // A probe holding no value replies null, just as a probe without a component to read
            // does.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, double>) {
                // Only doubles are rounded; the other kinds keep their own JSON type, so a flag
                // prints as true and not as 1.
                return tidy(v);
            } else {
                return v;
            }
        },
        value);
}

// The range check comes before the cast, so 2147483648 is refused and cannot wrap to a negative
// number.
std::optional<std::int32_t> parseInt32(std::string_view text) {
    const auto value = parseInteger(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// The same limit is written out in the text of expectedInput; change both together.
constexpr double kMaxRealProbe = 1e9;

// A probe is written as a number; its current value's kind decides which texts are accepted,
// so that a flag takes true or false and a count no fraction.
std::optional<double> probeInput(const engine::ProbeValue& current, const std::string& text) {
    // The match is on the exact text: "1" sets a flag, while "1.0" and "2" are refused.
    if (std::holds_alternative<bool>(current)) {
        if (text == "true" || text == "1") return 1.0;
        if (text == "false" || text == "0") return 0.0;
        return std::nullopt;
    }
    const auto number = parseNumber(text);
    if (!number) return std::nullopt;
    // Real-valued probes are floats of game state (seconds, fill amounts): keep what is
    // written well inside a float's range.
    if (!std::holds_alternative<int>(current)) {
        // Every kind except flag and count ends up here, so a probe that holds no value at the
        // moment is also written as a real number. The limit itself, 1e9, is accepted.
        if (std::abs(*number) > kMaxRealProbe) return std::nullopt;
        return number;
    }
    // 3.0 equals its floor and passes, 2.5 does not. The limits keep the result convertible to
    // int.
    if (*number != std::floor(*number) || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return number;
}

// Tests the kinds in the same way as probeInput, so that the message describes the rule that
// refused the text.
std::string expectedInput(const engine::ProbeValue& current) {
    if (std::holds_alternative<bool>(current)) return "true or false";
    if (std::holds_alternative<int>(current)) return "a whole number";
    return "a number from -1e9 to 1e9";
}

// The component a probe or an operation of `className` reads: the one on `object` when given,
// else the first one in the loaded scenes, preferring active and enabled ones.
engine::Component* componentOf(const engine::World& world, const std::string& className,
                               engine::GameObject* object) {
    // A given object settles the search: if it lacks the class the result is null, and no other
    // object is tried.
    if (object) return object->componentNamed(className);
    engine::Component* first = nullptr;
    engine::Component* firstActive = nullptr;
    world.forEachObject(
        [&](engine::GameObject& candidate) {
            // The callback cannot stop the walk, so once an active component is found the
            // remaining objects are skipped here.
            if (firstActive) return;
            engine::Component* component = candidate.componentNamed(className);
            if (!component) return;
            if (!first) first = component;
            if (component->isActiveAndEnabled()) firstActive = component;
        },
        true);
    // An inactive or disabled component is used only when no active one exists; null means that no
    // loaded object carries the class.
    return firstActive ? firstActive : first;
}

}  // namespace

// A null reply means there is no component to read. A failure means a malformed name, an object
// that was not found, or a live class without that probe.
Reply Driver::probe(const Args& args) {
    const auto* probe = m_engine.automation().reflection().findProbe(args[0]);
    if (!probe) {
        // A probe of a component that is not in the loaded scenes reads null, whether or not
        // this build has that component yet; only a class that is there makes a wrong name an
        // error.
        const size_t dot = args[0].find('.');
        // Both sides of the first dot must hold text, so "Name", ".name" and "Class." are refused.
        // Any later dot belongs to the probe's own name.
        if (dot == std::string::npos || dot == 0 || dot + 1 == args[0].size()) {
            return Reply::failure("probe names are Class.name, got " + args[0]);
        }
        const std::string className = args[0].substr(0, dot);
        if (!componentOf(m_engine.world(), className, nullptr)) return Reply::of(nullptr);
        return Reply::failure("no probe " + args[0] + " on " + className);
    }
    // A probe with no class belongs to no component, so its getter is called with null.
    if (probe->className.empty()) return Reply::of(probeJson(probe->get(nullptr)));
    engine::GameObject* object = nullptr;
    if (args.size() == 2) {
        object = lookupObject(m_engine.world(), args[1]);
        if (!object) return Reply::failure("no object " + args[1]);
    }
    engine::Component* component = componentOf(m_engine.world(), probe->className, object);
    // A missing object is an error, but an object that lacks the component reads as null.
    if (!component) return Reply::of(nullptr);
    return Reply::of(probeJson(probe->get(component)));
}

// Unlike probe, this fails when the component is absent, because there is nothing to write to.
Reply Driver::setProbe(const Args& args) {
    const auto* probe = m_engine.automation().reflection().findProbe(args[0]);
    if (!probe) return Reply::failure("not available yet: probe " + args[0]);
    // An empty setter marks a read-only probe and must be caught before the call at the end.
    if (!probe->set) return Reply::failure("probe " + args[0] + " is not writable");
    engine::Component* component = nullptr;
    if (!probe->className.empty()) {
        engine::GameObject* object = nullptr;
        // With three arguments the middle one names the object. The value is last in both forms,
        // hence args.back() below.
        if (args.size() == 3) {
            object = lookupObject(m_engine.world(), args[1]);
            if (!object) return Reply::failure("no object " + args[1]);
        }
        component = componentOf(m_engine.world(), probe->className, object);
        if (!component) {
            return Reply::failure(object ? object->name() + " has no " + probe->className
                                         : "no live " + probe->className);
        }
    }
    // The getter runs first because the kind held now decides how the text is read: "true" becomes
    // 1.0 for a flag but is refused for a count.
    const auto current = probe->get(component);
    const auto value = probeInput(current, args.back());
    if (!value) {
        return Reply::failure("setprobe takes " + expectedInput(current) + ", got " + args.back());
    }
    // The component is null here only for a probe with no class.
    probe->set(component, *value);
    return Reply::success();
}

Reply Driver::invoke(const Args& args) {
    const auto* operation = m_engine.automation().reflection().findOperation(args[0]);
    if (!operation) return Reply::failure("unknown operation " + args[0]);
    // Refuses both mismatches: an operation that needs an argument but got only its name, and one
    // that takes none but was given one.
    if (operation->takesArgument != (args.size() == 2)) {
        return Reply::failure(args[0] + (operation->takesArgument ? " takes an integer argument"
                                                                  : " takes no argument"));
    }
    // Stays 0 for an operation without an argument, which is still passed this value.
    int argument = 0;
    if (args.size() == 2) {
        const auto value = parseInt32(args[1]);
        if (!value) return Reply::failure("invoke takes a whole-number argument, got " + args[1]);
        argument = *value;
    }
    // The command has no way to name an object, so componentOf chooses, preferring an active
    // component. Null has to be refused because the call dereferences it.
    engine::Component* component = componentOf(m_engine.world(), operation->className, nullptr);
    if (!component) return Reply::failure("no live " + operation->className);
    operation->call(*component, argument);
    return Reply::success();
}

// The registration allows zero to two arguments for all three forms, so the exact count is checked
// here; "clock set" without a time falls through to the usage text.
Reply Driver::clock(const Args& args) {
    engine::DeviceClock& deviceClock = m_engine.world().deviceClock();
    if (args.empty()) return Reply::of(engine::formatLocalTime(deviceClock.now()));
    if (args[0] == "set" && args.size() == 2) {
        const auto time = engine::parseLocalTime(args[1]);
        if (!time) return Reply::failure("clock set takes YYYY-MM-DDTHH:MM:SS, got " + args[1]);
        deviceClock.set(*time);
        return Reply::success();
    }
    if (args[0] == "add" && args.size() == 2) {
        // A century either way is more than any reward's wait, and far from where the clock's
        // milliseconds overflow.
        constexpr double kMaxShift = 100.0 * 366 * 24 * 3600;
        const auto seconds = parseNumber(args[1]);
        // The limit works out at 100 * 366 * 86400 = 3162240000 seconds, and the sign gives the
        // direction.
        if (!seconds || std::abs(*seconds) > kMaxShift) {
            return Reply::failure("clock add takes seconds, at most a century either way, got " +
                                  args[1]);
        }
        deviceClock.add(*seconds);
        return Reply::success();
    }
    return Reply::failure("usage: clock | clock set ISO | clock add S");
}

// The two numbers are the fewest and the most arguments a command takes. Every handler captures
// this, so the commands may run only while this Driver exists.
void Driver::addStateCommands() {
    add("probe", 1, 2, "probe NAME [OBJ]", [this](const Args& args) { return probe(args); });
    add("setprobe", 2, 3, "setprobe NAME [OBJ] VALUE",
        [this](const Args& args) { return setProbe(args); });
    add("invoke", 1, 2, "invoke Class.operation [ARG]",
        [this](const Args& args) { return invoke(args); });

    // hasKey is asked first so that a key that is not stored replies null and differs from a
    // stored 0.
    add("key", 1, 1, "key NAME", [this](const Args& args) {
        const engine::SaveStore& store = m_engine.store();
        return Reply::of(store.hasKey(args[0]) ? Json(store.getInt(args[0])) : Json(nullptr));
    });
    add("setkey", 2, 2, "setkey NAME V", [this](const Args& args) {
        const auto value = parseInt32(args[1]);
        if (!value) return Reply::failure("setkey takes a 32-bit whole number, got " + args[1]);
        m_engine.store().setInt(args[0], *value);
        return Reply::success();
    });
    add("delkey", 1, 1, "delkey NAME", [this](const Args& args) {
        m_engine.store().deleteKey(args[0]);
        return Reply::success();
    });
    add("keys", 0, 0, "keys", [this](const Args&) {
        // Starting from an object makes an empty store print as {} and not as null.
        Json keys = Json::object();
        for (const auto& [name, value] : m_engine.store().all()) keys[name] = value;
        return Reply::of(keys);
    });
    // Each call replies with the lines logged since the previous one: after a reply ending at
    // sequence 7, the next asks for lines after 7. With nothing new the reply is an empty list.
    add("log", 0, 0, "log", [this](const Args&) {
        Json lines = Json::array();
        for (const auto& line : engine::log().linesAfter(m_logCursor)) {
            lines.push_back(line.message);
            m_logCursor = line.sequence;
        }
        return Reply::of(lines);
    });
    add("urls", 0, 0, "urls",
        [this](const Args&) { return Reply::of(Json(m_engine.application().takeOpenedUrls())); });
    add("clock", 0, 2, "clock | clock set ISO | clock add S",
        [this](const Args& args) { return clock(args); });
    add("internet", 1, 1, "internet on|off", [this](const Args& args) {
        // Other words are refused first, so that the test below can treat whatever is not "on" as
        // "off".
        if (args[0] != "on" && args[0] != "off") return Reply::failure("usage: internet on|off");
        m_engine.application().setInternetReachability(
            args[0] == "on" ? engine::InternetReachability::ReachableViaLocalArea
                            : engine::InternetReachability::NotReachable);
        return Reply::success();
    });
}

}  // namespace curbside
