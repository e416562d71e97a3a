// Trigger volumes: one entry per pass of a body, nothing from disarmed volumes,
// entries delivered to both sides, destruction inside a handler, the grid cells
// and the cost of a long route of volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

// Notes every trigger entry as "receiver<-other collider's object".
struct EntryLog : Component {
    static constexpr const char* kindName = "EntryLog";
    explicit EntryLog(std::vector<std::string>& log) : log_(&log) {}
    void triggerEntry(BoxCollider& other) override {
        log_->push_back(object().name() + "<-" + other.object().name());
        lastOther = &other;
        if (onEntry) onEntry(*this, other);
    }
    BoxCollider* lastOther = nullptr;
    std::function<void(EntryLog&, BoxCollider&)> onEntry;

  private:
    std::vector<std::string>* log_;
};

struct Line {
    std::vector<std::string> log;
    test::EngineFixture f;
    Scene* scene = nullptr;
    SceneObject* train = nullptr;
    SceneObject* gate = nullptr;
    BoxCollider* trainCollider = nullptr;
    BoxCollider* gateCollider = nullptr;
    EntryLog* gateLog = nullptr;

    Line() {
        scene = &f.loadScene("Line", [this](Scene& s) {
            SceneObject& consist = s.createObject("Consist");
            train = &s.createObject("Train", &consist);
            train->add<RigidBody>();
            trainCollider = &train->add<BoxCollider>();
            trainCollider->size = {2, 2, 2};
            train->add<EntryLog>(log);
            SceneObject& signals = s.createObject("Signals");
            gate = &s.createObject("Gate", &signals);
            gate->setLocalPosition({50, 0, 0});
            gateCollider = &gate->add<BoxCollider>();
            gateCollider->size = {4, 4, 4};
            gateLog = &gate->add<EntryLog>(log);
        });
        f.runFrames(2);
    }
    void moveTrain(float x, int frames = 10) {
        train->setWorldPosition({x, 0, 0});
        f.runFrames(frames);
    }
};

TEST(TriggerVolume, OneEntryPerPassThroughTheVolume) {
    Line l;
    l.moveTrain(49);
    l.moveTrain(50);  // still inside, over many physics steps
    l.moveTrain(51, 60);
    EXPECT_EQ(l.log, (std::vector<std::string>{"Train<-Gate", "Gate<-Train"}));
    l.moveTrain(80);  // out
    l.moveTrain(50);  // in again
    EXPECT_EQ(l.log, (std::vector<std::string>{"Train<-Gate", "Gate<-Train", "Train<-Gate",
                                               "Gate<-Train"}));
    EXPECT_EQ(l.gateLog->lastOther, l.trainCollider) << "the volume receives the body's collider";
    EXPECT_EQ(l.f.eventsOf(TraceKind::TriggerEntry).size(), 2u);
    EXPECT_EQ(l.f.eventsOf(TraceKind::TriggerEntry)[0].object, "Gate");
}

// A standing body's world box is kept between physics steps; each way of moving it
// must still reach the volume: its parent moved, it turned, its collider's box moved.
TEST(TriggerVolume, StandingBodyIsSeenAgainOnceAnythingMovesIt) {
    struct Case {
        const char* how;
        std::function<void(Line&)> move;
    };
    const std::vector<Case> cases = {
        {"parent moved",
         [](Line& l) {
             l.train->parent()->setLocalPosition({50, 0, 0});
         }},
        {"parent turned about the gate",
         [](Line& l) {
             l.train->setLocalPosition({0, 0, 50});
             l.f.runFrames(10);
             l.train->parent()->rotateLocal({0, 1, 0}, 90);
         }},
        {"placed silently",
         [](Line& l) {
             l.train->placeSilently({50, 0, 0}, Quat{});
         }},
        {"collider box moved",
         [](Line& l) {
             l.trainCollider->center = {50, 0, 0};
         }},
        {"collider box grown",
         [](Line& l) {
             l.trainCollider->size = {120, 2, 2};
         }},
        {"reparented, keeping its local place",
         [](Line& l) {
             SceneObject& siding = l.scene->createObject("Siding");
             siding.setLocalPosition({50, 0, 0});
             l.train->setParent(&siding, false);
         }},
    };
    for (const Case& c : cases) {
        Line l;
        l.f.runFrames(10);
        ASSERT_TRUE(l.log.empty()) << c.how;
        c.move(l);
        l.f.runFrames(10);
        EXPECT_EQ(l.log, (std::vector<std::string>{"Train<-Gate", "Gate<-Train"})) << c.how;
    }
}

