/*
 * Builds the KindInfo of a component type at registration: add fills in the basics, then
 * T::describe calls the builder, which appends one entry per field, operation or sequence. Each
 * entry wraps a member pointer in a function that takes a plain Component, so code without
 * knowledge of T can read, write and call by name. These functions cast to T without a check, so
 * they must only be given components of the kind they were described for.
 */
#pragma once
// Template definitions of kind_registry.h.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

template <class T>
KindInfo& KindRegistry::add() {
    // A repeated call returns the existing entry and does not describe the kind again, which would
    // double its fields.
    if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
    // Held by pointer, so the address kept in both maps stays valid while owned_ grows.
    auto info = std::make_unique<KindInfo>();
    info->name = T::kindName;
    info->type = typeid(T);
    info->key = kindKey<T>();
    // For an abstract type, or one without a usable default constructor, create stays empty.
    if constexpr (std::is_default_constructible_v<T>) {
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    using Plain = void (Component::*)();
    // The type of &T::frameStep names the class that declares the function. It is a Component
    // member pointer only when neither T nor a base between them overrides the step, so an
    // inherited override counts as well.
    if (!std::is_same_v<decltype(&T::frameStep), Plain>) info->stepMask |= kFrameStep;
    if (!std::is_same_v<decltype(&T::physicsStep), Plain>) info->stepMask |= kPhysicsStep;
    if (!std::is_same_v<decltype(&T::lateStep), Plain>) info->stepMask |= kLateStep;
    KindInfo& ref = *info;
    owned_.push_back(std::move(info));
    byType_[typeid(T)] = &ref;
    // emplace leaves an existing entry alone, so a second type with the same name is reachable by
    // type only.
    byName_.emplace(ref.name, &ref);
    // Comes last because describe needs the name in place: the builder makes its "Kind.field"
    // labels from it.
    if constexpr (DescribedKind<T>) {
        KindBuilder<T> b(ref);
        T::describe(b);
    }
    return ref;
}

// Serves the value fields. M is the member's own type, while FieldValue knows only long long and
// double for numbers, so both directions convert. std::get throws when the value holds another
// alternative.
template <class T>
template <class M>
KindBuilder<T>& KindBuilder<T>::plain(const char* name, FieldType type, M T::*m) {
    FieldInfo f;
    f.name = name;
    f.type = type;
    f.set = [m](Component& c, const FieldValue& v) {
        T& t = static_cast<T&>(c);
        if constexpr (std::is_same_v<M, bool>) {
            t.*m = std::get<bool>(v);
        } else if constexpr (std::is_same_v<M, int>) {
            // Narrows without a range check; a value beyond int does not survive.
            t.*m = static_cast<int>(std::get<long long>(v));
        } else if constexpr (std::is_same_v<M, float> || std::is_same_v<M, double>) {
            t.*m = static_cast<M>(std::get<double>(v));
        } else if constexpr (std::is_same_v<M, std::string>) {
            t.*m = std::get<std::string>(v);
        } else {
            t.*m = std::get<Vec3>(v);
        }
    };
    f.get = [m](const Component& c) -> FieldValue {
        const T& t = static_cast<const T&>(c);
        if constexpr (std::is_same_v<M, int>) {
            // Widened to the alternative that set expects, so a value from get can be passed
            // straight to set of the same field.
            return static_cast<long long>(t.*m);
        } else if constexpr (std::is_same_v<M, float>) {
            return static_cast<double>(t.*m);
        } else {
            return t.*m;
        }
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

// An object reference has two parts filled at different times: set writes the pointer, while the
// labeler gives a new instance the name that is logged when the pointer is missing.
template <class T>
KindBuilder<T>& KindBuilder<T>::field(const char* name, Ref<SceneObject> T::*m) {
    FieldInfo f;
    f.name = name;
    f.type = FieldType::Object;
    f.set = [m](Component& c, const FieldValue& v) {
        (static_cast<T&>(c).*m).ptr = std::get<SceneObject*>(v);
    };
    f.get = [m](const Component& c) -> FieldValue { return (static_cast<const T&>(c).*m).ptr; };
    info_.fields.push_back(std::move(f));
    // The raw pointer is kept by each labelled reference, so the label must live as long as the
    // components do; the deque never moves its strings when it grows.
    const char* label = info_.label(name);
    info_.labelers.push_back([m, label](Component& c) { (static_cast<T&>(c).*m).field = label; });
    return *this;
}

// Replaces the whole list on each set. The perLevel flag is only recorded here; the number of
// entries is not checked.
template <class T>
KindBuilder<T>& KindBuilder<T>::field(const char* name, RefList<SceneObject> T::*m, bool perLevel) {
    FieldInfo f;
    f.name = name;
    f.type = FieldType::ObjectList;
    f.perLevel = perLevel;
    f.set = [m](Component& c, const FieldValue& v) {
        (static_cast<T&>(c).*m).items = std::get<std::vector<SceneObject*>>(v);
    };
    f.get = [m](const Component& c) -> FieldValue { return (static_cast<const T&>(c).*m).items; };
    info_.fields.push_back(std::move(f));
    const char* label = info_.label(name);
    info_.labelers.push_back([m, label](Component& c) { (static_cast<T&>(c).*m).field = label; });
    return *this;
}

template <class T>
template <class C>
KindBuilder<T>& KindBuilder<T>::field(const char* name, Ref<C> T::*m) {
    FieldInfo f;
    f.name = name;
    f.type = FieldType::Component;
    f.componentKind = C::kindName;
    // A component of another type becomes null here, so the reference then counts as unset. The
    // cast needs the full definition of C where the field is described.
    f.set = [m](Component& c, const FieldValue& v) {
        (static_cast<T&>(c).*m).ptr = dynamic_cast<C*>(std::get<Component*>(v));
    };
    f.get = [m](const Component& c) -> FieldValue {
        return static_cast<Component*>((static_cast<const T&>(c).*m).ptr);
    };
    info_.fields.push_back(std::move(f));
    const char* label = info_.label(name);
    info_.labelers.push_back([m, label](Component& c) { (static_cast<T&>(c).*m).field = label; });
    return *this;
}

template <class T>
template <class C>
KindBuilder<T>& KindBuilder<T>::field(const char* name, RefList<C> T::*m, bool perLevel) {
    FieldInfo f;
    f.name = name;
    f.type = FieldType::ComponentList;
    f.componentKind = C::kindName;
    f.perLevel = perLevel;
    f.set = [m](Component& c, const FieldValue& v) {
        auto& list = (static_cast<T&>(c).*m).items;
        list.clear();
        // An entry that is null or of the wrong type is kept as null rather than dropped, so later
        // entries keep their index: [a, wrong, b] becomes [a, null, b], and b is still entry 2.
        for (Component* p : std::get<std::vector<Component*>>(v))
            list.push_back(dynamic_cast<C*>(p));
    };
    f.get = [m](const Component& c) -> FieldValue {
        std::vector<Component*> out;
        // Converted one by one, since a vector of C pointers is not a vector of Component
        // pointers.
        for (C* p : (static_cast<const T&>(c).*m).items) out.push_back(p);
        return out;
    };
    info_.fields.push_back(std::move(f));
    const char* label = info_.label(name);
    info_.labelers.push_back([m, label](Component& c) { (static_cast<T&>(c).*m).field = label; });
    return *this;
}

// Leaves set and get empty, so code that walks the fields must check for Custom before calling
// them and use read and copy instead.
template <class T>
KindBuilder<T>& KindBuilder<T>::custom(
    const char* name, std::function<std::string(T&, const JsonValue&, ContentResolver&)> read,
    std::function<void(T&, const T&)> copy) {
    FieldInfo f;
    f.name = name;
    f.type = FieldType::Custom;
    f.read = [read](Component& c, const JsonValue& j, ContentResolver& r) {
        return read(static_cast<T&>(c), j, r);
    };
    f.copy = [copy](Component& to, const Component& from) {
        copy(static_cast<T&>(to), static_cast<const T&>(from));
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

// The signature of the member function picks the overload and with it the ArgType, so the declared
// type and the alternative unpacked below agree. The argument is ignored here, which lets callers
// pass an empty one.
template <class T>
KindBuilder<T>& KindBuilder<T>::operation(const char* name, void (T::*fn)()) {
    info_.operations.push_back({name, ArgType::None, [fn](Component& c, const OperationArg&) {
                                    (static_cast<T&>(c).*fn)();
                                }});
    return *this;
}
template <class T>
KindBuilder<T>& KindBuilder<T>::operation(const char* name, void (T::*fn)(int)) {
    // The caller must pass a long long, not an int: std::get does not convert and throws on a
    // different alternative.
    info_.operations.push_back({name, ArgType::Int, [fn](Component& c, const OperationArg& a) {
                                    (static_cast<T&>(c).*
                                     fn)(static_cast<int>(std::get<long long>(a)));
                                }});
    return *this;
}
template <class T>
KindBuilder<T>& KindBuilder<T>::operation(const char* name, void (T::*fn)(float)) {
    // Expects a double in the argument and rounds it to float.
    info_.operations.push_back({name, ArgType::Float, [fn](Component& c, const OperationArg& a) {
                                    (static_cast<T&>(c).*
                                     fn)(static_cast<float>(std::get<double>(a)));
                                }});
    return *this;
}
template <class T>
KindBuilder<T>& KindBuilder<T>::operation(const char* name, void (T::*fn)(bool)) {
    info_.operations.push_back({name, ArgType::Bool, [fn](Component& c, const OperationArg& a) {
                                    (static_cast<T&>(c).*fn)(std::get<bool>(a));
                                }});
    return *this;
}
template <class T>
KindBuilder<T>& KindBuilder<T>::operation(const char* name, void (T::*fn)(const std::string&)) {
    // The operation receives a reference into the argument itself, so it must copy the text if it
    // needs it after the call.
    info_.operations.push_back({name, ArgType::String, [fn](Component& c, const OperationArg& a) {
                                    (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                                }});
    return *this;
}
template <class T>
KindBuilder<T>& KindBuilder<T>::operation(const char* name, void (T::*fn)(Slider*)) {
    // The pointer is passed on as it is, null included.
    info_.operations.push_back({name, ArgType::Slider, [fn](Component& c, const OperationArg& a) {
                                    (static_cast<T&>(c).*fn)(std::get<Slider*>(a));
                                }});
    return *this;
}

template <class T>
KindBuilder<T>& KindBuilder<T>::sequence(const char* name, TimedSequence (T::*fn)()) {
    // Each call of make asks the component for a new TimedSequence, so a sequence can be started
    // again from its beginning.
    info_.sequences.push_back({name, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
}

}  // namespace ts
