#pragma once
// Component kinds: each kind registers its name, its fields (so that content
// binds them by name), its operations (so that buttons and delayed calls reach
// them by name) and its timed sequences (started and stopped by name).
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/ref.h"
#include "platform/time/timed_sequence.h"

namespace ts {

class Component;
class SceneObject;
class Slider;
struct JsonValue;

enum class FieldType {
    Bool,
    Int,
    Float,
    String,
    Vector,         // [x, y, z]
    Object,         // name of a scene object
    ObjectList,     // list of names of scene objects
    Component,      // name of a scene object carrying a component of `componentKind`
    ComponentList,  // list of such names
    Custom,         // any JSON, parsed by the field's own reader
};

std::string_view fieldTypeName(FieldType type);

// Resolves names while a custom field reads its JSON.
class ContentResolver {
  public:
    virtual ~ContentResolver() = default;
    virtual SceneObject* object(std::string_view name) = 0;
    virtual Component* component(std::string_view objectName, std::string_view kind) = 0;
};

using FieldValue = std::variant<bool, long long, double, std::string, Vec3, SceneObject*,
                                std::vector<SceneObject*>, Component*, std::vector<Component*>>;

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Int;
    std::string componentKind;  // for Component and ComponentList fields
    bool perLevel = false;      // a list with one entry per level index (five)
    bool optional = true;       // content may leave it unset
    std::function<void(Component&, const FieldValue&)> set;
    std::function<FieldValue(const Component&)> get;
    // Custom fields: read JSON; returns an error message or "" on success.
    std::function<std::string(Component&, const JsonValue&, ContentResolver&)> read;
    // Custom fields: copy from another component of the same kind (template copies).
    std::function<void(Component&, const Component&)> copy;
};

enum class ArgType { None, Int, Float, Bool, String, Slider };
std::string_view argTypeName(ArgType type);

using OperationArg = std::variant<std::monostate, long long, double, bool, std::string, Slider*>;

struct OperationInfo {
    std::string name;
    ArgType arg = ArgType::None;
    std::function<void(Component&, const OperationArg&)> invoke;
};

struct SequenceInfo {
    std::string name;
    std::function<TimedSequence(Component&)> make;
};

// One address per component type, the same in every engine: comparing it is
// the cheap way to ask whether a component is of a final type.
template <class T>
const void* kindKey() {
    static const char key = 0;
    return &key;
}

struct KindInfo {
    std::string name;
    std::type_index type = typeid(void);
    const void* key = nullptr;                           // kindKey<T>() of the kind's type
    std::function<std::unique_ptr<Component>()> create;  // null for kinds content cannot create
    std::uint8_t stepMask = 0;  // which of the frame, physics and late steps the kind overrides
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<SequenceInfo> sequences;
    // Scenes the kind's code loads by name or by build index, whatever its fields say; a build
    // list for content that uses the kind must hold them (check-content says so).
    std::vector<std::string> scenesLoaded;
    std::vector<int> buildIndicesLoaded;
    // Int fields that hold the build index of a scene the kind loads.
    std::vector<std::string> buildIndexFields;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    const SequenceInfo* sequence(std::string_view n) const;
    // Sets each reference field's label ("Kind.field") on a new instance.
    std::vector<std::function<void(Component&)>> labelers;
    // "Kind.field" labels; a deque keeps their addresses stable.
    std::deque<std::string> labels;
    const char* label(std::string_view fieldName) {
        labels.push_back(name + "." + std::string(fieldName));
        return labels.back().c_str();
    }
};

template <class T>
class KindBuilder;

// All kinds known to one engine.
class KindRegistry {
  public:
    // Registers T (once); T provides `static constexpr const char* kindName` and
    // optionally `static void describe(KindBuilder<T>&)`. When two types share a
    // name, lookups by name find the first one registered.
    template <class T>
    KindInfo& add();