TEST(TriggerVolume, DisarmedVolumeReportsNothing) {
    struct Case {
        const char* name;
        std::function<void(Line&, bool on)> arm;
    };
    const Case cases[] = {
        {"collider disabled", [](Line& l, bool on) { l.gateCollider->setEnabled(on); }},
        {"volume object inactive", [](Line& l, bool on) { l.gate->setActive(on); }},
        {"volume's parent inactive",
         [](Line& l, bool on) { l.scene->findObject("Signals")->setActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line l;
        c.arm(l, false);
        l.moveTrain(50, 30);
        l.moveTrain(80);
        l.moveTrain(50, 30);
        EXPECT_TRUE(l.log.empty());
        // Armed again with the body inside: the body counts as entering.
        c.arm(l, true);
        l.f.runFrames(10);
        EXPECT_EQ(l.log, (std::vector<std::string>{"Train<-Gate", "Gate<-Train"}));
    }
}

TEST(TriggerVolume, VolumeInactiveAtLoadIsPlacedWhereItIsFirstArmed) {
    std::vector<std::string> log;
    test::EngineFixture f;
    SceneObject* train = nullptr;
    SceneObject* gate = nullptr;
    f.loadScene("Line", [&](Scene& s) {
        train = &s.createObject("Train");
        train->add<RigidBody>();
        train->add<BoxCollider>();
        train->add<EntryLog>(log);
        gate = &s.createObject("Gate");
        gate->add<BoxCollider>();
        gate->setActive(false);
    });
    gate->setWorldPosition({300, 0, 0});
    gate->setActive(true);
    train->setWorldPosition({300, 0, 0});
    f.runFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"Train<-Gate"}));
}

TEST(TriggerVolume, DestroyInsideAHandlerTakesEffectWhenItReturns) {
    Line l;
    // A second volume overlapping the first: whichever handler runs first
    // destroys the train, and the other volume then sees no entry.
    SceneObject& gate2 = l.scene->createObject("Gate2");
    gate2.setLocalPosition({51, 0, 0});
    gate2.add<BoxCollider>().size = {4, 4, 4};
    std::vector<std::string> log2;
    EntryLog& gate2Log = gate2.add<EntryLog>(log2);
    struct Seen {
        int handlers = 0;
        bool alive = false;
        bool found = false;
        bool stillChild = false;
    } seen;
    auto destroyTrain = [&](EntryLog& self, BoxCollider& other) {
        ++seen.handlers;
        SceneObject& train = other.object();
        train.destroy();
        seen.alive = isAlive(&train);
        seen.found = self.scene().findObject("Train") == &train;
        seen.stillChild = train.parent()->childCount() == 1;
        train.setLocalPosition({0, 5, 0});  // still usable
    };
    l.gateLog->onEntry = destroyTrain;
    gate2Log.onEntry = destroyTrain;
    l.moveTrain(50.5f, 20);
    EXPECT_EQ(seen.handlers, 1);
    EXPECT_TRUE(seen.alive);
    EXPECT_TRUE(seen.found);
    EXPECT_TRUE(seen.stillChild);
    EXPECT_FALSE(isAlive(l.train));
    EXPECT_EQ(l.scene->findObject("Train"), nullptr);
    EXPECT_EQ(l.scene->findObject("Consist")->childCount(), 0u);
    EXPECT_EQ(l.scene->physics().bodyCount(), 0u);
}

