// Scene loads (deferred, asynchronous, additive), statics across loads, and
// copies of template objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/time/timed_sequence.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

using Calls = std::vector<std::string>;

// Registers itself as the scene's one instance; loads scenes on request.
struct Director : Component {
    static constexpr const char* kindName = "Director";
    static void describe(KindBuilder<Director>& k) { k.sequence("tick", &Director::tick); }
    // Shared by all Directors and all tests in the process, so it outlives any single scene; being
    // weak, it reads null once its target is gone.
    static inline Weak<Director> current;

    Director(Calls& calls, std::string label) : calls_(&calls), label_(std::move(label)) {}
    void wakeUpStep() override {
        // The old value has to be noted before the next line overwrites it, otherwise each wake
        // would report "previous set".
        note(std::string("wake, previous ") + (current ? "set" : "null"));
        current = this;
    }
    void disableStep() override { note("disable"); }
    // The request goes out in the middle of the frame, after the note, so the tests can see which
    // steps of the old scene still run once a load is pending.
    void frameStep() override {
        note("frame");
        if (!loadOnFrame.empty()) {
            engine().loadScene(loadOnFrame);
            engine().loadScene("Other");  // the first request of the frame wins
            // Cleared so that the request is made once; with the name left in place, a Director
            // that survived would ask again every frame.
            loadOnFrame.clear();
        }
    }
    void lateStep() override { note("late"); }
    // The loop has no exit of its own: it ends only when the scene's end or a stop drops the
    // sequence. Each pass notes once and then suspends, and the load test expects that note
    // between the frame and late steps.
    TimedSequence tick() {
        for (;;) {
            note("tick");
            co_await wait(0);
        }
    }
    // Builds entries such as "menu.frame@1": label, step, then the engine's frame number at the
    // time of the call. The tests compare these strings whole, so a change of format breaks their
    // expected lists.
    void note(const std::string& what) {
        calls_->push_back(label_ + "." + what + "@" + std::to_string(engine().frame()));
    }
    std::string loadOnFrame;

  private:
    // Not owned: the list belongs to Loads and must outlive the component.
    Calls* calls_;
    std::string label_;
};

// Member order matters: calls is declared before the engine fixture, so it is destroyed after it,
// and a Director that notes something during teardown still has a live list to write to.
struct Loads {
    Calls calls;
    test::EngineFixture f;
    Director* menu = nullptr;
    int levelIndex = -1;

    // Registers Level and Other without loading them, then loads Menu, so every test starts with
    // one loaded scene. The builders capture this, so a Loads must stay where it was constructed.
    Loads() {
        Director::current = nullptr;
        levelIndex = f.addScene("Level", [this](Scene& s) {
            s.createObject("LevelDirector").add<Director>(calls, "level");
        });
        f.addScene("Other", [](Scene&) {});
        f.loadScene("Menu", [this](Scene& s) {
            menu = &s.createObject("MenuDirector").add<Director>(calls, "menu");
        });
    }
    ~Loads() { Director::current = nullptr; }
    // Keeps the engine's own order of scenes, which the additive test relies on when it expects
    // Menu before Level.
    std::vector<std::string> loadedNames() const {
        std::vector<std::string> out;
        for (const auto& s : f.engine.scenes()) out.push_back(s->name());
        return out;
    }
};

// Frame 1 runs to its end in Menu (frame, tick, late) and only then is Menu disabled and Level
// woken, still stamped @1. Level's first frame step comes in frame 2. "previous null" shows that
// the old Director was gone before the new one woke.
TEST(SceneLoad, LoadByNameTakesEffectAtTheEndOfTheFrame) {
    Loads l;
    l.menu->startSequence("tick");
    l.menu->loadOnFrame = "Level";
    // Drops the wake note from the fixture, and anything the sequence noted on starting, so the
    // list holds only the two frames run next.
    l.calls.clear();
    l.f.runFrames(2);
    EXPECT_EQ(l.calls, (Calls{"menu.frame@1", "menu.tick@1", "menu.late@1", "menu.disable@1",
                              "level.wake, previous null@1", "level.frame@2", "level.late@2"}));
    EXPECT_EQ(l.loadedNames(), (std::vector<std::string>{"Level"}));
    // Menu's start is entry 0 and Level's is entry 1; a third entry would mean that the request
    // for "Other" had been honoured too.
    ASSERT_EQ(l.f.eventsOf(TraceKind::SceneStart).size(), 2u);
    EXPECT_EQ(std::get<std::string>(l.f.eventsOf(TraceKind::SceneStart)[1].value), "Level");
}

TEST(SceneLoad, UnknownSceneIsLoggedAndKeepsTheLoadedOne) {
    Loads l;
    l.f.engine.loadScene("Nowhere");
    l.f.runFrames(1);
    EXPECT_EQ(l.loadedNames(), (std::vector<std::string>{"Menu"}));
    ASSERT_EQ(l.f.logLines().size(), 1u);
    EXPECT_NE(l.f.logLines()[0].find("Nowhere"), std::string::npos);
}

