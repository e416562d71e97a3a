// The shipped scenes: they pass the content check, keep the build order the
// game relies on, fill every reference, and their routes carry the events each
// level is built around, on the track where the train runs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/game_kinds.h"
#include "app/lib/trackside_main.h"
#include "game/frontend/smooth_loader.h"
#include "game/level/assign_trigger_index.h"
#include "game/level/game_manager.h"
#include "packages/rail/rail_network.h"
#include "packages/rail/switch_trigger.h"
#include "packages/render/camera.h"
#include "platform/backend/headless_backend.h"
#include "platform/content/content_catalog.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "support/source_tree.h"

namespace ts {
namespace {

using test::kContentDir;

// The 28 tags of the route-event table.
const std::vector<std::string> kRouteTags = {
    "complete",  "stopbrack", "stopanel",   "lefttrun",     "Righttrun",   "crowed",
    "dooropen",  "traffic",   "bridge",     "animdoor",     "animdooroff", "lvltrain",
    "speedslow", "traincom",  "floor",      "wagon",        "lettext",     "revers",
    "finshlv4",  "busytrack", "flyover",    "armyscen",     "busytrack5",  "boat",
    "vilagecam", "camview",   "tunelsound", "bridgmountian"};

// Every object of `scene`, parents before children.
std::vector<SceneObject*> allObjects(const Scene& scene) {
    // Depth first: an object is listed before its children, and a whole subtree before the next
    // sibling. The lambda is held in a std::function so that it can call itself by name.
    std::vector<SceneObject*> out;
    std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
        out.push_back(o);
        for (SceneObject* c : o->children()) walk(c);
    };
    for (SceneObject* root : scene.roots()) walk(root);
    return out;
}

// The root object an object hangs under.
const SceneObject& rootOf(const SceneObject& o) {
    // An object without a parent is its own root. The result refers to the object in the scene, so
    // callers compare addresses to tell whether two objects share a root.
    const SceneObject* r = &o;
    while (r->parent()) r = r->parent();
    return *r;
}

// A trigger volume: a box collider that belongs to no rigid body.
bool isVolume(const SceneObject& o) {
    // An object without a box collider is no volume, and the null test has to come before body()
    // is called.
    const auto* box = o.find<BoxCollider>();
    return box && !box->body();
}

// Every shipped scene, built from its file without running anything.
class ShippedScenes : public ::testing::Test {
  protected:
    // Runs once for the whole suite, so all tests read the same loaded scenes. A test that changed
    // an object would change what the later ones see. The game kinds are registered before any
    // scene is loaded, since the files name components by kind.
    static void SetUpTestSuite() {
        shared_ = std::make_unique<Shared>();
        Shared& s = *shared_;
        registerGameKinds(s.engine.kinds());
        std::vector<std::string> errors;
        ASSERT_TRUE(s.catalog.load(s.backend, kContentDir, errors)) << errors.front();
        for (const CatalogEntry& e : s.catalog.scenes()) {
            const std::filesystem::path path = kContentDir / e.file;
            std::string error;
            std::optional<std::string> text = s.backend.readFile(path, error);
            ASSERT_TRUE(text) << error;
            // The number of scenes stored so far serves as the build index, so the first catalog
            // entry gets 0 and the vector keeps the catalog's order.
            auto scene =
                std::make_unique<Scene>(s.engine, e.name, static_cast<int>(s.scenes.size()));
            ASSERT_TRUE(loadSceneContent(*scene, *text, path.string(), error)) << error;
            s.scenes.push_back(std::move(scene));
        }
    }
    static void TearDownTestSuite() { shared_.reset(); }