    const KindInfo* find(std::string_view name) const;
    const KindInfo* find(std::type_index type) const;
    std::vector<const KindInfo*> all() const;

    // Reads the "level" member of a level file into what the scene keeps of
    // it (Scene::levels); returns "" or an error, which may start with the
    // "line:column: " of the value at fault. Without a reader a declared
    // level is kept as a copy of its JSON.
    using LevelReader = std::function<std::string(const JsonValue& level, std::any& out)>;
    void setLevelReader(LevelReader reader) { levelReader_ = std::move(reader); }
    const LevelReader& levelReader() const { return levelReader_; }

  private:
    LevelReader levelReader_;
    std::vector<std::unique_ptr<KindInfo>> owned_;
    std::map<std::string, KindInfo*, std::less<>> byName_;
    std::map<std::type_index, KindInfo*> byType_;
};

template <class T>
concept DescribedKind = requires(KindBuilder<T>& b) {
    T::describe(b);
};

// Fluent description of one kind; used inside T::describe.
template <class T>
class KindBuilder {
  public:
    explicit KindBuilder(KindInfo& info) : info_(info) {}

    // The kind's code loads the scene `name` / the scene at build index `index`.
    KindBuilder& loadsScene(const char* name) {
        info_.scenesLoaded.emplace_back(name);
        return *this;
    }
    KindBuilder& loadsBuildIndex(int index) {
        info_.buildIndicesLoaded.push_back(index);
        return *this;
    }
    // The int field `name` (described already) holds the build index of a scene the kind loads.
    KindBuilder& buildIndexField(const char* name) {
        info_.buildIndexFields.emplace_back(name);
        return *this;
    }

    KindBuilder& field(const char* name, bool T::*m) { return plain(name, FieldType::Bool, m); }
    KindBuilder& field(const char* name, int T::*m) { return plain(name, FieldType::Int, m); }
    KindBuilder& field(const char* name, float T::*m) { return plain(name, FieldType::Float, m); }
    KindBuilder& field(const char* name, double T::*m) { return plain(name, FieldType::Float, m); }
    KindBuilder& field(const char* name, std::string T::*m) {
        return plain(name, FieldType::String, m);
    }
    KindBuilder& field(const char* name, Vec3 T::*m) { return plain(name, FieldType::Vector, m); }
    KindBuilder& field(const char* name, Ref<SceneObject> T::*m);
    KindBuilder& field(const char* name, RefList<SceneObject> T::*m, bool perLevel = false);
    template <class C>
    KindBuilder& field(const char* name, Ref<C> T::*m);
    template <class C>
    KindBuilder& field(const char* name, RefList<C> T::*m, bool perLevel = false);
    // A list with one entry per level index.
    template <class M>
    KindBuilder& perLevel(const char* name, M T::*m) {
        return field(name, m, true);
    }
    // A field that reads its own JSON (keyframes, track points, bindings...).
    KindBuilder& custom(const char* name,
                        std::function<std::string(T&, const JsonValue&, ContentResolver&)> read,
                        std::function<void(T&, const T&)> copy);
    // Marks the last field as required: content validation rejects a scene
    // that leaves it unset.
    KindBuilder& required() {
        info_.fields.back().optional = false;
        return *this;
    }

    KindBuilder& operation(const char* name, void (T::*fn)());
    KindBuilder& operation(const char* name, void (T::*fn)(int));
    KindBuilder& operation(const char* name, void (T::*fn)(float));
    KindBuilder& operation(const char* name, void (T::*fn)(bool));
    KindBuilder& operation(const char* name, void (T::*fn)(const std::string&));
    KindBuilder& operation(const char* name, void (T::*fn)(Slider*));

    KindBuilder& sequence(const char* name, TimedSequence (T::*fn)());

  private:
    template <class M>
    KindBuilder& plain(const char* name, FieldType type, M T::*m);
    KindInfo& info_;
};

}  // namespace ts

#include "platform/scene/kind_registry_impl.h"