TEST(TriggerVolume, FarVolumesAreNotTested) {
    std::vector<std::string> log;
    test::EngineFixture f;
    SceneObject* train = nullptr;
    Scene& s = f.loadScene("Route", [&](Scene& sc) {
        SceneObject& route = sc.createObject("Route");
        for (int i = 0; i < 5000; ++i) {
            SceneObject& v = sc.createObject("V" + std::to_string(i), &route);
            v.setLocalPosition(
                {static_cast<float>(i) * 20.0f, 0, static_cast<float>(i % 7) * 3.0f});
            v.add<BoxCollider>().size = {4, 4, 4};
        }
        train = &sc.createObject("Train");
        train->add<RigidBody>();
        train->add<BoxCollider>().size = {2, 2, 2};
        train->add<EntryLog>(log);
    });
    ASSERT_EQ(s.physics().volumeCount(), 5000u);
    train->setWorldPosition({50000, 0, 3});  // on V2500 (z = 2500 % 7 * 3 = 3)
    f.runFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Train<-V2500"}));
    EXPECT_LE(s.physics().lastTests(), 4u);
    train->setWorldPosition({-30000, 0, 0});  // off the route
    f.runFrames(3);
    EXPECT_EQ(s.physics().lastTests(), 0u);
}

// The world box against the plain formula: the box's corners turned by the full world
// rotation, bit for bit, for many turns of a child under a turned and moved parent.
TEST(ColliderBounds, MatchTheFullRotationBitForBit) {
    test::EngineFixture f;
    Scene& s = f.loadScene("Bounds", [](Scene&) {});
    SceneObject& parent = s.createObject("parent");
    SceneObject& child = s.createObject("child", &parent);
    BoxCollider& box = child.add<BoxCollider>();
    box.center = {0.3f, -1.2f, 4.5f};
    box.size = {3.1f, 4.2f, 17.5f};
    parent.placeSilently({12.5f, -3, 700.25f}, Quat::axisAngle({0, 1, 0}, 33));
    for (int i = 0; i < 500; ++i) {
        const float a = static_cast<float>(i);
        child.placeSilently(
            {a * 0.7f, a * 0.01f, -a * 1.3f},
            Quat::axisAngle(Vec3{std::sin(a), 1.5f, std::cos(a * 0.3f)}.normalized(), a * 7.1f));
        const Quat r = child.worldRotation();
        const Vec3 c = child.worldPosition() + r.rotate(box.center);
        const Vec3 h = box.size * 0.5f;
        const Vec3 ax = r.rotate({h.x, 0, 0}), ay = r.rotate({0, h.y, 0}),
                   az = r.rotate({0, 0, h.z});
        const Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                     std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                     std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
        const Aabb b = box.worldBounds();
        const Vec3 lo = c - e, hi = c + e;
        // Bit for bit, on purpose. NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        ASSERT_EQ(std::memcmp(&b.min, &lo, sizeof lo), 0) << "turn " << i;
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        ASSERT_EQ(std::memcmp(&b.max, &hi, sizeof hi), 0) << "turn " << i;
    }
}