    // Returns a reference, so a wrong name still needs some scene to return: the failure is
    // recorded and the first scene stands in for it. The test then runs on and may report
    // follow-up failures that come from the wrong scene.
    static Scene& scene(const std::string& name) {
        for (auto& s : shared_->scenes)
            if (s->name() == name) return *s;
        ADD_FAILURE() << "no scene " << name;
        return *shared_->scenes.front();
    }
    static const ContentCatalog& catalog() { return shared_->catalog; }
    static std::vector<Scene*> scenes() {
        std::vector<Scene*> out;
        for (auto& s : shared_->scenes) out.push_back(s.get());
        return out;
    }
    // Handles a missing name as scene() does: it records a failure and returns the scene's first
    // root, so callers need no null test of their own.
    static SceneObject& object(const std::string& sceneName, const std::string& name) {
        SceneObject* o = scene(sceneName).findObject(name);
        if (!o) {
            ADD_FAILURE() << "no object " << name;
            o = scene(sceneName).roots().front();
        }
        return *o;
    }

  private:
    // The order of the members matters. The engine is built on the backend and the scenes on the
    // engine, and destruction runs in reverse, so the scenes go first and the backend last.
    struct Shared {
        HeadlessBackend backend;
        Engine engine{backend};
        ContentCatalog catalog;
        std::vector<std::unique_ptr<Scene>> scenes;
    };
    static inline std::unique_ptr<Shared> shared_;
};

// Runs the command in this process with its output caught in string streams, and judges it as a
// caller would, by exit code and printed summary. It doesn't use the scenes loaded for the suite.
// The summary text includes the scene count, so adding a scene means changing it here too.
TEST_F(ShippedScenes, PassTheContentCheck) {
    std::ostringstream out, err;
    ProgramEnvironment env{"", kContentDir, &out, &err};
    EXPECT_EQ(runProgram({"check-content", "--content", kContentDir.string()}, env), 0)
        << err.str();
    EXPECT_NE(out.str().find("content OK: 5 scenes"), std::string::npos) << out.str();
}

TEST_F(ShippedScenes, KeepTheBuildOrderAndTheLoaderNamesTheLevelScene) {
    // A scene's position here is its build index. The menu's loader stores such an index and not a
    // name, so inserting or moving an entry would make it point at another scene.
    const std::vector<std::string> order = {"Boot", "splashnew", "Menu", "Gameplay 12 ambience",
                                            "Gameplay 12"};
    ASSERT_EQ(catalog().scenes().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(catalog().scenes()[i].name, order[i]) << "build index " << i;

    auto* loader = object("Menu", "loadingpanel").find<SmoothLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->splashScreen);
    // Looks the stored index up in the catalog and compares names. With the order above, "Gameplay
    // 12" is at index 4.
    EXPECT_EQ(catalog().scenes()[static_cast<std::size_t>(loader->sceneIndex)].name, "Gameplay 12");
    // The loader starts with its panel: the panel is inactive until a level is chosen.
    EXPECT_FALSE(object("Menu", "loadingpanel").activeSelf());
}

// Walks every field of every component through the kind descriptions, so a newly described
// reference field is covered without a change here. The joined text in "where" names the scene,
// object, kind and field, which is enough to find the gap in the content.
TEST_F(ShippedScenes, FillEveryReference) {
    for (Scene* s : scenes()) {
        for (SceneObject* o : allObjects(*s)) {
            for (const auto& c : o->components()) {
                for (const FieldInfo& f : c->kind().fields) {
                    // Custom fields and fields without a getter can't be read in this general way,
                    // so they are passed over.
                    if (f.type == FieldType::Custom || !f.get) continue;
                    const std::string where =
                        s->name() + ": " + o->name() + ": " + c->kind().name + "." + f.name;
                    // The value is a variant, so at most one of the four blocks below applies.
                    // Numbers, texts and other plain values match none of them and are not judged.
                    FieldValue v = f.get(*c);
                    if (auto* p = std::get_if<SceneObject*>(&v)) {
                        EXPECT_NE(*p, nullptr) << where;
                    }
                    if (auto* p = std::get_if<Component*>(&v)) {
                        EXPECT_NE(*p, nullptr) << where;
                    }
                    if (auto* l = std::get_if<std::vector<SceneObject*>>(&v)) {
                        // An empty list fails as well as a null entry; otherwise the loop below
                        // would have nothing to look at and the gap would go unseen.
                        EXPECT_FALSE(l->empty()) << where;
                        for (SceneObject* e : *l) EXPECT_NE(e, nullptr) << where;
                    }
                    if (auto* l = std::get_if<std::vector<Component*>>(&v)) {
                        EXPECT_FALSE(l->empty()) << where;
                        for (Component* e : *l) EXPECT_NE(e, nullptr) << where;
                    }
                }
            }
        }
    }
}

TEST_F(ShippedScenes, EveryControlHasAPlaceOnScreen) {
    for (Scene* s : scenes()) {
        for (SceneObject* o : allObjects(*s)) {
            // One of the three control kinds is enough to require a ScreenRect on the same object;
            // a rectangle on a parent doesn't count.
            if (o->find<Button>() || o->find<Slider>() || o->find<Toggle>()) {
                EXPECT_NE(o->find<ScreenRect>(), nullptr) << s->name() << ": " << o->name();
            }
        }
    }
}

TEST_F(ShippedScenes, EveryHintHasAnIconAndAText) {
    SceneObject& canvas = object("Gameplay 12", "canvace");
    ASSERT_GT(canvas.childCount(), 0u);
    // Takes the panel by position, so it has to stay the first child of the canvas. The name check
    // after it shows when something else was put in front.
    SceneObject& hints = *canvas.child(0);
    EXPECT_EQ(hints.name(), "hintPanel");
    ASSERT_EQ(hints.childCount(), 7u);
    for (SceneObject* hint : hints.children()) {
        // Icon and text may sit on different children or on the same one, and one good part of
        // each sort is enough. A label counts from 21 bytes up, so a short caption such as a
        // number doesn't pass for the hint's text.
        bool icon = false, text = false;
        for (const SceneObject* part : hint->children()) {
            if (const auto* image = part->find<Image>()) icon = icon || !image->sprite().empty();
            if (const auto* label = part->find<TextLabel>())
                text = text || label->text().size() > 20;
        }
        EXPECT_TRUE(icon && text) << hint->name();
    }
}

TEST_F(ShippedScenes, RoutesCarryTheirEvents) {
    // The events each level is built around, by level index.
    const std::vector<std::vector<std::string>> wanted = {
        {"stopbrack", "stopanel", "lefttrun", "Righttrun", "busytrack", "vilagecam", "boat",
         "dooropen"},
        {"speedslow", "lvltrain", "traffic", "animdoor", "animdooroff", "lettext", "tunelsound",
         "dooropen"},
        {"wagon", "lvltrain", "bridge", "speedslow", "traincom", "floor", "dooropen"},
        {"wagon", "flyover", "armyscen", "dooropen", "revers", "floor", "complete"},
        {"flyover", "busytrack5", "busytrack", "speedslow", "camview", "bridgmountian", "finshlv4"},
    };
    Scene& level = scene("Gameplay 12");
    auto* gm = object("Gameplay 12", "gamemanager").find<GameManager>();
    ASSERT_NE(gm, nullptr);

    std::set<std::string> placed;
    // Keyed by the address of the root object. The lookup below uses the entries of Levels as
    // keys, so each route has to be a root of the scene itself; nested under another object, it
    // would find no tags.
    std::map<const SceneObject*, std::set<std::string>> tagsByRoute;
    for (SceneObject* o : allObjects(level)) {
        // A tag on an object that is no volume doesn't count, so a tagged model can't stand in for
        // a missing trigger.
        if (!isVolume(*o) || o->tag().empty()) continue;
        placed.insert(o->tag());
        tagsByRoute[&rootOf(*o)].insert(o->tag());
    }
    // Looks at the whole scene, so a tag from the table may be on any route, or on a volume
    // outside the five.
    for (const std::string& tag : kRouteTags) EXPECT_TRUE(placed.count(tag)) << tag;

    for (int i = 0; i < 5; ++i) {
        const SceneObject* route = gm->Levels.at(i);
        ASSERT_NE(route, nullptr);
        for (const std::string& tag : wanted[static_cast<std::size_t>(i)])
            EXPECT_TRUE(tagsByRoute[route].count(tag))
                << "level index " << i << " has no \"" << tag << "\" volume";
    }
}

TEST_F(ShippedScenes, EveryJunctionChoiceIsAnnouncedAndHasTriggersOnBothBranches) {
    Scene& level = scene("Gameplay 12");
    auto* gm = object("Gameplay 12", "gamemanager").find<GameManager>();
    ASSERT_NE(gm, nullptr);
    // The two lists run in parallel: entry i on the left and entry i on the right are the two
    // branches of one junction choice. Equal length is asserted first because the loop uses one
    // index for both.
    const auto& left = gm->leftSwitchTriggers.items;
    const auto& right = gm->rightSwitchTriggers.items;
    ASSERT_EQ(left.size(), right.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        auto* l = left[i]->find<SwitchTrigger>();
        auto* r = right[i]->find<SwitchTrigger>();
        ASSERT_TRUE(l && r) << "switch trigger pair " << i;
        EXPECT_EQ(l->branch, JunctionSetting::Left) << left[i]->name();
        EXPECT_EQ(r->branch, JunctionSetting::Right) << right[i]->name();
        // Both halves of a pair must set the same junction on the same route, differing only in
        // the branch. Mixing up two entries in one list would break this even though every trigger
        // by itself looks right.
        EXPECT_EQ(l->junction, r->junction) << "pair " << i;
        EXPECT_EQ(&rootOf(*left[i]), &rootOf(*right[i])) << "pair " << i;
        // Inactive until the player chooses the branch.
        EXPECT_FALSE(left[i]->activeSelf());
        EXPECT_FALSE(right[i]->activeSelf());
    }
    // Each announcement names a pair on its own route, for both sides.
    std::map<const SceneObject*, int> announcementsByRoute;
    for (SceneObject* o : allObjects(level)) {
        const auto* a = o->find<AssignTriggerIndex>();
        if (!a) continue;
        // The range is asserted before the index is used below. It is checked against the left
        // list alone, which covers both because their lengths are equal.
        ASSERT_GE(a->triggerIndex, 0) << o->name();
        ASSERT_LT(static_cast<std::size_t>(a->triggerIndex), left.size()) << o->name();
        // Exactly one side must be set, since the flag decides which list the index refers to.
        EXPECT_NE(a->left, a->right) << o->name();
        // An announcement with triggerIndex 2 and left set, for example, stands for left[2], and
        // that trigger has to hang under the same root as the announcement.
        const auto& list = a->left ? left : right;
        EXPECT_EQ(&rootOf(*list[static_cast<std::size_t>(a->triggerIndex)]), &rootOf(*o))
            << o->name();
        ++announcementsByRoute[&rootOf(*o)];
    }
    // Looking up a route that has no announcements adds a zero to the map, so such a route fails
    // here like one with too few.
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(announcementsByRoute[gm->Levels.at(i)], 2) << "level index " << i;
}

TEST_F(ShippedScenes, RouteVolumesStandOnTheirTrack) {
    auto* gm = object("Gameplay 12", "gamemanager").find<GameManager>();
    ASSERT_NE(gm, nullptr);
    Scene& level = scene("Gameplay 12");
    for (int i = 0; i < 5; ++i) {
        const SceneObject* route = gm->Levels.at(i);
        // The traintrack list runs parallel to Levels, so index i gives the rail network of route
        // i. Measuring against another route's track would give meaningless distances.
        const auto* rail = gm->traintrack.at(i)->find<RailNetwork>();
        ASSERT_TRUE(route && rail) << "level index " << i;
        const TrackNetwork& net = rail->network();
        int volumes = 0;
        for (SceneObject* o : allObjects(level)) {
            if (&rootOf(*o) != route || !isVolume(*o)) continue;
            ++volumes;
            const Vec3 p = o->worldPosition();
            // Starts far above any real distance, so a network without pieces fails the check
            // below. Every piece is tried, as the volume doesn't say which one it belongs to.
            double best = 1e9;
            for (std::size_t k = 0; k < net.pieceCount(); ++k) {
                const TrackPiece* piece = net.piece(static_cast<PieceIndex>(k));
                // Works in two steps: the nearest point is found as a distance along the piece,
                // which is then turned back into a position. Only x and z are compared, so a
                // volume may stand above or below the rails.
                const Vec3 q = piece->positionAt(piece->nearestDistance(p));
                best = std::min(best, std::hypot(double(p.x - q.x), double(p.z - q.z)));
            }
            EXPECT_LT(best, 1.0) << o->name() << " stands " << best << " m off the track";
        }
        // Guards the loop above, which would pass without measuring anything if no volume were
        // found under the route.
        EXPECT_GT(volumes, 10) << "level index " << i;
    }
}

TEST_F(ShippedScenes, EveryViewTheLogicSwitchesToHasACamera) {
    // Searches the object and everything below it and stops at the first camera, so a view may be
    // a plain parent with its camera deeper down. A null object gives false, which makes an empty
    // list entry fail as a view without a camera.
    auto hasCamera = [](const SceneObject* o) {
        std::function<bool(const SceneObject*)> any = [&](const SceneObject* x) {
            if (x->find<Camera>()) return true;
            for (const SceneObject* c : x->children())
                if (any(c)) return true;
            return false;
        };
        return o && any(o);
    };
    auto* gm = object("Gameplay 12", "gamemanager").find<GameManager>();
    ASSERT_NE(gm, nullptr);
    std::vector<const SceneObject*> views;
    // Gathers the game manager's five lists whole, null entries included, so new views in them are
    // checked too. The event views that follow are picked by name and have to be added by hand.
    for (const auto* list : {&gm->cameara, &gm->Camer, &gm->finshcam, &gm->camdooor, &gm->cutscen})
        views.insert(views.end(), list->items.begin(), list->items.end());
    // The cameras and cutscenes of the route events.
    for (const char* name :
         {"l4_finishview", "stationcam", "firecam", "l4_flycam", "l5_flycam", "l1_villagecam",
          "l5_viewcam", "l5_busytraincam", "l5_finishcam", "l5_passengercam", "l1_boatscene",
          "l3_bridgescene", "l4_armyscene", "l5_intro_first", "l5_intro_last"})
        views.push_back(&object("Gameplay 12", name));
    for (const SceneObject* v : views) EXPECT_TRUE(hasCamera(v)) << (v ? v->name() : "null");
    // The driving view is the one that the hand-over switches on: the cab of
    // the leading coach; the view from behind the train rides on the rig.
    EXPECT_EQ(gm->tocam.get(), gm->cameara.at(0));
    // Compares parents directly, so the camera has to hang right under the coach; a further object
    // between the two would fail.
    EXPECT_EQ(gm->tocam.get()->parent(), &object("Gameplay 12", "drivingcoach"));
    EXPECT_EQ(gm->cameara.at(1), &object("Gameplay 12", "drivercam"));
    EXPECT_EQ(gm->cameara.at(1)->parent(), gm->mainCame.get());
}

TEST_F(ShippedScenes, MenuStartsAsTheLevelProgressExpects) {
    // All locks on, no completed mark, only level 1 highlighted.
    for (int n = 2; n <= 5; ++n)
        EXPECT_TRUE(object("Menu", "lock" + std::to_string(n)).activeSelf()) << n;
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(object("Menu", "completed" + std::to_string(n)).activeSelf()) << n;
        EXPECT_EQ(object("Menu", "highlight" + std::to_string(n)).activeSelf(), n == 1) << n;
    }
    // A level button beyond the first lives inside the completed mark of the level
    // before it, so it can be pressed only once that level is completed.
    for (int n = 2; n <= 5; ++n) {
        // For n = 2 the button "Level2btn" must be a direct child of "completed1". That mark
        // starts inactive, so the button is out of reach without any test of its own.
        const SceneObject& button = object("Menu", "Level" + std::to_string(n) + "btn");
        ASSERT_NE(button.parent(), nullptr);
        EXPECT_EQ(button.parent()->name(), "completed" + std::to_string(n - 1));
    }
}

}  // namespace
}  // namespace ts
