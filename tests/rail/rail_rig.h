#pragma once
// A scene with a rail network, a locomotive and its wagons, built by code, on an engine that
// runs exactly one physics step (0.02 s) per frame.
#include <functional>
#include <string>
#include <vector>

#include "packages/rail/locomotive_controller.h"
#include "packages/rail/rail_network.h"
#include "packages/rail/switch_trigger.h"
#include "packages/rail/train.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"

namespace ts::test {

// A straight piece "line" from z = 0 to z = length.
inline void straightLine(TrackNetwork& net, float length = 3000) {
    net.addPiece("line", TrackPiece({{0, 0, 0}, {0, 0, length}}));
}

// "main" runs from z = 0 to z = 1000 into junction "j1"; "left" bends off to -x and "right" to
// +x, each 450 m or so and ending in a buffer stop.
inline void junctionLine(TrackNetwork& net) {
    net.addPiece("main", TrackPiece({{0, 0, 0}, {0, 0, 1000}}));
    for (float side : {-1.0f, 1.0f}) {
        net.addPiece(
            side < 0 ? "left" : "right",
            TrackPiece({{0, 0, 1000}, {0, 0, 1050}, {side * 20, 0, 1200}, {side * 80, 0, 1400}},
                       {0, 0, side * 4, side * 4}));
    }
    net.addJunction("j1", {"main", TrackEnd::Finish}, {"left", TrackEnd::Start},
                    {"right", TrackEnd::Start});
}

struct RailRig {
    struct Options {
        std::function<void(TrackNetwork&)> track = [](TrackNetwork& n) { straightLine(n); };
        std::string piece = "line";
        double distance = 1000;
        int direction = 1;
        int wagons = 4;
        // More of the scene (trigger volumes...), built after the train.
        std::function<void(Scene&, RailRig&)> extra;
    };

    explicit RailRig(Options options) : f(50) {
        scene = &f.loadScene("Rail", [&](Scene& s) {
            SceneObject& trackObject = s.createObject("Track");
            rail = &trackObject.add<RailNetwork>();
            options.track(rail->network());
            SceneObject& loco = s.createObject("Loco");
            cars.push_back(&loco);
            train = &loco.add<Train>();
            controller = &loco.add<LocomotiveController>();
            controller->rollingResistance = 0;
            train->network = rail;
            train->startPiece = options.piece;
            train->startDistance = options.distance;
            train->startDirection = options.direction;
            for (int i = 1; i <= options.wagons; ++i) {
                SceneObject& wagon = s.createObject("Wagon" + std::to_string(i));
                train->wagons.items.push_back(&wagon);
                cars.push_back(&wagon);
            }
            for (SceneObject* car : cars) {
                car->add<RigidBody>();
                BoxCollider& box = car->add<BoxCollider>();
                box.center = {0, 2, 0};
                box.size = {3, 4, 16};
            }
            if (options.extra) options.extra(s, *this);
        });
    }

    // A trigger volume 8 m wide and long and 2 m deep along z.
    static SceneObject& addVolume(Scene& s, std::string name, Vec3 at) {
        SceneObject& o = s.createObject(std::move(name));
        o.setLocalPosition(at);
        o.add<BoxCollider>().size = {8, 8, 2};
        return o;
    }

    void runSeconds(double seconds) { f.runFrames(static_cast<int>(seconds * 50 + 0.5)); }

    const TrackNetwork& net() const { return rail->network(); }
    std::string pieceOf(std::size_t car) const {
        return std::string(net().pieceId(train->carLocation(car).piece));
    }

    EngineFixture f;
    Scene* scene = nullptr;
    RailNetwork* rail = nullptr;
    Train* train = nullptr;
    LocomotiveController* controller = nullptr;
    std::vector<SceneObject*> cars;  // the locomotive first
};

}  // namespace ts::test
