/*
 * Runs real game content without a display for the benchmarks. A ContentEngine loads a content
 * folder's catalog and builds the engine and advertising service around it; a LevelRun loads one
 * scene into that and steps it, replaying a script or with the locomotives driving. The level
 * index travels through the static Menu::levelNo, which belongs to no single engine.
 */
#include "bench/content_engine.h"

#include <stdexcept>

#include "app/lib/game_kinds.h"
#include "app/lib/scenario_player.h"
#include "game/frontend/menu.h"
#include "packages/ads/ad_service.h"
#include "packages/rail/locomotive_controller.h"
#include "platform/content/content_catalog.h"
#include "platform/scene/scene_object.h"

namespace ts::bench {

ContentEngine::ContentEngine(const std::string& contentDir)
    : backend(1.0 / kFrameSeconds), engine(backend) {
    registerGameKinds(engine.kinds());
    ContentCatalog catalog;
    std::vector<std::string> errors;
    // An empty scene list also fails, because front() below needs an entry; the message may then
    // hold only its first line.
    if (!catalog.load(backend, contentDir, errors) || catalog.scenes().empty()) {
        std::string text = "content " + contentDir + " does not load";
        for (const std::string& e : errors) text += "\n" + e;
        throw std::runtime_error(text);
    }
    registerBuildList(engine, catalog, contentDir);
    first_ = catalog.scenes().front().name;
    ads_ = std::make_unique<AdService>(engine);
}

// Defaulted here because the header only forward-declares AdService, and unique_ptr needs the
// complete type to delete it.
ContentEngine::~ContentEngine() = default;

Scene& ContentEngine::load(const std::string& scene, int level) {
    Menu::levelNo = level;
    Scene* s = engine.loadSceneNow(scene);
    if (!s) throw std::runtime_error("scene \"" + scene + "\" did not load");
    return *s;
}

void ContentEngine::frame() {
    engine.runFrame(kFrameSeconds);
    ads_->advance(engine.realFrameTime());
}

std::string levelBenchScene() {
    if (haveShippedLevels()) return kLevelScene;
    HeadlessBackend files;
    ContentCatalog catalog;
    std::vector<std::string> errors;
    if (!catalog.load(files, levelContentDir(), errors) || catalog.scenes().empty())
        throw std::runtime_error("content " + levelContentDir() + " does not load");
    return catalog.scenes().front().name;
}

void driveTrains(Scene& scene) {
    for (const auto& o : scene.allObjects())
        for (const auto& c : o->components()) {
            auto* loco = dynamic_cast<LocomotiveController*>(c.get());
            if (!loco || !loco->enabledInHierarchy()) continue;
            loco->setEngineOn(true);
            loco->setAcceleration(1);
        }
}

std::filesystem::path levelScript(int level) {
    // Index 0 gives scripts/level1.script.
    std::filesystem::path file = std::filesystem::path(gameContentDir()) / "scripts" /
                                 ("level" + std::to_string(level + 1) + ".script");
    return std::filesystem::exists(file) ? file : std::filesystem::path();
}

LevelRun::LevelRun(const std::string& contentDir, const std::string& scene, int level,
                   const std::filesystem::path& script)
    : engine_(contentDir) {
    if (!script.empty()) {
        // Parsed before the scene loads, so a bad script throws without the cost of a load.
        ScriptParseResult parsed = loadScript(script, &engine_.engine.kinds());
        if (!parsed.ok()) throw std::runtime_error(parsed.error);
        player_ = std::make_unique<ScriptPlayer>(engine_.engine, std::move(parsed.script));
    }
    scene_ = &engine_.load(scene, level);
    if (!player_) {
        engine_.frame();
        driveTrains(*scene_);
    }
}

LevelRun::~LevelRun() = default;

void LevelRun::frame() {
    engine_.frame();
    if (player_) player_->runDue(engine_.engine.time());
}

// The tolerance keeps rounding in the summed frame times from adding an extra frame. This can
// return early when the run ends, so callers check running() afterwards.
void LevelRun::runUntil(double seconds) {
    while (running() && engine_.engine.time() + kTimeEpsilon < seconds) frame();
}

bool LevelRun::running() const {
    if (engine_.engine.quitRequested()) return false;
    // Compares addresses only, since scene_ may dangle once the engine has dropped the scene.
    for (const auto& s : engine_.engine.scenes())
        if (s.get() == scene_) return true;
    return false;
}

}  // namespace ts::bench
