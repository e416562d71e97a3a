/*
 * Turns a parsed scene file into a ScenePlan, a checked description that the loader can build
 * without going back to names. Reading goes in two passes: the first walks the object tree,
 * pulling in included files where they stand, and records objects, components and levels; the
 * second reads component fields, when every name that a reference may use is known. Objects and
 * components refer to each other by index, while values are kept as pointers into the JSON
 * documents. Problems go to the shared ContentErrors and reading carries on where it can, so one
 * run reports many of them.
 */
#include "platform/content/scene_plan.h"

#include <cfloat>
#include <climits>
#include <filesystem>
#include <optional>

#include "platform/content/content_errors.h"
#include "platform/content/content_path.h"
#include "platform/content/json.h"

namespace ts {

namespace {

// Children nest two JSON levels per object, and the JSON reader stops at 256, so
// this only gives a clearer message than the reader would.
constexpr int kMaxObjectDepth = 100;

// Ends in ": " so that a message can be appended directly. A nameless object gives an empty
// prefix, and its messages then rest on the position alone.
std::string objectContext(const std::string& name) {
    return name.empty() ? std::string() : "object " + inQuotes(name) + ": ";
}

// Checks before a double is narrowed to float, since converting a value outside the float range is
// undefined in C++. For example 1e39 is refused, as FLT_MAX is about 3.4e38. Infinity and NaN fail
// the comparisons too.
bool isFloatRange(double v) {
    return v >= -FLT_MAX && v <= FLT_MAX;
}

// Holds the state of one planning run. The read methods for the object tree call each other
// recursively and append to plan_; run then goes over the planned components for their fields. An
// instance serves for one run, because the plan is moved out at the end.
class Planner {
  public:
    // Puts the scene file's own name at index 0 of plan_.files, the index that inFile(0) goes back
    // to. The three arguments are kept by reference and must outlive the planner.
    Planner(const KindRegistry& kinds, ContentErrors& errors, const IncludeReader& readInclude)
        : kinds_(kinds), errors_(errors), readInclude_(readInclude) {
        plan_.files.push_back(errors.fileName());
        file_ = errors.currentFile();
    }

    ScenePlan run(const JsonValue& root, std::string_view expectedScene) {
        readTop(root, expectedScene);
        // Fields wait until the whole tree is read, so a reference may name an object that comes
        // later or in another file, and a per-level list can be measured against the final number
        // of levels. Nothing is added to plan_.components during this loop, which keeps the
        // reference c valid.
        for (PlannedComponent& c : plan_.components) {
            if (errors_.full()) break;
            // Components of several files sit in one list, so the current file is switched for
            // each; otherwise a message would pair this component's line with another file's name.
            inFile(c.file);
            readFields(c);
        }
        inFile(0);
        // A member is not moved implicitly on return, hence the std::move. Pointers into included
        // documents survive it, because each document has its own heap allocation.
        return std::move(plan_);
    }

  private:
    // Checks the top-level members and then reads the objects. The list is only remembered during
    // the loop and read after it, so the order of the members in the file does not affect the
    // plan. A file without "objects" is accepted and plans an empty scene.
    void readTop(const JsonValue& root, std::string_view expectedScene) {
        if (!root.isObject()) {
            errors_.add(root, "a scene file is a JSON object, found " + describe(root));
            return;
        }
        const JsonValue* objects = nullptr;
        bool named = false;
        for (const auto& [key, value] : root.members()) {
            if (key == "scene") {
                // Set before the value is checked, so that a "scene" of the wrong kind gets one
                // message and is not reported as missing as well.
                named = true;
                if (!value.isString() || value.asString().empty()) {
                    errors_.add(value, "\"scene\" is the scene's name, a non-empty string; found " +
                                           describe(value));
                    continue;
                }
                plan_.sceneName = value.asString();
                // An empty expectedScene switches this comparison off, as countDeclaredLevels does
                // when it plans a file only to count levels.
                if (!expectedScene.empty() && plan_.sceneName != expectedScene)
                    errors_.add(value, "scene " + inQuotes(plan_.sceneName) +
                                           " does not match its build list entry " +
                                           inQuotes(expectedScene));
            } else if (key == "sky") {
                if (!value.isString()) {
                    errors_.add(value, "\"sky\" is a material name, found " + describe(value));
                    continue;
                }
                plan_.hasSky = true;
                plan_.sky = value.asString();
            } else if (key == "objects") {
                objects = &value;
            } else {
                errors_.add(value, "unknown member " + inQuotes(key) +
                                       " (a scene has \"scene\", \"sky\" and \"objects\")");
            }
        }
        if (!named) errors_.add(root, "the scene file has no \"scene\" name");
        if (objects) readObjectList(*objects, -1, "", 0);
    }

