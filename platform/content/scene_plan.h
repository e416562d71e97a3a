#pragma once
// The checked form of a scene file: what to create, in order, with every plain
// value converted and every reference resolved to a position in the plan.
// Reading a plan touches no scene; scene_loader.cpp builds it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class ContentErrors;
struct JsonValue;

struct PlannedObject {
    std::string name;
    int parent = -1;  // index in ScenePlan::objects, created before this one
    int line = 0;     // where its entry starts
    bool hasTag = false;
    std::string tag;
    bool active = true;
    Vec3 position;
    Vec3 rotation;  // euler degrees
    Vec3 scale{1, 1, 1};
};

struct PlannedField {
    const FieldInfo* info = nullptr;
    const JsonValue* json = nullptr;  // the value in the file; custom fields read it when built
    FieldValue value;                 // plain fields
    // Reference fields: indices in ScenePlan::objects (Object, ObjectList) or
    // ScenePlan::components (Component, ComponentList); -1 leaves an entry unset.
    std::vector<int> refs;
};

struct PlannedComponent {
    const KindInfo* kind = nullptr;
    int object = -1;
    bool enabled = true;
    const JsonValue* json = nullptr;
    std::vector<PlannedField> fields;
};

struct ScenePlan {
    std::string sceneName;
    bool hasSky = false;
    std::string sky;
    std::vector<PlannedObject> objects;  // parents before their children
    std::vector<PlannedComponent> components;
    // Object indices by name, in file order; more than one makes a reference ambiguous.
    std::map<std::string, std::vector<int>, std::less<>> objectsByName;
    bool hasCustomFields = false;
};

// Entries of a per-level list: one per level index.
inline constexpr int kLevelCount = 5;

// Checks a parsed scene document against `kinds` and returns its plan. Every
// problem is added to `errors`; entries with problems are left out of the plan
// (an object keeps defaults, a component with an unusable kind is dropped, a bad
// field is skipped) so that custom fields of the rest can still be checked by
// building. An empty `expectedScene` accepts any scene name.
ScenePlan planScene(const JsonValue& root, const KindRegistry& kinds,
                    std::string_view expectedScene, ContentErrors& errors);

// "reference "X" is ambiguous: ..." naming where the carriers of `name` start.
std::string ambiguityMessage(const ScenePlan& plan, std::string_view name);

}  // namespace ts
