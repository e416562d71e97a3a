// A train on its route: switch triggers set junctions, wagons follow the locomotive through
// them in both directions of travel, the cars' locations follow each move, and every car
// enters each trigger volume once per pass.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/quat.h"
#include "rail/rail_rig.h"

namespace ts {
namespace {

using test::RailRig;

// Two switch triggers for junction j1 on "main" at z = 900, one per branch.
struct Switches {
    SwitchTrigger* left = nullptr;
    SwitchTrigger* right = nullptr;

    void build(Scene& s, RailRig& rig) {
        for (JunctionSetting branch : {JunctionSetting::Left, JunctionSetting::Right}) {
            const bool isLeft = branch == JunctionSetting::Left;
            SceneObject& o = RailRig::addVolume(s, isLeft ? "ToLeft" : "ToRight", {0, 0, 900});
            SwitchTrigger& t = o.add<SwitchTrigger>();
            t.junction = "j1";
            t.branch = branch;
            t.network = rig.rail;
            (isLeft ? left : right) = &t;
        }
    }
};

TEST(SwitchTrigger, JunctionFollowsTheActiveTriggerOnly) {
    const struct {
        const char* name;
        bool leftActive, rightActive;
        bool rightEnabled;
        JunctionSetting before;
        const char* route;
    } cases[] = {
        {"right trigger active", false, true, true, JunctionSetting::Left, "right"},
        {"left trigger active", true, false, true, JunctionSetting::Right, "left"},
        {"neither active keeps right", false, false, true, JunctionSetting::Right, "right"},
        {"neither active keeps left", false, false, true, JunctionSetting::Left, "left"},
        {"active object, disabled component", false, true, false, JunctionSetting::Left, "left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Switches switches;
        RailRig r({.track = test::junctionLine,
                   .piece = "main",
                   .distance = 800,
                   .extra = [&](Scene& s, RailRig& rig) { switches.build(s, rig); }});
        r.rail->network().setJunction("j1", c.before);
        switches.left->object().setActive(c.leftActive);
        switches.right->object().setActive(c.rightActive);
        switches.right->setEnabled(c.rightEnabled);
        r.controller->setSpeed(20);
        r.runSeconds(15);  // 300 m: the whole train is past the junction
        for (std::size_t car = 0; car < r.train->carCount(); ++car)
            EXPECT_EQ(r.pieceOf(car), c.route);
    }
}

TEST(SwitchTrigger, TriggerActivatedOnTheWaySetsTheJunction) {
    Switches switches;
    RailRig r({.track = test::junctionLine,
               .piece = "main",
               .distance = 500,
               .extra = [&](Scene& s, RailRig& rig) { switches.build(s, rig); }});
    switches.left->object().setActive(false);
    switches.right->object().setActive(false);
    r.controller->setSpeed(20);
    r.runSeconds(5);  // the locomotive is at 600 m
    switches.right->object().setActive(true);
    r.runSeconds(30);  // on to 100 m past the junction
    EXPECT_EQ(r.pieceOf(0), "right");
    EXPECT_EQ(r.net().junctionSetting("j1"), JunctionSetting::Right);
}

// The cars stand on `piece`, 20 m apart along it, each where its object is and facing the way
// the locomotive does.
void expectCoupledOn(const RailRig& r, const std::string& piece) {
    for (std::size_t car = 0; car < r.train->carCount(); ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        const TrackLocation at = r.train->carLocation(car);
        EXPECT_EQ(r.pieceOf(car), piece);
        const Vec3 p = r.net().worldPosition(at);
        EXPECT_LT(distance(r.cars[car]->worldPosition(), p), 1e-3f);
        const Vec3 forward = r.cars[car]->worldRotation().rotate({0, 0, 1});
        EXPECT_GT(dot(forward, r.net().worldTangent(at)), 0.9999f);
        if (car > 0) {
            const TrackLocation ahead = r.train->carLocation(car - 1);
            EXPECT_NEAR((ahead.s - at.s) * at.direction, 20, 1e-6);
        }
    }
}

TEST(TrainRoute, WagonsFollowTheLocomotiveThroughTheJunction) {
    const struct {
        const char* name;
        double start;
        int facing;
        float speed;  // towards the junction
    } cases[] = {
        {"locomotive leading", 800, 1, 20},
        {"wagons leading, backing", 700, -1, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Switches switches;
        RailRig r({.track = test::junctionLine,
                   .piece = "main",
                   .distance = c.start,
                   .direction = c.facing,
                   .extra = [&](Scene& s, RailRig& rig) { switches.build(s, rig); }});
        switches.left->object().setActive(false);
        expectCoupledOn(r, "main");
        const std::vector<TrackLocation> start = [&] {
            std::vector<TrackLocation> at;
            for (std::size_t car = 0; car < r.train->carCount(); ++car)
                at.push_back(r.train->carLocation(car));
            return at;
        }();

        r.controller->setSpeed(c.speed);
        r.runSeconds(20);  // 400 m
        expectCoupledOn(r, "right");

        // Back again the way it came, whatever the junction says now.
        r.rail->network().setJunction("j1", JunctionSetting::Left);
        r.controller->setSpeed(-c.speed);
        r.runSeconds(20);
        expectCoupledOn(r, "main");
        for (std::size_t car = 0; car < start.size(); ++car)
            EXPECT_NEAR(r.train->carLocation(car).s, start[car].s, 1e-6) << car;
    }
}

// The cars' locations are kept between moves; they answer for the coupling
// distance they were found at only.
TEST(TrainRoute, CarLocationsFollowMovesAndTheCouplingDistance) {
    RailRig r({});
    EXPECT_NEAR(r.train->carLocation(1).s, 980, 1e-9);
    EXPECT_NEAR(r.train->carLocation(4).s, 920, 1e-9);
    r.train->couplingDistance = 10;
    EXPECT_NEAR(r.train->carLocation(1).s, 990, 1e-9) << "a new distance is not a kept one";
    EXPECT_NEAR(r.train->carLocation(4).s, 960, 1e-9);
    r.train->move(5);
    EXPECT_NEAR(r.train->carLocation(0).s, 1005, 1e-9);
    EXPECT_NEAR(r.train->carLocation(1).s, 995, 1e-9);
    EXPECT_NEAR(r.train->carLocation(4).s, 965, 1e-9);
}

// The pieces version tells a reader of the cars' pieces whether to read them again.
TEST(TrainRoute, PiecesVersionChangesWhenACarReachesAnotherPiece) {
    RailRig r({.track = test::junctionLine, .piece = "main", .distance = 950});
    const std::uint64_t placed = r.train->piecesVersion();
    EXPECT_NE(placed, 0u);
    r.train->move(10);
    EXPECT_EQ(r.train->piecesVersion(), placed) << "every car still on main";
    r.train->move(45);
    ASSERT_EQ(r.pieceOf(0), "left");
    const std::uint64_t crossed = r.train->piecesVersion();
    EXPECT_NE(crossed, placed);
    r.train->move(-1);
    EXPECT_EQ(r.train->piecesVersion(), crossed) << "the locomotive still on left";
    r.train->move(-10);
    ASSERT_EQ(r.pieceOf(0), "main");
    EXPECT_NE(r.train->piecesVersion(), crossed) << "back onto main";
    EXPECT_NE(r.train->piecesVersion(), placed) << "a version is never given twice";
    r.train->couplingDistance = 10;
    EXPECT_EQ(r.train->piecesVersion(), 0u) << "the kept locations are not the cars' now";
    RailRig other({.track = test::junctionLine, .piece = "main", .distance = 950});
    EXPECT_NE(other.train->piecesVersion(), r.train->piecesVersion());
}

TEST(TrainRoute, BankingRollsTheCars) {
    // On "right" the track is banked 4°, raising the right rail seen facing its finish end: a
    // car facing the other way leans the same way, so its own right side goes down.
    for (int facing : {1, -1}) {
        RailRig r({.track = test::junctionLine,
                   .piece = "right",
                   .distance = 300,
                   .direction = facing,
                   .wagons = 0});
        const Quat rotation = r.cars[0]->worldRotation();
        const Vec3 right = rotation.rotate({1, 0, 0});
        EXPECT_NEAR(std::asin(right.y) * 180 / 3.14159265f, 4.0f * float(facing), 1e-3) << facing;
        EXPECT_NEAR(rotation.rotate({0, 1, 0}).y, std::cos(4 * 3.14159265f / 180), 1e-5);
    }
}

TEST(TrainRoute, EachCarEntersEachVolumeOncePerPass) {
    const int volumes = 5;
    RailRig r({.distance = 900, .extra = [&](Scene& s, RailRig&) {
                   for (int i = 0; i < volumes; ++i)
                       RailRig::addVolume(s, "Volume" + std::to_string(i),
                                          {0, 0, 1000.0f + 100.0f * float(i)});
               }});
    auto entries = [&] {
        std::map<std::pair<std::string, std::string>, int> count;
        for (const auto& e : r.f.eventsOf(TraceKind::TriggerEntry))
            ++count[{e.object, std::get<std::string>(e.value)}];
        return count;
    };
    auto expectEach = [&](int passes) {
        const auto count = entries();
        EXPECT_EQ(count.size(), std::size_t(volumes) * r.cars.size());
        for (int v = 0; v < volumes; ++v) {
            for (SceneObject* car : r.cars) {
                const auto it = count.find({"Volume" + std::to_string(v), car->name()});
                EXPECT_EQ(it == count.end() ? 0 : it->second, passes)
                    << "Volume" << v << " " << car->name();
            }
        }
    };
    r.controller->setSpeed(20);
    r.runSeconds(40);  // the last wagon ends 200 m past the last volume
    expectEach(1);
    r.controller->setSpeed(-20);
    r.runSeconds(40);
    expectEach(2);
}

}  // namespace
}  // namespace ts