    // Reads the entries of one list, all under the same parent (-1 for none). depth is 0 for the
    // scene's own list and grows by one for each "children" list and each include, so lists at
    // depths 0 to 99 are read and one at depth 100 is refused. It keeps counting across included
    // files, while the JSON reader counts its nesting afresh in each.
    void readObjectList(const JsonValue& list, int parent, const std::string& context, int depth) {
        if (!list.isArray()) {
            errors_.add(list, context + "expected a list of objects, found " + describe(list));
            return;
        }
        if (depth >= kMaxObjectDepth) {
            errors_.add(list, context + "objects nest too deep (more than " +
                                  std::to_string(kMaxObjectDepth) + " levels)");
            return;
        }
        for (const JsonValue& item : list.items()) {
            if (errors_.full() || tooLarge_) return;
            // The presence of "include" alone decides how an entry is read. One that also has a
            // "name" is still an include, and the name is reported as an unknown member.
            if (item.isObject() && item.find("include")) {
                readInclude(item, parent, depth);
            } else {
                readObject(item, parent, depth);
            }
        }
    }

    // Sets both notions of the current file together: file_ is stored in planned objects and
    // components, errors_ uses its own for messages. Changing one alone would make positions and
    // file names disagree.
    void inFile(int file) {
        file_ = file;
        errors_.setFile(file);
    }

