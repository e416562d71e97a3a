#include "platform/content/scene_loader.h"

#include <algorithm>
#include <any>
#include <exception>
#include <memory>

#include "platform/backend/headless_backend.h"
#include "platform/content/content_errors.h"
#include "platform/content/content_path.h"
#include "platform/content/json.h"
#include "platform/content/scene_plan.h"
#include "platform/engine/engine.h"
#include "platform/file/printable.h"
#include "platform/math/quat.h"
#include "platform/scene/scene.h"

namespace ts {

namespace {

// Larger files are refused before parsing; the biggest level is far below this.
constexpr std::size_t kMaxContentBytes = 64u << 20;

// Resolves names for custom fields against the objects built from one plan.
// An ambiguous name resolves to its first carrier and is noted, so that the
// loader can report it at the field.
class PlanResolver : public ContentResolver {
  public:
    PlanResolver(const ScenePlan& plan, const std::vector<SceneObject*>& objects)
        : plan_(plan), objects_(objects) {}

    SceneObject* object(std::string_view name) override {
        auto it = plan_.objectsByName.find(name);
        if (it == plan_.objectsByName.end()) return nullptr;
        if (it->second.size() > 1) {
            bool noted = false;
            for (const std::string& n : ambiguous) noted = noted || n == name;
            if (!noted) ambiguous.emplace_back(name);
        }
        return objects_[static_cast<std::size_t>(it->second.front())];
    }

    Component* component(std::string_view objectName, std::string_view kind) override {
        SceneObject* o = object(objectName);
        return o ? o->findByKind(kind) : nullptr;
    }

    // Names looked up since the last clear that several objects carry.
    std::vector<std::string> ambiguous;

