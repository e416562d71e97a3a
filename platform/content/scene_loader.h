#pragma once
// Scene content files (docs/content.md): a scene's objects, their hierarchy,
// flags, transforms and components with their field values, in JSON. A file is
// checked completely before anything is built; a file with any problem builds
// nothing and reports every problem found, one "file:line:column: message" line
// each. An object list may include the objects of another file (scene_plan.h);
// its problems name that file.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ts {

class KindRegistry;
struct KindInfo;
class Scene;

// Fills the empty `scene` from the content `text`, whose "scene" name must be
// the scene's own; included files are read through the engine's backend,
// relative to `fileName`'s directory, and none may really lie outside `contentRoot` (by default
// that directory) once symbolic links are followed. On any problem the scene stays empty, `errors`
// receives the error lines (newline separated) and the result is false. Nothing runs: the scene's
// steps start when the engine begins it.
bool loadSceneContent(Scene& scene, std::string_view text, std::string_view fileName,
                      std::string& errors, const std::filesystem::path& contentRoot = {});

// Checks the content `text` against `kinds` without loading it and returns the
// error lines (none when the file would load). Included files are read from
// disk relative to `fileName`'s directory. Custom fields are checked by
// building into a scene of a private engine that is thrown away. A non-empty
// What the components of a scene file (included ones too) load, for check-content's check that
// the build list holds those scenes.
struct SceneLoads {
    std::vector<const KindInfo*> kinds;  // the kinds of the components, each once
    // Build indices held by the components' index fields (KindInfo::buildIndexFields), with the
    // field as "Kind.field".
    std::vector<std::pair<std::string, long long>> indices;
};

// What the game can play and draw, for names that content gives as plain text. An empty
// check is not made.
struct NameChecks {
    std::function<bool(std::string_view clip)> clipHasSound;  // SoundSource "clip"
    std::function<bool(std::string_view icon)> iconIsDrawn;   // Button "icon"
};

// `expectedScene` is the name the file's "scene" must have; `contentRoot` is as for
// loadSceneContent. What the file's components load is added to `loads`, when given.
// With `names`, every SoundSource clip without a sound and every Button icon that is not drawn
// is an error too: content that names a sound the game cannot play or a picture it cannot show.
std::vector<std::string> validateSceneContent(const KindRegistry& kinds, std::string_view text,
                                              std::string_view fileName,
                                              std::string_view expectedScene = {},
                                              const std::filesystem::path& contentRoot = {},
                                              SceneLoads* loads = nullptr,
                                              const NameChecks& names = {});

// The number of levels the scene file `text` declares through its included
// level files (read from disk); 0 when it declares none or cannot be read.
int countDeclaredLevels(const KindRegistry& kinds, std::string_view text,
                        std::string_view fileName);

}  // namespace ts