    // {"include": "path"}: the objects of that file, read in place of the entry.
    void readInclude(const JsonValue& j, int parent, int depth) {
        const JsonValue& path = *j.find("include");
        for (const auto& [key, value] : j.members())
            if (key != "include")
                errors_.add(value, "unknown member " + inQuotes(key) +
                                       " (an include entry has only \"include\")");
        if (!path.isString()) {
            errors_.add(path, "\"include\" is the path of a content file, found " + describe(path));
            return;
        }
        // The checks from here to the read run before any file is opened, so a refused path, a
        // cycle or an exceeded bound costs no disk access.
        const std::string& relative = path.asString();
        if (!isContentPath(relative)) {
            errors_.add(path, "include " + inQuotes(relative) +
                                  " must be a relative path inside the content folder");
            return;
        }
        if (!readInclude_) {
            errors_.add(path, "include " + inQuotes(relative) + ": includes cannot be read here");
            return;
        }
        const std::filesystem::path full =
            std::filesystem::path(errors_.fileName()).parent_path() / relative;
        // Normalizing folds "." and ".." parts, so that one file reached by differently written
        // paths compares equal in the cycle check below. The comparison is by text and does not
        // follow symbolic links.
        const std::string fullName = full.lexically_normal().string();
        // Bounds the total, which the nesting bound does not: a file may be included repeatedly
        // without any cycle. With three files in a chain, each included twice by the one before,
        // there are already 2 + 4 + 8 = 14 reads.
        if (includedFiles_ >= kMaxIncludedFiles) {
            errors_.add(path, "include " + inQuotes(relative) + ": the scene includes more than " +
                                  std::to_string(kMaxIncludedFiles) +
                                  " files in all (counting each time a file is included)");
            // Makes every enclosing readObjectList stop at its next entry; without it each further
            // include would repeat this message.
            tooLarge_ = true;
            return;
        }
        if (static_cast<int>(includeStack_.size()) >= kMaxIncludeDepth) {
            errors_.add(path, "include " + inQuotes(relative) + ": includes nest more than " +
                                  std::to_string(kMaxIncludeDepth) + " deep");
            return;
        }
        // Looks only at files that are still open, so including the same file twice side by side
        // is allowed. If a.json includes b.json and b.json includes a.json, the stack holds both
        // when the second a.json is met, and it is refused there.
        for (const std::string& open : includeStack_) {
            if (open == fullName) {
                errors_.add(path, "include " + inQuotes(relative) + " includes itself (through " +
                                      inQuotes(open) + ")");
                return;
            }
        }
        // Counted before the read, so a file that cannot be read uses up one of the allowed
        // includes too.
        ++includedFiles_;
        std::string readError;
        std::optional<std::string> text = readInclude_(full, readError);
        if (!text) {
            errors_.add(path, "include " + inQuotes(relative) + ": " + readError);
            return;
        }

        // Remembered so that the entries after this include are again reported under the file that
        // holds them.
        const int outer = file_;
        const int file = errors_.addFile(fullName);
        // Grows together with the list in errors_, because the file index stored in an object is
        // also used to look up its name in plan_.files.
        plan_.files.push_back(fullName);
        inFile(file);
        JsonParseResult doc = parseJson(*text, fullName);
        if (!doc.ok()) {
            errors_.addLine(doc.error);
        } else {
            // The plan owns the document, since planned components, fields and levels point into
            // it after this method has returned. Allocating each one separately keeps those
            // pointers valid when the vector grows.
            plan_.includedDocuments.push_back(std::make_unique<JsonValue>(std::move(doc.root)));
            const JsonValue& root = *plan_.includedDocuments.back();
            // find answers nullptr for a value that is not an object, so the kind is tested first
            // below; otherwise a file holding a list would be reported as lacking "objects".
            const JsonValue* objects = root.find("objects");
            if (!root.isObject()) {
                errors_.add(root, "an included file is a JSON object {\"objects\": [...]}, found " +
                                      describe(root));
            } else if (!objects) {
                errors_.add(root, "the included file has no \"objects\"");
            } else {
                for (const auto& [key, value] : root.members()) {
                    if (key == "level") {
                        // Levels are numbered by their order here. A file's own level is recorded
                        // before its objects are read, so it comes ahead of the levels of files it
                        // includes in turn. A file included twice adds its level twice.
                        plan_.levels.push_back({file, &value});
                    } else if (key != "objects") {
                        errors_.add(value, "unknown member " + inQuotes(key) +
                                               " (an included file has \"objects\" and, for a "
                                               "level, \"level\")");
                    }
                }
                // On the stack only while its objects are read. A file that fails to parse never
                // gets here, and the pop afterwards is what lets a later entry include the same
                // file again.
                includeStack_.push_back(fullName);
                // The parent is passed on unchanged: included objects become siblings of the
                // entries around the include, not children of a new object.
                readObjectList(*objects, parent, "", depth + 1);
                includeStack_.pop_back();
            }
        }
        inFile(outer);
    }