// Detection tests a body's world box only once a volume comes within its
// reach; the reach must hold the box whatever the body's turn, place and
// quaternion's norm. Point volumes on the world box's corners are entered; a
// point one float beyond is not.
TEST(TriggerVolume, PointsOnTheWorldBoxCornersAreEnteredAndOneFloatBeyondIsNot) {
    std::vector<std::string> log;
    test::EngineFixture f;
    Scene& s = f.loadScene("Corners", [](Scene&) {});
    SceneObject& parent = s.createObject("parent");
    SceneObject& body = s.createObject("body", &parent);
    SceneObject& root = s.createObject("root");
    for (SceneObject* o : {&body, &root}) o->add<RigidBody>();
    BoxCollider& childBox = body.add<BoxCollider>();
    BoxCollider& rootBox = root.add<BoxCollider>();
    body.add<EntryLog>(log);
    root.add<EntryLog>(log);
    parent.placeSilently({-40.5f, 3, 900.25f}, Quat::axisAngle({0.2f, 1, 0}, 141));
    f.runFrames(1);
    for (int i = 0; i < 120; ++i) {
        const float a = static_cast<float>(i);
        // Every other turn, a box that is a segment along the center's line, turned onto
        // the world's x axis: the box's end is as far from the position as the reach allows.
        const bool line = i % 2 == 1;
        const Quat turn =
            line ? Quat::axisAngle({0, 1, 0}, 90)
                 : Quat::axisAngle(Vec3{std::sin(a), 1.5f, std::cos(a * 0.3f)}.normalized(),
                                   a * 7.1f);
        // Far out, and (on the root) quaternions a little off unit length.
        const float far = i % 3 == 0 ? 70000.0f : 1.0f;
        const float norm = i % 4 == 1 ? 1.0009f : (i % 4 == 2 ? 1.02f : 1.0f);
        const Vec3 at{a * 3.7f * far, a * 0.01f, -a * 13.1f};
        childBox.center = rootBox.center =
            line ? Vec3{0, 0, 4.5f + a} : Vec3{0.1f * a, -1.2f, 4.5f - a};
        childBox.size = rootBox.size =
            line ? Vec3{0, 0, 2 * a + 1} : Vec3{3.1f + a, 4.2f, 17.5f * static_cast<float>(i % 5)};
        body.placeSilently(at, turn);
        root.placeSilently(at + Vec3{0, 0, 5000},
                           {turn.w * norm, turn.x * norm, turn.y * norm, turn.z * norm});
        for (BoxCollider* box : {&childBox, &rootBox}) {
            const Aabb b = box->worldBounds();
            const Vec3 beyond{std::nextafter(b.max.x, INFINITY), b.max.y, b.max.z};
            std::vector<SceneObject*> points;
            for (Vec3 p : {b.min, b.max, beyond}) {
                // Placed in the grid when enabled: sized first.
                SceneObject& point = s.createObject("point");
                point.setActive(false);
                point.setWorldPosition(p);
                point.add<BoxCollider>().size = {0, 0, 0};
                point.setActive(true);
                points.push_back(&point);
            }
            log.clear();
            f.runFrames(2);
            const std::string name = box->object().name();
            ASSERT_EQ(log, (std::vector<std::string>{name + "<-point", name + "<-point"}))
                << "turn " << i << " of " << name;
            for (SceneObject* point : points) point->destroy();
            f.runFrames(1);
        }
    }
}

TEST(GridCells, CellOfIsTheFloorOfTheQuotient) {
    const float k = PhysicsWorld::kCellSize;
    const float cases[] = {0.0f,   -0.0f,        1e-30f,      -1e-30f,        15.999999f, 16.0f,
                           -16.0f, -16.000002f,  -15.999999f, 0.5f,           -0.5f,      -8.0f,
                           1e6f,   -1e6f - 0.5f, 3.0e9f,      -3.0e9f / 2.0f, 8.5e8f,     -8.5e8f};
    for (float v : cases)
        EXPECT_EQ(PhysicsWorld::cellOf(v), static_cast<int>(std::floor(v / k))) << v;
    // Every quarter metre over a stretch of negative and positive cells.
    for (int i = -2000; i <= 2000; ++i) {
        const float v = static_cast<float>(i) * 0.25f - 0.1f;
        ASSERT_EQ(PhysicsWorld::cellOf(v), static_cast<int>(std::floor(v / k))) << v;
    }
}

}  // namespace
}  // namespace ts