  private:
    const ScenePlan& plan_;
    const std::vector<SceneObject*>& objects_;
};

template <class T>
T* pick(const std::vector<T*>& built, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < built.size()
               ? built[static_cast<std::size_t>(index)]
               : nullptr;
}

FieldValue valueOf(const PlannedField& f, const std::vector<SceneObject*>& objects,
                   const std::vector<Component*>& components) {
    switch (f.info->type) {
        case FieldType::Object:
            return pick(objects, f.refs.empty() ? -1 : f.refs.front());
        case FieldType::Component:
            return pick(components, f.refs.empty() ? -1 : f.refs.front());
        case FieldType::ObjectList: {
            std::vector<SceneObject*> list;
            for (int r : f.refs) list.push_back(pick(objects, r));
            return list;
        }
        case FieldType::ComponentList: {
            std::vector<Component*> list;
            for (int r : f.refs) list.push_back(pick(components, r));
            return list;
        }
        default:
            return f.value;
    }
}

// Reads a custom field through its own reader; adds its error, if any, at the
// position the reader gives or else at the field's value.
void readCustom(const PlannedField& f, Component& c, const std::string& context,
                PlanResolver& resolver, const ScenePlan& plan, ContentErrors& errors) {
    resolver.ambiguous.clear();
    std::string error;
    try {
        error = f.info->read(c, *f.json, resolver);
    } catch (const std::exception& e) {
        error = std::string("could not be read: ") + e.what();
    }
    if (!error.empty()) {
        int line = f.json->line, column = f.json->column;
        std::string_view rest = error;
        splitPosition(error, line, column, rest);
        errors.add(line, column, context + std::string(rest));
    }
    for (const std::string& name : resolver.ambiguous)
        errors.add(*f.json, context + ambiguityMessage(plan, name, errors.currentFile()));
}

// Reads the declared levels through the registry's level reader; each error
// is added at the position the reader gives or else at the level's value.
std::vector<std::any> readLevels(const KindRegistry& kinds, const ScenePlan& plan,
                                 ContentErrors& errors) {
    std::vector<std::any> levels;
    for (std::size_t i = 0; i < plan.levels.size(); ++i) {
        const ScenePlan::Level& level = plan.levels[i];
        std::any made;
        std::string error;
        if (kinds.levelReader()) {
            try {
                error = kinds.levelReader()(*level.json, made);
            } catch (const std::exception& e) {
                error = std::string("could not be read: ") + e.what();
            }
        } else {
            made = *level.json;
        }
        if (!error.empty()) {
            errors.setFile(level.file);
            int line = level.json->line, column = level.json->column;
            std::string_view rest = error;
            splitPosition(error, line, column, rest);
            errors.add(line, column, "level " + std::to_string(i + 1) + ": " + std::string(rest));
        }
        levels.push_back(std::move(made));
    }
    errors.setFile(0);
    return levels;
}

// Builds the plan into `scene`: every object first (so that references resolve
// whatever their order in the file), then every component, then the fields.
// Only custom fields can fail here; their errors go to `errors`.
void buildPlan(const ScenePlan& plan, Scene& scene, ContentErrors& errors) {
    if (plan.hasSky) scene.setSkyMaterial(plan.sky);

    std::vector<SceneObject*> objects;
    objects.reserve(plan.objects.size());
    for (const PlannedObject& p : plan.objects) {
        SceneObject& o = scene.createObject(p.name, pick(objects, p.parent));
        objects.push_back(&o);
        if (p.hasTag) o.setTag(p.tag);
        // Defaults are left alone: each setter writes a trace event.
        if (!p.active) o.setActive(false);
        if (p.position != Vec3{}) o.setLocalPosition(p.position);
        if (p.rotation != Vec3{}) o.setLocalRotation(Quat::fromEuler(p.rotation));
        if (p.scale != Vec3{1, 1, 1}) o.setLocalScale(p.scale);
    }

    std::vector<Component*> components;
    components.reserve(plan.components.size());
    for (const PlannedComponent& p : plan.components) {
        std::unique_ptr<Component> made = p.kind->create();
        if (!made) {
            errors.setFile(p.file);
            errors.add(*p.json, "component kind " + inQuotes(p.kind->name) + " made no component");
            components.push_back(nullptr);
            continue;
        }
        Component& c =
            objects[static_cast<std::size_t>(p.object)]->attach(std::move(made), *p.kind);
        if (!p.enabled) c.setEnabled(false);
        components.push_back(&c);
    }

    PlanResolver resolver(plan, objects);
    for (std::size_t i = 0; i < plan.components.size(); ++i) {
        Component* c = components[i];
        if (!c) continue;
        const PlannedComponent& p = plan.components[i];
        const std::string& objectName = plan.objects[static_cast<std::size_t>(p.object)].name;
        errors.setFile(p.file);
        for (const PlannedField& f : p.fields) {
            if (f.info->type == FieldType::Custom) {
                std::string context =
                    (objectName.empty() ? "" : "object " + inQuotes(objectName) + ": ") +
                    p.kind->name + "." + f.info->name + ": ";
                readCustom(f, *c, context, resolver, plan, errors);
            } else if (f.info->set) {
                f.info->set(*c, valueOf(f, objects, components));
            }
        }
    }
    errors.setFile(0);
}

// Parses and plans `text`, reading its includes through `readInclude`, and
// reads its levels; false when `errors` has any line.
bool check(const KindRegistry& kinds, std::string_view text, std::string_view expectedScene,
           const IncludeReader& readInclude, JsonParseResult& doc, ScenePlan& plan,
           std::vector<std::any>& levels, ContentErrors& errors) {
    if (text.size() > kMaxContentBytes) {
        errors.add(1, 1,
                   "file too large (" + std::to_string(text.size()) +
                       " bytes; content files are at most " +
                       std::to_string(kMaxContentBytes >> 20) + " MiB)");
        return false;
    }
    doc = parseJson(text, errors.fileName());
    if (!doc.ok()) {
        errors.addLine(doc.error);
        return false;
    }
    plan = planScene(doc.root, kinds, expectedScene, errors, readInclude);
    if (!errors.full()) levels = readLevels(kinds, plan, errors);
    return errors.empty();
}

// Reports every text field `kind`.`field` of `plan` that `known` answers false for, as
// `Kind field "value": ` + `problem`. An empty text is no name and is not checked.
void checkNames(const ScenePlan& plan, std::string_view kind, std::string_view field,
                const std::function<bool(std::string_view)>& known, std::string_view problem,
                ContentErrors& errors) {
    for (const PlannedComponent& c : plan.components) {
        if (!c.kind || c.kind->name != kind) continue;
        for (const PlannedField& f : c.fields) {
            const auto* name = std::get_if<std::string>(&f.value);
            if (!f.info || f.info->name != field || !name || name->empty() || known(*name))
                continue;
            errors.setFile(c.file);
            const std::string what = std::string(kind) + " " + std::string(field) + " \"" +
                                     escapedText(*name) + "\": " + std::string(problem);
            if (f.json) {
                errors.add(*f.json, what);
            } else {
                errors.add(plan.objects[static_cast<std::size_t>(c.object)].line, 1, what);
            }
        }
    }
    errors.setFile(0);
}

// The folder that included files must stay in: the one given, else the scene file's own.
std::filesystem::path rootFor(std::string_view fileName, const std::filesystem::path& given) {
    if (!given.empty()) return given;
    std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

void noteLoads(const ScenePlan& plan, SceneLoads& loads) {
    for (const PlannedComponent& c : plan.components) {
        if (!c.kind) continue;
        if (std::find(loads.kinds.begin(), loads.kinds.end(), c.kind) == loads.kinds.end())
            loads.kinds.push_back(c.kind);
        for (const PlannedField& f : c.fields) {
            const auto& names = c.kind->buildIndexFields;
            if (!f.info || std::find(names.begin(), names.end(), f.info->name) == names.end())
                continue;
            if (const long long* index = std::get_if<long long>(&f.value))
                loads.indices.emplace_back(c.kind->name + "." + f.info->name, *index);
        }
    }
}

// Runs the custom field readers of `plan` on a scene that is thrown away.
void checkCustomFields(const ScenePlan& plan, ContentErrors& errors) {
    HeadlessBackend backend;
    Engine engine(backend);
    Scene scratch(engine, plan.sceneName, -1);
    buildPlan(plan, scratch, errors);
}

}  // namespace

std::vector<std::string> validateSceneContent(const KindRegistry& kinds, std::string_view text,
                                              std::string_view fileName,
                                              std::string_view expectedScene,
                                              const std::filesystem::path& contentRoot,
                                              SceneLoads* loads, const NameChecks& names) {
    ContentErrors errors{std::string(fileName)};
    try {
        HeadlessBackend files;  // reads included files from disk, as the engine's backends do
        const std::filesystem::path root = rootFor(fileName, contentRoot);
        IncludeReader readInclude = [&files, &root](const std::filesystem::path& path,
                                                    std::string& error) {
            return readContentFile(files, root, path, error);
        };
        JsonParseResult doc;
        ScenePlan plan;
        std::vector<std::any> levels;
        check(kinds, text, expectedScene, readInclude, doc, plan, levels, errors);
        if (loads) noteLoads(plan, *loads);
        // Custom fields of the entries that passed are worth checking even when
        // others failed: one run reports as much as it can.
        if (doc.ok() && plan.hasCustomFields && !errors.full()) checkCustomFields(plan, errors);
        if (doc.ok() && names.clipHasSound)
            checkNames(plan, "SoundSource", "clip", names.clipHasSound, "no sound plays for it",
                       errors);
        if (doc.ok() && names.iconIsDrawn)
            checkNames(plan, "Button", "icon", names.iconIsDrawn, "no such icon is drawn", errors);
    } catch (const std::exception& e) {
        errors.add(1, 1, std::string("content could not be checked: ") + e.what());
    }
    return errors.lines();
}

int countDeclaredLevels(const KindRegistry& kinds, std::string_view text,
                        std::string_view fileName) {
    ContentErrors errors{std::string(fileName)};
    try {
        HeadlessBackend files;
        const std::filesystem::path root = rootFor(fileName, {});
        IncludeReader readInclude = [&files, &root](const std::filesystem::path& path,
                                                    std::string& error) {
            return readContentFile(files, root, path, error);
        };
        JsonParseResult doc = parseJson(text, errors.fileName());
        if (!doc.ok()) return 0;
        return static_cast<int>(planScene(doc.root, kinds, {}, errors, readInclude).levels.size());
    } catch (const std::exception&) {
        return 0;
    }
}

bool loadSceneContent(Scene& scene, std::string_view text, std::string_view fileName,
                      std::string& errorText, const std::filesystem::path& contentRoot) {
    ContentErrors errors{std::string(fileName)};
    try {
        Backend& backend = scene.engine().backend();
        const std::filesystem::path root = rootFor(fileName, contentRoot);
        IncludeReader readInclude = [&backend, &root](const std::filesystem::path& path,
                                                      std::string& error) {
            return readContentFile(backend, root, path, error);
        };
        JsonParseResult doc;
        ScenePlan plan;
        std::vector<std::any> levels;
        if (check(scene.engine().kinds(), text, scene.name(), readInclude, doc, plan, levels,
                  errors)) {
            if (plan.hasCustomFields) checkCustomFields(plan, errors);
            // Readers depend only on their JSON and the names, so one that passed
            // on the scratch scene passes here: the scene is built whole or not at all.
            if (errors.empty()) {
                buildPlan(plan, scene, errors);
                scene.setLevels(std::move(levels));
            }
        }
    } catch (const std::exception& e) {
        errors.add(1, 1, std::string("content could not be loaded: ") + e.what());
    }
    errorText = joinLines(errors.lines());
    return errors.empty();
}

}  // namespace ts