    // Plans one object, then its components and children. A bad member is reported and keeps its
    // default, and the object is planned even without a valid name, so that everything below it is
    // still checked in the same run.
    void readObject(const JsonValue& j, int parent, int depth) {
        if (!j.isObject()) {
            errors_.add(j, "an object entry is a JSON object, found " + describe(j));
            return;
        }
        // Tested before anything is added, so plan_.objects never grows past the bound, whichever
        // files the objects come from.
        if (plan_.objects.size() >= kMaxSceneObjects) {
            errors_.add(j, "the scene holds more than " + std::to_string(kMaxSceneObjects) +
                               " objects, its included files counted");
            tooLarge_ = true;
            return;
        }
        // The place this object will take. It holds because nothing else is added to plan_.objects
        // before the push_back below; the name index already relies on it.
        const int index = static_cast<int>(plan_.objects.size());
        PlannedObject o;
        o.parent = parent;
        o.file = file_;
        o.line = j.line;

        const JsonValue* nameJson = j.find("name");
        std::string name;
        if (!nameJson) {
            errors_.add(j, "the object has no \"name\"");
        } else if (!nameJson->isString() || nameJson->asString().empty()) {
            errors_.add(*nameJson,
                        "an object's \"name\" is a non-empty string, found " + describe(*nameJson));
        } else {
            name = nameJson->asString();
            // Several objects may share a name without an error. It only matters when a reference
            // uses that name, so every carrier is recorded here and resolve judges it later.
            plan_.objectsByName[name].push_back(index);
        }
        const std::string context = objectContext(name);

        const JsonValue* components = nullptr;
        const JsonValue* children = nullptr;
        o.name = name;
        for (const auto& [key, value] : j.members()) {
            if (key == "name") continue;
            if (key == "tag") {
                if (value.isString()) {
                    o.hasTag = true;
                    o.tag = value.asString();
                } else {
                    errors_.add(value, context + "\"tag\" is a string, found " + describe(value));
                }
            } else if (key == "active") {
                if (value.isBool()) {
                    o.active = value.asBool();
                } else {
                    errors_.add(value,
                                context + "\"active\" is true or false, found " + describe(value));
                }
            } else if (key == "position" || key == "rotation" || key == "scale") {
                // readVector has already reported a bad value when it gives nothing, and the
                // default then stays. Otherwise the conditional expression below picks the member
                // that is assigned.
                std::optional<Vec3> v = readVector(value, context + "\"" + key + "\": ");
                if (!v) continue;
                (key == "position" ? o.position : key == "rotation" ? o.rotation : o.scale) = *v;
            } else if (key == "components") {
                components = &value;
            } else if (key == "children") {
                children = &value;
            } else {
                errors_.add(value, context + "unknown member " + inQuotes(key) +
                                       " (an object has name, tag, active, position, rotation, "
                                       "scale, components and children)");
            }
        }
        // Added before its children are read, so a parent's index is always lower than its
        // children's. buildPlan creates objects in this order and looks the parent up among those
        // already made.
        plan_.objects.push_back(std::move(o));
        // Keeps componentsOf_ parallel to plan_.objects, with an empty list for an object that has
        // no components; readComponent and resolve index it by object.
        componentsOf_.emplace_back();

        if (components) {
            if (!components->isArray()) {
                errors_.add(*components,
                            context + "\"components\" is a list, found " + describe(*components));
            } else {
                for (const JsonValue& c : components->items()) {
                    if (errors_.full()) return;
                    readComponent(c, index, context);
                }
            }
        }
        if (children) readObjectList(*children, index, context + "\"children\": ", depth + 1);
    }

    // First pass over a component entry: its kind and enabled flag. Fields are
    // read once every object and component is known.
    void readComponent(const JsonValue& j, int object, const std::string& context) {
        if (!j.isObject()) {
            errors_.add(j, context + "a component entry is a JSON object, found " + describe(j));
            return;
        }
        const JsonValue* kindJson = j.find("kind");
        if (!kindJson) {
            errors_.add(j, context + "the component has no \"kind\"");
            return;
        }
        if (!kindJson->isString()) {
            errors_.add(*kindJson, context + "\"kind\" is a component kind name, found " +
                                       describe(*kindJson));
            return;
        }
        const KindInfo* kind = kinds_.find(kindJson->asString());
        if (!kind) {
            errors_.add(*kindJson,
                        context + "unknown component kind " + inQuotes(kindJson->asString()));
            return;
        }
        // buildPlan calls create for every planned component, so a kind that has none must not get
        // into the plan.
        if (!kind->create) {
            errors_.add(*kindJson, context + "component kind " + inQuotes(kind->name) +
                                       " cannot be created from content");
            return;
        }
        PlannedComponent c;
        c.kind = kind;
        c.object = object;
        c.file = file_;
        // Only the address is kept, for readFields in the second pass. The document must therefore
        // live at least as long as the plan.
        c.json = &j;
        // A wrong "enabled" is reported but the component is still planned, enabled as by default.
        // Dropping it would also turn every reference to it into an error.
        if (const JsonValue* enabled = j.find("enabled")) {
            if (enabled->isBool()) {
                c.enabled = enabled->asBool();
            } else {
                errors_.add(*enabled, context + kind->name +
                                          ": \"enabled\" is true or false, found " +
                                          describe(*enabled));
            }
        }
        // The index is taken before the push_back below, while the size still equals the place the
        // component will get.
        componentsOf_[static_cast<std::size_t>(object)].push_back(
            static_cast<int>(plan_.components.size()));
        plan_.components.push_back(std::move(c));
    }

