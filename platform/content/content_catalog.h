#pragma once
// The build list of the game's content, content/build_list.json: the scenes in
// build order, each with the scene file it is loaded from (docs/content.md).
//   {"scenes": [{"name": "Boot", "file": "boot.json"}, ...]}
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/scene_loader.h"

namespace ts {

class Backend;
class Engine;
class KindRegistry;

// The build list's file name inside a content folder.
inline constexpr const char* kBuildListFile = "build_list.json";

struct CatalogEntry {
    std::string name;  // the scene's name, which its file's "scene" repeats
    std::string file;  // relative to the content folder
    int line = 0;      // where "file" is written in the build list
    int column = 0;
};

class ContentCatalog {
  public:
    // Reads a build list. On problems returns false and appends one error line
    // each ("file:line:column: message"); entries with problems are left out so
    // that checks can go on, but a catalog that failed is not for registering.
    bool read(std::string_view text, std::string_view fileName, std::vector<std::string>& errors);
    // Reads `contentDir`/build_list.json through the backend.
    bool load(Backend& backend, const std::filesystem::path& contentDir,
              std::vector<std::string>& errors);

    const std::string& fileName() const { return fileName_; }
    const std::vector<CatalogEntry>& scenes() const { return scenes_; }
    // The entry of that scene name, or null.
    const CatalogEntry* find(std::string_view name) const;

  private:
    std::string fileName_;
    std::vector<CatalogEntry> scenes_;
};

// Appends one build list entry per catalog scene, in order. Each entry reads its
// file through the engine's backend when the scene loads and fills the scene
// with loadSceneContent; a file that cannot be read or fails fails the load.
void registerBuildList(Engine& engine, const ContentCatalog& catalog,
                       const std::filesystem::path& contentDir);

// Checks `contentDir`'s build list and every scene file it names against
// `kinds` and returns every error line (none when all content would load);
// with `names`, a SoundSource clip without a sound and a Button icon that is not drawn are
// errors too.
std::vector<std::string> checkAllContent(const KindRegistry& kinds,
                                         const std::filesystem::path& contentDir,
                                         const NameChecks& names = {});

}  // namespace ts
