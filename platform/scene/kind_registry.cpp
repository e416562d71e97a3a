/*
 * Looks up kinds by name or C++ type, and the fields, operations and sequences within a kind by
 * name. A lookup that finds nothing returns null, which callers must test. The pointers returned
 * lead into storage the registry and its kinds own.
 */
#include "platform/scene/kind_registry.h"

namespace ts {

std::string_view fieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Bool:
            return "boolean";
        case FieldType::Int:
            return "integer";
        case FieldType::Float:
            return "number";
        case FieldType::String:
            return "string";
        case FieldType::Vector:
            return "vector [x, y, z]";
        case FieldType::Object:
            return "object name";
        case FieldType::ObjectList:
            return "list of object names";
        case FieldType::Component:
            return "object name (with component)";
        case FieldType::ComponentList:
            return "list of object names (with component)";
        case FieldType::Custom:
            return "value";
    }
    // Reached only by a value outside the enum; the switch has no default case, so compilers can
    // warn when a new type is not handled.
    return "?";
}

std::string_view argTypeName(ArgType type) {
    switch (type) {
        case ArgType::None:
            return "none";
        case ArgType::Int:
            return "integer";
        case ArgType::Float:
            return "number";
        case ArgType::Bool:
            return "boolean";
        case ArgType::String:
            return "string";
        case ArgType::Slider:
            return "slider";
    }
    return "?";
}

// Scans in order of description, so the first of two equal names wins. The result points into a
// vector and becomes invalid if the kind gains another field.
const FieldInfo* KindInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const OperationInfo* KindInfo::operation(std::string_view n) const {
    for (const OperationInfo& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}
const SequenceInfo* KindInfo::sequence(std::string_view n) const {
    for (const SequenceInfo& s : sequences)
        if (s.name == n) return &s;
    return nullptr;
}

// The map's transparent comparison lets the view be searched for without building a string.
const KindInfo* KindRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}
const KindInfo* KindRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}
// The result is sorted by name and leaves out a kind whose name was already taken, since byName_
// holds only the first.
std::vector<const KindInfo*> KindRegistry::all() const {
    std::vector<const KindInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info);
    return out;
}

}  // namespace ts