    // Second pass over one component: converts the members that are present, then looks for
    // required ones that are absent. Only fields that readField accepts are added to the
    // component, so the loader sets nothing for the others.
    void readFields(PlannedComponent& c) {
        const std::string& objectName = plan_.objects[static_cast<std::size_t>(c.object)].name;
        // Has no ": " at its end, unlike the contexts handed to readField, because a field name or
        // a list index may still follow.
        const std::string context = objectContext(objectName) + c.kind->name;
        for (const auto& [key, value] : c.json->members()) {
            if (errors_.full()) return;
            // Both were dealt with in readComponent and are not fields of the kind.
            if (key == "kind" || key == "enabled") continue;
            const FieldInfo* f = c.kind->field(key);
            if (!f) {
                errors_.add(value, context + ": unknown field " + inQuotes(key));
                continue;
            }
            PlannedField pf;
            pf.info = f;
            pf.json = &value;
            if (readField(*f, value, context + "." + f->name + ": ", pf))
                c.fields.push_back(std::move(pf));
        }
        // Goes by presence only. A required field that is present but null or of the wrong kind
        // has been reported by readField and does not get a second message here.
        for (const FieldInfo& f : c.kind->fields) {
            if (f.optional) continue;
            if (!c.json->find(f.name))
                errors_.add(*c.json, context + "." + f.name + ": required field is missing");
        }
    }

    // Converts one field's value; false (after reporting, unless the value is an
    // allowed null) when there is nothing to set.
    bool readField(const FieldInfo& f, const JsonValue& v, const std::string& context,
                   PlannedField& out) {
        // An optional field given as null is treated as if it were left out, so the component
        // keeps its own value. Custom fields are let through, as their own reader decides what
        // null means.
        if (v.isNull() && f.type != FieldType::Custom) {
            if (!f.optional) errors_.add(v, context + "required field may not be null");
            return false;
        }
        // Returns false so that a case can report and leave in a single statement.
        auto expected = [&](std::string_view what) {
            errors_.add(v, context + "expected " + std::string(what) + ", found " + describe(v));
            return false;
        };
        switch (f.type) {
            case FieldType::Bool:
                if (!v.isBool()) return expected("true or false");
                out.value = v.asBool();
                return true;
            case FieldType::Int: {
                if (!v.isNumber()) return expected("an integer");
                // Goes by how the number is written, not by its value: 3 is accepted, while 3.0
                // and 3e0 are refused.
                if (!v.isInteger()) {
                    errors_.add(v, context +
                                       "expected an integer, found a number with a fraction "
                                       "or exponent");
                    return false;
                }
                double n = v.asNumber();
                // Compared as a double before the conversion, so the cast below cannot overflow.
                // 2147483647 passes and 2147483648 is refused where int has 32 bits.
                if (n < static_cast<double>(INT_MIN) || n > static_cast<double>(INT_MAX)) {
                    errors_.add(v, context + "integer out of range (" + std::to_string(INT_MIN) +
                                       ".." + std::to_string(INT_MAX) + ")");
                    return false;
                }
                out.value = static_cast<long long>(n);
                return true;
            }
            case FieldType::Float:
                if (!v.isNumber()) return expected("a number");
                if (!isFloatRange(v.asNumber())) {
                    errors_.add(v, context + "number out of range");
                    return false;
                }
                out.value = v.asNumber();
                return true;
            case FieldType::String:
                if (!v.isString()) return expected("a string");
                out.value = v.asString();
                return true;
            case FieldType::Vector: {
                std::optional<Vec3> vec = readVector(v, context);
                if (!vec) return false;
                out.value = *vec;
                return true;
            }
            case FieldType::Object:
            case FieldType::Component: {
                if (!v.isString()) return expected("an object name");
                // resolve has reported the reason when it gives -1; the field is then dropped
                // rather than set to null.
                int ref = resolve(f, v, context);
                if (ref < 0) return false;
                out.refs.push_back(ref);
                return true;
            }
            case FieldType::ObjectList:
            case FieldType::ComponentList:
                return readList(f, v, context, out);
            case FieldType::Custom:
                if (!f.read) {
                    errors_.add(v, context + "this field cannot be read from content");
                    return false;
                }
                // The value is not converted here; the loader later calls the field's reader with
                // the JSON that pf.json points to. This flag tells it that a trial build in a
                // scratch scene is needed to find such errors.
                plan_.hasCustomFields = true;
                return true;
        }
        return false;
    }

