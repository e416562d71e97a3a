// The follow camera, the spinner and the ad-panel hook.
#include <gtest/gtest.h>

#include <memory>

#include "frontend_fixture.h"
#include "game/frontend/banerads.h"
#include "game/frontend/flowwcamera.h"
#include "game/frontend/object_rotation.h"
#include "packages/ads/ad_service.h"

namespace ts::test {
namespace {

// Compares with a small tolerance, since positions and axes that pass through turned parents pick
// up float rounding.
void expectVecNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Two rotations are the same when they turn every axis alike.
void expectSameRotation(Quat actual, Quat expected) {
    // The components are not compared, because a quaternion and its negation stand for the same
    // rotation. Turning the three unit axes gives equal results for both.
    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
        expectVecNear(actual.rotate(axis), expected.rotate(axis));
}

// ---- flowwcamera ----------------------------------------------------------

struct FollowScene {
    // The three pointers stay null until buildFollowScene fills them inside the load callback.
    SceneObject* target = nullptr;
    SceneObject* camera = nullptr;
    flowwcamera* follower = nullptr;
};

// The target at world (10, 0, 5) under a moved parent; the camera under a
// moved and turned rig, itself turned, so that world and local placement differ.
FollowScene buildFollowScene(Scene& s) {
    FollowScene out;
    SceneObject& targetParent = s.createObject("targetParent");
    // The parent's (5, 0, 0) plus the local (5, 0, 5) gives the world position (10, 0, 5); a
    // follower that read the local position would stand 5 short in x.
    targetParent.setLocalPosition({5, 0, 0});
    out.target = &s.createObject("target", &targetParent);
    out.target->setLocalPosition({5, 0, 5});
    SceneObject& rig = s.createObject("rig");
    rig.setLocalPosition({1, 2, 3});
    // With the rig turned, writing a world position into the camera's local position would put it
    // somewhere else, so a mix-up of the two shows.
    rig.setLocalRotation(Quat::axisAngle({0, 1, 0}, 30));
    out.camera = &s.createObject("camera", &rig);
    out.camera->setLocalRotation(Quat::axisAngle({1, 0, 0}, 20));
    out.follower = &out.camera->add<flowwcamera>();
    out.follower->target = out.target;
    out.follower->offset = {0, 3, -6};
    return out;
}

TEST(Flowwcamera, StandsAtTheTargetPlusTheOffsetInWorldAxesWithoutTurning) {
    FrontendEngine fx;
    FollowScene f;
    fx.loadScene("Gameplay 12", [&](Scene& s) { f = buildFollowScene(s); });
    // Taken before the first frame, so that a turn made by the very first follow step would be
    // noticed.
    const Quat rotation = f.camera->worldRotation();
    fx.runFrames(1);
    // Target (10, 0, 5) plus offset (0, 3, -6).
    expectVecNear(f.camera->worldPosition(), {10, 3, -1});
    expectSameRotation(f.camera->worldRotation(), rotation);

    // The target turns and moves: the offset stays in world axes.
    f.target->setLocalRotation(Quat::axisAngle({0, 1, 0}, 90));
    // The parent's (5, 0, 0) plus (-5, 1, 0) puts the target at (0, 1, 0), and the offset gives
    // (0, 4, -6). Had the offset turned with the target by 90 degrees, its 6 units would lie along
    // x instead of z.
    f.target->setLocalPosition({-5, 1, 0});
    fx.runFrames(1);
    expectVecNear(f.camera->worldPosition(), {0, 4, -6});
    expectSameRotation(f.camera->worldRotation(), rotation);
}

TEST(Flowwcamera, WithoutALiveTargetStaysWhereItIs) {
    FrontendEngine fx;
    FollowScene f;
    fx.loadScene("Gameplay 12", [&](Scene& s) { f = buildFollowScene(s); });
    fx.runFrames(1);
    // Taken after one followed frame, so the camera must keep the place it was given and not the
    // one it was built with.
    const Vec3 placed = f.camera->worldPosition();

    f.target->destroy();
    fx.runFrames(1);  // the destruction takes effect at the end of the frame
    // The mark comes after the frame in which the target is destroyed, so only frames without a
    // live target are checked.
    std::size_t from = fx.mark();
    fx.runFrames(2);
    // Two cases in turn: first the field still refers to the destroyed object, then it is set to
    // null. Both must leave the camera alone.
    f.follower->target = nullptr;
    fx.runFrames(2);
    expectVecNear(f.camera->worldPosition(), placed);
    // An unchanged position could also come from writing the same value again; the empty trace
    // shows that no position was written and nothing was logged.
    EXPECT_EQ(fx.linesSince(from, {TraceKind::WorldPosition, TraceKind::Log}),
              std::vector<std::string>{});
}

TEST(Flowwcamera, TheFirstFollowerToWakeIsRegisteredUntilItsObjectIsDestroyed) {
    FrontendEngine fx;
    flowwcamera *first = nullptr, *second = nullptr, *late = nullptr;
    SceneObject* target = nullptr;
    fx.loadScene("Gameplay 12", [&](Scene& s) {
        target = &s.createObject("target");
        target->setLocalPosition({1, 0, 0});
        for (auto [name, slot] :
             {std::pair{"first", &first}, std::pair{"second", &second}, std::pair{"late", &late}}) {
            *slot = &s.createObject(name).add<flowwcamera>();
            (*slot)->target = target;
            (*slot)->offset = {0, 1, 0};
        }
        late->object().setActive(false);  // wakes when first activated
    });
    // No frame has run yet, so the registration is made while the scene loads and not in the first
    // follow step.
    EXPECT_EQ(flowwcamera::instance.get(), first);
    fx.runFrames(1);
    // Both followers move, so being registered makes no difference to following.
    expectVecNear(first->object().worldPosition(), {1, 1, 0});
    expectVecNear(second->object().worldPosition(), {1, 1, 0});

    first->object().destroy();
    // The destroyed object goes at the end of this frame, and the registration becomes free with
    // it.
    fx.runFrames(1);
    late->object().setActive(true);
    // It is late and not second: second woke while the place was taken and does not claim it
    // afterwards, whereas late wakes only now and finds it free.
    EXPECT_EQ(flowwcamera::instance.get(), late);
}

// ---- ObjectRotation -------------------------------------------------------

TEST(ObjectRotation, TurnsAtItsRateAboutItsOwnAxesInTheOrderXYZ) {
    struct Case {
        const char* name;
        // In degrees per second of scaled time; the same speed applies to each axis that is
        // switched on.
        float speed;
        bool x, y, z;
        int frames;
        Quat expected;
    };
    // Quarter turns about different axes do not commute, so a wrong order of the turns gives a
    // clearly different rotation.
    const Quat rx = Quat::axisAngle({1, 0, 0}, 90);
    const Quat ry = Quat::axisAngle({0, 1, 0}, 90);
    const Quat rz = Quat::axisAngle({0, 0, 1}, 90);
    // At 60 frames a second, 90 deg/s for 60 frames makes 90 degrees, and 90 * 60 deg/s makes the
    // same 90 degrees in a single frame. The single frame matters for the order: all axes turn
    // once, and rx * ry * rz is the product for turns about the object's own axes, x first.
    const Case cases[] = {
        {"90 deg/s about y for 1 s", 90, false, true, false, 60, ry},
        {"speed 0 turns nothing", 0, true, true, true, 60, Quat{}},
        {"x then y in one frame", 90 * 60, true, true, false, 1, rx * ry},
        {"x, y, z in one frame", 90 * 60, true, true, true, 1, rx * ry * rz},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrontendEngine fx;
        SceneObject* spinner = nullptr;
        fx.loadScene("Menu", [&](Scene& s) {
            spinner = &s.createObject("spinner");
            ObjectRotation& r = spinner->add<ObjectRotation>();
            r.speed = c.speed;
            r.x = c.x;
            r.y = c.y;
            r.z = c.z;
        });
        fx.runFrames(c.frames);
        expectSameRotation(spinner->localRotation(), c.expected);
    }
}

TEST(ObjectRotation, FollowsScaledTime) {
    FrontendEngine fx;
    SceneObject* spinner = nullptr;
    fx.loadScene("Menu", [&](Scene& s) {
        spinner = &s.createObject("spinner");
        ObjectRotation& r = spinner->add<ObjectRotation>();
        r.speed = 90;
        r.z = true;
    });
    // Two seconds at half speed are one second of scaled time, so 90 deg/s gives a quarter turn;
    // unscaled time would give 180 degrees.
    fx.engine.setTimeScale(0.5);
    fx.runSeconds(2);
    expectSameRotation(spinner->localRotation(), Quat::axisAngle({0, 0, 1}, 90));
}

TEST(ObjectRotation, TheLastSpinnerToStartIsRegistered) {
    FrontendEngine fx;
    ObjectRotation *first = nullptr, *second = nullptr;
    fx.loadScene("Menu", [&](Scene& s) {
        first = &s.createObject("a").add<ObjectRotation>();
        second = &s.createObject("b").add<ObjectRotation>();
        // Hidden during the load, so its start step waits until it is activated below.
        second->object().setActive(false);
    });
    fx.runFrames(1);
    EXPECT_EQ(ObjectRotation::Instance.get(), first);
    second->object().setActive(true);
    // Registration belongs to the start step, which needs a frame after the activation. A later
    // start replaces the earlier entry, unlike the follow camera, where the first one keeps it.
    fx.runFrames(1);
    EXPECT_EQ(ObjectRotation::Instance.get(), second);
}

// ---- Banerads -------------------------------------------------------------

TEST(Banerads, EveryShowingOfItsPanelRequestsAnInterstitialThenTheCornerBanner) {
    for (bool withAds : {true, false}) {
        SCOPED_TRACE(withAds ? "advertising service present" : "advertising service absent");
        FrontendEngine fx;
        std::unique_ptr<AdService> ads;
        if (withAds) ads = std::make_unique<AdService>(fx.engine);
        SceneObject* panel = nullptr;
        fx.loadScene("Gameplay 12", [&](Scene& s) {
            panel = &s.createObject("completepanel");
            // Hidden before Banerads is added, so the load itself requests nothing and each
            // request below belongs to one of the three showings.
            panel->setActive(false);
            panel->add<Banerads>();
        });
        std::size_t from = fx.mark();
        for (int i = 0; i < 3; ++i) {
            panel->setActive(true);
            // A frame between showing and hiding also lets through any request that would be made
            // in a later step, which would break the expected count.
            fx.runFrames(1);
            panel->setActive(false);
        }
        std::vector<std::string> expected;
        // Three showings of three lines make nine; without a service the list stays empty.
        if (withAds)
            for (int i = 0; i < 3; ++i)
                expected.insert(expected.end(), {"ad showInterstitial", "ad showTopLeftBanner",
                                                 "ad hideTopBanner"});
        EXPECT_EQ(fx.linesSince(from, {TraceKind::AdRequest}), expected);
    }
}

}  // namespace
}  // namespace ts::test
