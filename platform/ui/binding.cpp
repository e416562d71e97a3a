/*
 * Turns a JSON list of actions into resolved Binding records and later runs such a list in order.
 * readBindings passes each item to readOne, which looks names up through the resolver and checks
 * the argument against the type the operation declares. By the time runBindings sees a list, it
 * therefore holds only pointers and ready arguments and does no lookup by name. Errors come back
 * as text with a position in front, and an empty string means success.
 */
#include "platform/ui/binding.h"

#include "platform/content/json.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/slider.h"

namespace ts {

void runBindings(const BindingList& bindings, Slider* sender) {
    // Copied: an action may load content that rewrites the list.
    const BindingList list = bindings;  // NOLINT(performance-unnecessary-copy-initialization)
    // Actions run strictly in list order, so a later one works on whatever state the earlier ones
    // left.
    for (const Binding& b : list) {
        switch (b.action) {
            case Binding::Action::Activate:
                if (b.object) b.object->setActive(true);
                break;
            case Binding::Action::Deactivate:
                if (b.object) b.object->setActive(false);
                break;
            case Binding::Action::Call:
                // An earlier action may have destroyed the target, so liveness is tested right
                // before each call and not once for the list. The break leaves only the switch,
                // and the loop goes on with the next action.
                if (!b.target || !b.operation || !isAlive(b.target)) break;
                if (b.argIsSender) {
                    b.operation->invoke(*b.target, OperationArg{sender});
                } else {
                    b.operation->invoke(*b.target, b.arg);
                }
                break;
        }
    }
}

namespace {

std::string at(const JsonValue& j, const std::string& message) {
    return std::to_string(j.line) + ":" + std::to_string(j.column) + ": " + message;
}

// The two activation verbs are looked for first and return at once, so in an item holding both
// "activate" and "call" the call is ignored. On an error b may be partly filled, and the caller
// must drop it.
std::string readOne(Binding& b, const JsonValue& j, ContentResolver& resolver) {
    if (!j.isObject()) return at(j, "an action is an object, found " + describe(j));
    for (const char* verb : {"activate", "deactivate"}) {
        if (const JsonValue* v = j.find(verb)) {
            if (!v->isString()) return at(*v, std::string(verb) + " takes an object name");
            // The first letter is enough to tell the verbs apart, since the loop offers only these
            // two.
            b.action = verb[0] == 'a' ? Binding::Action::Activate : Binding::Action::Deactivate;
            b.object = resolver.object(v->asString());
            if (!b.object) return at(*v, "no object named \"" + v->asString() + "\"");
            return "";
        }
    }
    const JsonValue* call = j.find("call");
    const JsonValue* on = j.find("on");
    if (!call || !call->isString())
        return at(j,
                  "an action needs \"call\": \"Kind.operation\", \"activate\" or \"deactivate\"");
    if (!on || !on->isString())
        return at(j, "a call needs \"on\": the object carrying the component");
    const std::string& text = call->asString();
    // The first dot splits the text: "DemoUI_v3.BrakesSlider" gives the kind "DemoUI_v3" and the
    // operation "BrakesSlider". Any further dot stays in the operation name.
    auto dot = text.find('.');
    if (dot == std::string::npos) return at(*call, "write the call as \"Kind.operation\"");
    std::string kind = text.substr(0, dot), op = text.substr(dot + 1);
    b.action = Binding::Action::Call;
    b.target = resolver.component(on->asString(), kind);
    if (!b.target) return at(*on, "object \"" + on->asString() + "\" has no component " + kind);
    // The component has to be resolved first, because the operation is looked up in the kind of
    // the component found.
    b.operation = b.target->kind().operation(op);
    if (!b.operation) return at(*call, kind + " has no operation \"" + op + "\"");
    const JsonValue* arg = j.find("arg");
    // The declared type decides what "arg" must be. When it is missing there is no value to point
    // at, so the error gives the position of the whole action.
    switch (b.operation->arg) {
        case ArgType::None:
            if (arg) return at(*arg, op + " takes no argument");
            break;
        case ArgType::Int:
            if (!arg || !arg->isInteger())
                return at(arg ? *arg : j, op + " takes an integer \"arg\"");
            b.arg = static_cast<long long>(arg->asNumber());
            break;
        case ArgType::Float:
            if (!arg || !arg->isNumber()) return at(arg ? *arg : j, op + " takes a number \"arg\"");
            b.arg = arg->asNumber();
            break;
        case ArgType::Bool:
            if (!arg || !arg->isBool()) return at(arg ? *arg : j, op + " takes a boolean \"arg\"");
            b.arg = arg->asBool();
            break;
        case ArgType::String:
            if (!arg || !arg->isString()) return at(arg ? *arg : j, op + " takes a string \"arg\"");
            b.arg = arg->asString();
            break;
        case ArgType::Slider:
            // Without "arg" the slider is chosen at run time, as the one that notifies. With it,
            // the named slider is resolved now and stays fixed.
            if (!arg) {
                b.argIsSender = true;
            } else {
                if (!arg->isString()) return at(*arg, op + " takes a slider object name");
                Component* s = resolver.component(arg->asString(), Slider::kindName);
                if (!s) return at(*arg, "object \"" + arg->asString() + "\" has no Slider");
                b.arg = static_cast<Slider*>(s);
            }
            break;
    }
    return "";
}

}  // namespace

// The output is cleared first, so a failed read never leaves old actions behind. It stops at the
// first error and keeps the items read so far: an error in the third item leaves two in the list.
std::string readBindings(BindingList& out, const JsonValue& json, ContentResolver& resolver) {
    out.clear();
    if (!json.isArray()) return at(json, "expected a list of actions, found " + describe(json));
    for (const JsonValue& item : json.items()) {
        Binding b;
        std::string err = readOne(b, item, resolver);
        if (!err.empty()) return err;
        out.push_back(std::move(b));
    }
    return "";
}

}  // namespace ts