    // Resolves each entry to an index, with -1 standing for null. It goes on after a bad entry so
    // that the others are checked too, but a single failure makes the result false and the caller
    // then discards the whole list.
    bool readList(const FieldInfo& f, const JsonValue& v, const std::string& context,
                  PlannedField& out) {
        if (!v.isArray()) {
            errors_.add(v, context + "expected a list of object names, found " + describe(v));
            return false;
        }
        const auto& items = v.items();
        bool ok = true;
        // The count is final here because all included files were read in the first pass. With 3
        // levels declared, a list of 2 is refused; its entries are still checked.
        if (f.perLevel && items.size() != static_cast<std::size_t>(plan_.levelCount())) {
            errors_.add(v, context + "a per-level list has " + std::to_string(plan_.levelCount()) +
                               " entries (one per level), found " + std::to_string(items.size()));
            ok = false;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (errors_.full()) return false;
            const JsonValue& item = items[i];
            // Cuts the closing ": " off the context to insert the index, so "Lever.targets: "
            // becomes "Lever.targets[1]: " for the second entry. The context passed in must end in
            // those two characters.
            const std::string entry =
                context.substr(0, context.size() - 2) + "[" + std::to_string(i) + "]: ";
            if (item.isNull()) {
                if (!f.optional) {
                    errors_.add(item, entry + "entries of a required list may not be null");
                    ok = false;
                }
                // A null keeps its place in the list, so later entries stay at their own
                // positions; the loader turns the -1 into a null pointer.
                out.refs.push_back(-1);
            } else if (!item.isString()) {
                errors_.add(item,
                            entry + "expected an object name or null, found " + describe(item));
                ok = false;
            } else {
                int ref = resolve(f, item, entry);
                // resolve has run before ok is looked at, so each bad entry gets its own message
                // even after an earlier one failed.
                ok = ok && ref >= 0;
                out.refs.push_back(ref);
            }
        }
        return ok;
    }

    // The object (Object fields) or component (Component fields) that `name`
    // refers to, or -1 after reporting.
    int resolve(const FieldInfo& f, const JsonValue& name, const std::string& context) {
        auto it = plan_.objectsByName.find(name.asString());
        if (it == plan_.objectsByName.end()) {
            errors_.add(name, context + "no object named " + inQuotes(name.asString()));
            return -1;
        }
        // Carriers from all files count, since the scene file and its includes share one set of
        // names. None of them is picked, because that would make the result depend on file order.
        if (it->second.size() > 1) {
            errors_.add(name, context + ambiguityMessage(plan_, name.asString(), file_));
            return -1;
        }
        const int object = it->second.front();
        if (f.type == FieldType::Object || f.type == FieldType::ObjectList) return object;
        // With several components of the wanted kind on the object, the first in file order is
        // taken. A component entry that was refused in the first pass is not in this list and
        // counts as absent.
        for (int c : componentsOf_[static_cast<std::size_t>(object)]) {
            if (plan_.components[static_cast<std::size_t>(c)].kind->name == f.componentKind)
                return c;
        }
        errors_.add(name, context + "object " + inQuotes(name.asString()) + " has no " +
                              f.componentKind + " component");
        return -1;
    }

