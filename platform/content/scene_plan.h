#pragma once
// The checked form of a scene file: what to create, in order, with every plain
// value converted and every reference resolved to a position in the plan.
// Reading a plan touches no scene; scene_loader.cpp builds it.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class ContentErrors;
struct JsonValue;

// Entries of a per-level list in a scene that declares no levels.
inline constexpr int kLevelCount = 5;

struct PlannedObject {
    std::string name;
    int parent = -1;  // index in ScenePlan::objects, created before this one
    int file = 0;     // index in ScenePlan::files of the file its entry stands in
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
    int file = 0;  // index in ScenePlan::files of the file its entry stands in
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
    // The scene file (0) and every file it included, in the order they were read;
    // the indices are those of ContentErrors.
    std::vector<std::string> files;
    // The levels the included files declare ({"level": {...}, "objects": [...]}),
    // in the order the files were read: level index i is levels[i].
    struct Level {
        int file = 0;
        const JsonValue* json = nullptr;
    };
    std::vector<Level> levels;
    // The number of entries of a per-level list: the declared levels, or
    // kLevelCount in a scene that declares none.
    int levelCount() const {
        return levels.empty() ? kLevelCount : static_cast<int>(levels.size());
    }
    // The parsed included files, which the plan's JSON pointers point into.
    std::vector<std::unique_ptr<JsonValue>> includedDocuments;
};

// Reads an included content file; nullopt with `error` set when it cannot.
using IncludeReader = std::function<std::optional<std::string>(const std::filesystem::path& path,
                                                               std::string& error)>;

// Included files nest at most this deep.
inline constexpr int kMaxIncludeDepth = 16;
// Bounds on what one scene expands to, so that files that include each other many times over
// cannot take the game's time and memory: includes read (a file included twice counts twice)
// and objects, the included ones counted. The shipped scenes stay far below both.
inline constexpr int kMaxIncludedFiles = 64;
inline constexpr std::size_t kMaxSceneObjects = 10000;

// Checks a parsed scene document against `kinds` and returns its plan. Every
// problem is added to `errors`; entries with problems are left out of the plan
// (an object keeps defaults, a component with an unusable kind is dropped, a bad
// field is skipped) so that custom fields of the rest can still be checked by
// building. An empty `expectedScene` accepts any scene name.
//
// An entry {"include": "levels/level1.json"} in any list of objects stands for
// the objects of that file, {"objects": [...]}, read through `readInclude`
// (a level file also declares its level: {"level": {...}, "objects": [...]})
// relative to the directory of the file that names it (errors.fileName() for
// the scene file). Without a reader an include is an error.
ScenePlan planScene(const JsonValue& root, const KindRegistry& kinds,
                    std::string_view expectedScene, ContentErrors& errors,
                    const IncludeReader& readInclude = {});

// "reference "X" is ambiguous: ..." naming where the carriers of `name` start;
// carriers in another file than `fromFile` are named with their file.
std::string ambiguityMessage(const ScenePlan& plan, std::string_view name, int fromFile = 0);

}  // namespace ts
