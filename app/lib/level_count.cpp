/*
 * Sets the game's level count from the content's level scene and checks a requested level index
 * against it. It reads through a headless backend and a registry of its own, so no engine is
 * needed.
 */
#include "app/lib/level_count.h"

#include <vector>

#include "app/lib/game_kinds.h"
#include "game/frontend/completion_keys.h"
#include "platform/backend/headless_backend.h"
#include "platform/content/content_catalog.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/kind_registry.h"

namespace ts {

std::string readLevelCount(const std::filesystem::path& contentDir, std::optional<int> level) {
    HeadlessBackend files;
    ContentCatalog catalog;
    std::vector<std::string> errors;
    catalog.load(files, contentDir, errors);
    int count = 0;
    if (const CatalogEntry* entry = catalog.find(kLevelSceneName)) {
        const std::filesystem::path file = contentDir / entry->file;
        std::string error;
        if (std::optional<std::string> text = files.readFile(file, error)) {
            KindRegistry kinds;
            registerGameKinds(kinds);
            count = countDeclaredLevels(kinds, *text, file.string());
        }
    }
    // A missing scene entry, an unreadable file or a count of 0 all end up as 5 levels.
    setLevelCount(count > 0 ? count : 5);
    // Indices start at 0: with 5 levels, 4 passes and 5 is refused with "from 0 to 4".
    if (level && *level >= levelCount())
        return "--level: expected a level index from 0 to " + std::to_string(levelCount() - 1) +
               ", found \"" + std::to_string(*level) + "\"";
    return "";
}

}  // namespace ts