    // Reads two or three numbers, a missing third being 0: [4, 5] gives (4, 5, 0). Anything else
    // is reported once for the whole value, and nothing is returned.
    std::optional<Vec3> readVector(const JsonValue& v, const std::string& context) {
        // Empty when v is not an array, so the loop below does nothing and the isArray test alone
        // decides.
        const auto& items = v.items();
        bool ok = v.isArray() && (items.size() == 2 || items.size() == 3);
        for (const JsonValue& item : items)
            ok = ok && item.isNumber() && isFloatRange(item.asNumber());
        if (!ok) {
            errors_.add(v, context + "expected [x, y, z] or [x, y] with numbers, found " +
                               (!v.isArray() ? describe(v)
                                : items.size() == 1
                                    ? std::string("a list of 1 entry")
                                    : "a list of " + std::to_string(items.size()) + " entries"));
            return std::nullopt;
        }
        // Narrowing to float is defined here, as every entry has passed isFloatRange above.
        auto at = [&](std::size_t i) {
            return i < items.size() ? static_cast<float>(items[i].asNumber()) : 0.0f;
        };
        return Vec3{at(0), at(1), at(2)};
    }

    const KindRegistry& kinds_;
    ContentErrors& errors_;
    const IncludeReader& readInclude_;
    // Its lists are only appended to while files are read, so indices into them stay right.
    // Pointers or references to their elements would not survive a reallocation, which is why
    // parents and targets are stored as indices.
    ScenePlan plan_;
    int file_ = 0;                                // the file being read
    std::vector<std::string> includeStack_;       // the included files being read, outermost first
    int includedFiles_ = 0;                       // includes read so far, repeats counted
    bool tooLarge_ = false;                       // a size bound was hit: read no further
    std::vector<std::vector<int>> componentsOf_;  // component indices by object index
};

}  // namespace

// The plan points into root, so the caller must keep that document alive for as long as it uses
// the plan. Included documents are owned by the plan itself. The planner is a temporary, so the
// references it holds need to last only for this call.
ScenePlan planScene(const JsonValue& root, const KindRegistry& kinds,
                    std::string_view expectedScene, ContentErrors& errors,
                    const IncludeReader& readInclude) {
    return Planner(kinds, errors, readInclude).run(root, expectedScene);
}

std::string ambiguityMessage(const ScenePlan& plan, std::string_view name, int fromFile) {
    std::string lines;
    if (auto it = plan.objectsByName.find(name); it != plan.objectsByName.end()) {
        const std::vector<int>& carriers = it->second;
        // One carrier outside fromFile is enough to put the file name before every line number,
        // since bare numbers from different files could not be told apart.
        bool elsewhere = false;
        for (int c : carriers)
            elsewhere = elsewhere || plan.objects[static_cast<std::size_t>(c)].file != fromFile;
        for (std::size_t i = 0; i < carriers.size() && i < 3; ++i) {
            if (i) lines += i + 1 == carriers.size() ? " and " : ", ";
            const PlannedObject& o = plan.objects[static_cast<std::size_t>(carriers[i])];
            const std::size_t file = static_cast<std::size_t>(o.file);
            if (elsewhere && file < plan.files.size()) lines += plan.files[file] + ":";
            lines += std::to_string(o.line);
        }
        if (carriers.size() > 3) lines += " and " + std::to_string(carriers.size() - 3) + " more";
    }
    return "reference " + inQuotes(name) + " is ambiguous: the objects at lines " + lines +
           " carry that name";
}

}  // namespace ts
