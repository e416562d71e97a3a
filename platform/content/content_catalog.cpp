/*
 * Turns the build list text into an ordered list of scenes, feeds that list to the engine, and
 * checks all content without running the game. load fetches the text and hands it to read, which
 * fills scenes_ and reports problems through ContentErrors. An entry's place in scenes_ is its
 * build index, so order matters to both registerBuildList and checkAllContent. registerBuildList
 * reads no scene file itself; it stores a loader for each entry that runs when the scene loads.
 * checkAllContent reads every listed scene straight away and then compares the scenes that content
 * and kinds load with the list.
 */
#include "platform/content/content_catalog.h"

#include <algorithm>
#include <map>

#include "platform/backend/headless_backend.h"
#include "platform/content/content_errors.h"
#include "platform/content/content_path.h"
#include "platform/content/json.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/file/printable.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/scene.h"

namespace ts {

bool ContentCatalog::read(std::string_view text, std::string_view fileName,
                          std::vector<std::string>& out) {
    // The old state goes first, so a text that does not parse leaves an empty catalog under the
    // new file name rather than the scenes of an earlier read.
    fileName_ = std::string(fileName);
    scenes_.clear();
    ContentErrors errors{fileName_};
    JsonParseResult doc = parseJson(text, fileName);
    if (!doc.ok()) {
        // The parser stops at its first error and has already put file, line and column in front
        // of it, so the line bypasses ContentErrors.
        out.push_back(doc.error);
        return false;
    }
    const JsonValue& root = doc.root;
    const JsonValue* list = root.find("scenes");
    // find returns null on a value that is not an object, so this test has to come before the one
    // for a missing list; otherwise a root such as [] would be reported as lacking "scenes".
    if (!root.isObject()) {
        errors.add(root, "a build list is a JSON object, found " + describe(root));
    } else if (!list) {
        errors.add(root, "the build list has no \"scenes\"");
    } else if (!list->isArray()) {
        errors.add(*list, "\"scenes\" is a list, found " + describe(*list));
    } else if (list->items().empty()) {
        errors.add(*list, "the build list names no scenes");
    }
    for (const auto& [key, value] : root.members())
        if (key != "scenes") errors.add(value, "unknown member " + inQuotes(key));

    // Maps each name to the value where it was first written, which supplies the line for the
    // duplicate message.
    std::map<std::string, const JsonValue*, std::less<>> seen;
    // The conditional yields a temporary copy of the items that lives as long as the loop. The
    // pointers kept in seen point into that copy, so they must not be used after the loop. A list
    // of the wrong kind gives no items.
    for (const JsonValue& item : list ? list->items() : std::vector<JsonValue>{}) {
        if (errors.full()) break;
        if (!item.isObject()) {
            errors.add(item, "a build list entry is a JSON object, found " + describe(item));
            continue;
        }
        const JsonValue* name = item.find("name");
        const JsonValue* file = item.find("file");
        bool ok = true;
        for (const auto& [key, value] : item.members()) {
            if (key != "name" && key != "file") {
                errors.add(value,
                           "unknown member " + inQuotes(key) + " (an entry has name and file)");
                ok = false;
            }
        }
        if (!name || !name->isString() || name->asString().empty()) {
            errors.add(name ? *name : item, "an entry's \"name\" is a non-empty string");
            ok = false;
        } else if (auto it = seen.find(name->asString()); it != seen.end()) {
            errors.add(*name, "scene " + inQuotes(name->asString()) +
                                  " is listed twice (first at line " +
                                  std::to_string(it->second->line) + ")");
            ok = false;
        } else {
            seen.emplace(name->asString(), name);
        }
        if (!file || !file->isString()) {
            errors.add(file ? *file : item, "an entry's \"file\" is a string, the scene file");
            ok = false;
        } else if (!isContentPath(file->asString())) {
            errors.add(*file, "scene file " + inQuotes(file->asString()) +
                                  " must be a relative path inside the content folder");
            ok = false;
        }
        // The position kept is that of the file value, where checkAllContent later reports a scene
        // file it cannot read.
        if (ok) scenes_.push_back({name->asString(), file->asString(), file->line, file->column});
    }
    std::vector<std::string> lines = errors.lines();
    out.insert(out.end(), lines.begin(), lines.end());
    // Success depends on this call's lines alone; out may already hold lines from elsewhere.
    return lines.empty();
}

bool ContentCatalog::load(Backend& backend, const std::filesystem::path& contentDir,
                          std::vector<std::string>& errors) {
    const std::filesystem::path path = contentDir / kBuildListFile;
    std::string error;
    std::optional<std::string> text = backend.readFile(path, error);
    if (!text) {
        fileName_ = path.string();
        scenes_.clear();
        errors.push_back(error);
        return false;
    }
    return read(*text, path.string(), errors);
}

// The pointer leads into scenes_ and is good until the next read or load. Names are unique there,
// because read leaves out repeated ones.
const CatalogEntry* ContentCatalog::find(std::string_view name) const {
    for (const CatalogEntry& e : scenes_)
        if (e.name == name) return &e;
    return nullptr;
}

void registerBuildList(Engine& engine, const ContentCatalog& catalog,
                       const std::filesystem::path& contentDir) {
    for (const CatalogEntry& e : catalog.scenes()) {
        std::filesystem::path path = contentDir / e.file;
        // The loader runs after this function has returned, so it holds its own copies of both
        // paths. The real location is checked again at each load, since links on disk may have
        // changed since registration. When reading fails, error is already set and the && keeps
        // the missing text from being used.
        engine.buildList().add(e.name, [path, contentDir](Scene& scene, std::string& error) {
            std::optional<std::string> text =
                readContentFile(scene.engine().backend(), contentDir, path, error);
            return text && loadSceneContent(scene, *text, path.string(), error, contentDir);
        });
    }
}

std::vector<std::string> checkAllContent(const KindRegistry& kinds,
                                         const std::filesystem::path& contentDir,
                                         const NameChecks& names) {
    std::vector<std::string> errors;
    HeadlessBackend files;  // reads from disk, as the engine's backends do
    ContentCatalog catalog;
    // The result can be dropped because a failed load has put its lines in errors; whatever
    // entries passed are still checked below.
    catalog.load(files, contentDir, errors);
    // The first scene whose content uses each kind, for the scenes those kinds load, and the
    // build indices that content names.
    std::vector<std::pair<const KindInfo*, std::string>> users;
    // With three scenes, 0 to 2 are listed, while 3 and -1 are not. The sign is tested before the
    // cast to an unsigned type.
    const auto listed = [&catalog](long long index) {
        return index >= 0 && static_cast<std::size_t>(index) < catalog.scenes().size();
    };
    for (const CatalogEntry& e : catalog.scenes()) {
        const std::filesystem::path path = contentDir / e.file;
        std::string error;
        std::optional<std::string> text = readContentFile(files, contentDir, path, error);
        if (!text) {
            // An unreadable scene file has no line to point at, so the error stands where the
            // build list names the file.
            errors.push_back(catalog.fileName() + ":" + std::to_string(e.line) + ":" +
                             std::to_string(e.column) + ": scene " + inQuotes(e.name) + ": " +
                             error);
            continue;
        }
        SceneLoads loads;
        std::vector<std::string> lines =
            validateSceneContent(kinds, *text, path.string(), e.name, contentDir, &loads, names);
        errors.insert(errors.end(), lines.begin(), lines.end());
        // Indices written in content are reported for each scene and field, unlike the kinds
        // below, which are gathered first and reported once each.
        for (const auto& [field, index] : loads.indices) {
            if (!listed(index)) {
                errors.push_back(escapedText(catalog.fileName()) + ": no scene at build index " +
                                 std::to_string(index) + ", which " + field + " in scene " +
                                 inQuotes(e.name) + " loads");
            }
        }
        for (const KindInfo* kind : loads.kinds) {
            // A linear search in a vector keeps the kinds in the order they were met, so messages
            // come out in the same order on each run; sorting by pointer would not give that.
            auto known = std::find_if(users.begin(), users.end(),
                                      [kind](const auto& user) { return user.first == kind; });
            if (known == users.end()) users.emplace_back(kind, e.name);
        }
    }
    // A scene that the game's code loads must be there, or the game stops at that point.
    for (const auto& [kind, scene] : users) {
        const std::string user =
            ", which " + kind->name + " in scene " + inQuotes(scene) + " loads";
        for (const std::string& name : kind->scenesLoaded) {
            if (!catalog.find(name)) {
                errors.push_back(escapedText(catalog.fileName()) + ": no scene named " +
                                 inQuotes(name) + user);
            }
        }
        for (int index : kind->buildIndicesLoaded) {
            if (!listed(index)) {
                errors.push_back(escapedText(catalog.fileName()) + ": no scene at build index " +
                                 std::to_string(index) + user);
            }
        }
    }
    return errors;
}

}  // namespace ts