TEST(SceneLoad, AsynchronousLoadHoldsAtNineTenthsUntilTheGateOpens) {
    Loads l;
    PendingLoad* load = l.f.engine.loadSceneInBackground(l.levelIndex, LoadMode::Replace);
    load->allowActivation(false);
    float last = load->progress();
    EXPECT_LT(last, 0.9f);
    // Progress must rise strictly on each of these three frames and stand at 0.9 after the third,
    // so a fourth pass would fail.
    for (int i = 0; i < 3; ++i) {
        l.f.runFrames(1);
        EXPECT_GT(load->progress(), last) << "rises each frame";
        last = load->progress();
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    // Thirty more frames show that the load is held by the closed gate and is not merely slow.
    l.f.runFrames(30);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(l.loadedNames(), (std::vector<std::string>{"Menu"}));

    load->allowActivation(true);
    l.f.runFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(l.loadedNames(), (std::vector<std::string>{"Level"}));
    l.f.runFrames(5);
    EXPECT_TRUE(load->isDone()) << "a finished load stays readable";
}

TEST(SceneLoad, AdditiveLoadKeepsTheLoadedScene) {
    Loads l;
    PendingLoad* load = l.f.engine.loadSceneInBackground(l.levelIndex, LoadMode::Additive);
    // The bound of ten frames turns a load that never finishes into a failed assertion instead of
    // a hang.
    for (int i = 0; i < 10 && !load->isDone(); ++i) l.f.runFrames(1);
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(l.loadedNames(), (std::vector<std::string>{"Menu", "Level"}));
    EXPECT_EQ(l.f.engine.activeScene()->name(), "Menu");
    l.calls.clear();
    l.f.runFrames(1);
    // Steps are interleaved across scenes: both frame steps run before either late step. The frame
    // number is read from the engine because the load may take a varying number of frames.
    EXPECT_EQ(l.calls, (Calls{"menu.frame@" + std::to_string(l.f.engine.frame()),
                              "level.frame@" + std::to_string(l.f.engine.frame()),
                              "menu.late@" + std::to_string(l.f.engine.frame()),
                              "level.late@" + std::to_string(l.f.engine.frame())}));
}

// The caller still gets a handle it can query. The single log line after ten frames shows that the
// failure is reported once, not on every frame.
TEST(SceneLoad, AsynchronousLoadOfAMissingIndexNeverFinishes) {
    Loads l;
    PendingLoad* load = l.f.engine.loadSceneInBackground(42, LoadMode::Replace);
    l.f.runFrames(10);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(l.loadedNames(), (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(l.f.logLines().size(), 1u);
}

TEST(SceneLoad, StaticsReadNullAfterTheirSceneEnds) {
    Loads l;
    EXPECT_EQ(Director::current.get(), l.menu);
    // Other contains no Director, so nothing overwrites the static; the null read below can come
    // only from Menu's end.
    l.f.engine.loadScene("Other");
    l.f.runFrames(1);
    EXPECT_EQ(Director::current.get(), nullptr);
    l.calls.clear();
    l.f.engine.loadScene("Level");
    l.f.runFrames(1);
    EXPECT_EQ(l.calls, (Calls{"level.wake, previous null@2"}));
    ASSERT_NE(Director::current.get(), nullptr);
    EXPECT_EQ(Director::current->object().name(), "LevelDirector");
}

TEST(SceneLoad, StaticsReadNullOnceTheirTargetIsDestroyed) {
    Loads l;
    ASSERT_EQ(Director::current.get(), l.menu);
    l.menu->object().destroy();
    EXPECT_EQ(Director::current.get(), l.menu) << "until the handler returns";
    // Destruction is deferred, so the pointer stays readable until this flush, called directly
    // here instead of running a frame.
    l.f.engine.activeScene()->flushDestroyed();
    EXPECT_EQ(Director::current.get(), nullptr);
}

// Content of the template copied below.
struct DoorLock : Component {
    static constexpr const char* kindName = "DoorLock";
    static void describe(KindBuilder<DoorLock>& k) { k.field("locked", &DoorLock::locked); }
    bool locked = false;
};
struct Coupling : Component {
    static constexpr const char* kindName = "Coupling";
    // Lists the fields a copy carries over. wokenWithNumber is left out, so its value in a copy
    // comes from the copy's own wake-up.
    static void describe(KindBuilder<Coupling>& k) {
        k.field("number", &Coupling::number)
            .field("load", &Coupling::load)
            .field("livery", &Coupling::livery)
            .field("door", &Coupling::door)
            .field("doorLock", &Coupling::doorLock)
            .field("self", &Coupling::self)
            .field("depot", &Coupling::depot)
            .field("wheels", &Coupling::wheels);
    }
    // Captures number at the moment of waking, which tells whether the fields were set earlier.
    // The initial -1 means never woken, distinct from a wake with the default number 0.
    void wakeUpStep() override { wokenWithNumber = number; }
    int number = 0;
    float load = 0;
    std::string livery;
    Ref<SceneObject> door;
    Ref<DoorLock> doorLock;
    Ref<Coupling> self;
    Ref<SceneObject> depot;
    RefList<SceneObject> wheels;
    int wokenWithNumber = -1;
};
// A kind content cannot create (no default constructor): copies leave it out.
struct Plaque : Component {
    static constexpr const char* kindName = "Plaque";
    explicit Plaque(int n) : serial(n) {}
    int serial;
};

// The depot stands at x = 100, turned 90 degrees about y, so the carriage's local (0, 0, 5)
// becomes (105, 0, 0) in the world. The copy has no parent, so it must take that place itself.
TEST(CopyObject, CopyAtTheTemplatesWorldPlacementWithFieldsAndInnerReferencesRemapped) {
    test::EngineFixture f;
    SceneObject* carriage = nullptr;
    Scene& s = f.loadScene("Yard", [&](Scene& sc) {
        SceneObject& depot = sc.createObject("Depot");
        depot.setLocalPosition({100, 0, 0});
        depot.setLocalRotation(Quat::axisAngle({0, 1, 0}, 90));
        carriage = &sc.createObject("Carriage", &depot);
        carriage->setLocalPosition({0, 0, 5});
        carriage->setTag("Rolling");
        carriage->add<Plaque>(7);
        Coupling& c = carriage->add<Coupling>();
        SceneObject& door = sc.createObject("Door", carriage);
        door.add<DoorLock>().locked = true;
        SceneObject& wheel0 = sc.createObject("Wheel", carriage);
        SceneObject& wheel1 = sc.createObject("Wheel", carriage);
        // The two wheels share a name; the inactive one lets the test tell them apart in the copy,
        // and shows that each child keeps its own active state.
        wheel1.setActive(false);
        c.number = 12;
        c.load = 3.5f;
        c.livery = "green";
        c.door = &door;
        c.doorLock = door.find<DoorLock>();
        c.self = &c;
        c.depot = &depot;
        // Mixes two inner objects with an outer one, so remapping has to be decided for each item
        // and the order kept.
        c.wheels.items = {&wheel0, &wheel1, &depot};
    });
    f.runFrames(1);

    SceneObject& copy = s.copyObject(*carriage);
    EXPECT_EQ(copy.name(), "Carriage(copy)");
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.tag(), "Rolling");
    EXPECT_TRUE(copy.activeInHierarchy());
    Vec3 wp = copy.worldPosition(), tp = carriage->worldPosition();
    EXPECT_NEAR(wp.x, tp.x, 1e-4);
    EXPECT_NEAR(wp.y, tp.y, 1e-4);
    EXPECT_NEAR(wp.z, tp.z, 1e-4);
    EXPECT_NEAR(wp.x, 105, 1e-4) << "the template's world placement, not its local one";
    Quat wr = copy.worldRotation(), tr = carriage->worldRotation();
    // A quaternion and its negation are the same turn, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(wr.w * tr.w + wr.x * tr.x + wr.y * tr.y + wr.z * tr.z), 1, 1e-5);

    ASSERT_EQ(copy.childCount(), 3u);
    EXPECT_EQ(copy.child(0)->name(), "Door");
    EXPECT_EQ(copy.child(1)->name(), "Wheel");
    EXPECT_FALSE(copy.child(2)->activeSelf());
    EXPECT_EQ(copy.find<Plaque>(), nullptr);

    Coupling* cc = copy.find<Coupling>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->number, 12);
    EXPECT_EQ(cc->wokenWithNumber, 12) << "fields are set before its wake-up step";
    EXPECT_FLOAT_EQ(cc->load, 3.5f);
    EXPECT_EQ(cc->livery, "green");
    EXPECT_EQ(cc->door.get(), copy.child(0));
    EXPECT_EQ(cc->doorLock.get(), copy.child(0)->find<DoorLock>());
    // The comparison above would also pass with null on both sides; this rules that out and guards
    // the dereference below.
    ASSERT_NE(cc->doorLock.get(), nullptr);
    EXPECT_TRUE(cc->doorLock->locked);
    EXPECT_EQ(cc->self.get(), cc);
    EXPECT_EQ(cc->depot.get(), s.findObject("Depot")) << "references outside the subtree stay";
    EXPECT_EQ(cc->wheels.items,
              (std::vector<SceneObject*>{copy.child(1), copy.child(2), s.findObject("Depot")}));
    EXPECT_EQ(std::string(cc->door.field), "Coupling.door");

    Coupling* original = carriage->find<Coupling>();
    EXPECT_EQ(original->door.get(), carriage->child(0)) << "the template is unchanged";
}

// The copy stays unwoken (-1) while inactive; activating it runs the wake-up step, which records
// the default number, 0.
TEST(CopyObject, InactiveTemplateGivesAnInactiveCopy) {
    test::EngineFixture f;
    SceneObject* carriage = nullptr;
    Scene& s = f.loadScene("Yard", [&](Scene& sc) {
        carriage = &sc.createObject("Carriage");
        carriage->add<Coupling>();
        carriage->setActive(false);
    });
    SceneObject& copy = s.copyObject(*carriage);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.find<Coupling>()->wokenWithNumber, -1);
    copy.setActive(true);
    EXPECT_EQ(copy.find<Coupling>()->wokenWithNumber, 0);
}

}  // namespace
}  // namespace ts
