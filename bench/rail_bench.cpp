// One physics step of a five-car train (locomotive and four wagons) running round a ring of
// track with trigger volumes every 20 m: 10 km with 500 volumes against 100 km with 5000. The
// cost of a step must not grow with the network: moving the train touches only the pieces it
// is on, and trigger detection only the grid cells around each car.
//
// Release build, one core of the development machine (figures move by some 10 % run to run):
//   BM_TrainPhysicsStep/10/500      3.1 us per step, 18 trigger tests per step
//   BM_TrainPhysicsStep/100/5000    3.1 us per step, 18 trigger tests per step
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "packages/rail/locomotive_controller.h"
#include "packages/rail/rail_network.h"
#include "packages/rail/train.h"
#include "platform/backend/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"

namespace ts {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStep = 0.02;
constexpr int kPointsPerPiece = 5;  // 100 m apart: pieces of 500 m
constexpr double kPointSpacing = 100;

std::string pieceId(int index) {
    std::string id = "p";
    id += std::to_string(index);
    return id;
}

// A ring of `kilometres` of track, `volumes` trigger volumes spread evenly along it, and a
// five-car train running at 30 m/s.
class RingRoute {
  public:
    RingRoute(double kilometres, int volumes) : engine_(backend_) {
        engine_.buildList().add("Ring", [=, this](Scene& s, std::string&) {
            build(s, kilometres, volumes);
            return true;
        });
        scene_ = engine_.loadSceneNow("Ring");
        engine_.runFrame(kStep);
    }

    void step() { engine_.runFrame(kStep); }
    const PhysicsWorld& physics() const { return scene_->physics(); }
    const Train& train() const { return *train_; }
    float speed() const { return controller_->speed(); }

  private:
    void build(Scene& s, double kilometres, int volumes) {
        const int points = static_cast<int>(kilometres * 1000 / kPointSpacing);
        const double radius = kilometres * 1000 / (2 * kPi);
        auto onRing = [&](double turn) {
            return Vec3(static_cast<float>(radius * std::cos(2 * kPi * turn)), 0,
                        static_cast<float>(radius * std::sin(2 * kPi * turn)));
        };
        RailNetwork& rail = s.createObject("Track").add<RailNetwork>();
        TrackNetwork& net = rail.network();
        const int pieces = points / kPointsPerPiece;
        for (int p = 0; p < pieces; ++p) {
            std::vector<Vec3> controls;
            for (int k = 0; k <= kPointsPerPiece; ++k)
                controls.push_back(onRing(double((p * kPointsPerPiece + k) % points) / points));
            net.addPiece(pieceId(p), TrackPiece(controls));
        }
        for (int p = 0; p < pieces; ++p)
            net.connect(pieceId(p), TrackEnd::Finish, pieceId((p + 1) % pieces), TrackEnd::Start);

        for (int v = 0; v < volumes; ++v) {
            SceneObject& o = s.createObject("Volume" + std::to_string(v));
            o.setLocalPosition(onRing(double(v) / volumes));
            o.add<BoxCollider>().size = {10, 10, 10};
        }

        SceneObject& loco = s.createObject("Loco");
        train_ = &loco.add<Train>();
        train_->network = &rail;
        train_->startPiece = "p1";
        train_->startDistance = 250;
        controller_ = &loco.add<LocomotiveController>();
        controller_->setMaxSpeed(108);
        controller_->setEngineOn(true);
        controller_->setAcceleration(1);
        controller_->setSpeed(30);
        std::vector<SceneObject*> cars{&loco};
        for (int w = 1; w <= 4; ++w) {
            SceneObject& wagon = s.createObject("Wagon" + std::to_string(w));
            train_->wagons.items.push_back(&wagon);
            cars.push_back(&wagon);
        }
        for (SceneObject* car : cars) {
            car->add<RigidBody>();
            BoxCollider& box = car->add<BoxCollider>();
            box.center = {0, 2, 0};
            box.size = {3, 4, 16};
        }
    }

    HeadlessBackend backend_{1 / kStep};
    Engine engine_;
    Scene* scene_ = nullptr;
    Train* train_ = nullptr;
    LocomotiveController* controller_ = nullptr;
};

void BM_TrainPhysicsStep(benchmark::State& state) {
    RingRoute route(static_cast<double>(state.range(0)), static_cast<int>(state.range(1)));
    double tests = 0;
    for (auto _ : state) {
        route.step();
        tests += static_cast<double>(route.physics().lastTests());
    }
    state.counters["volumes"] = static_cast<double>(route.physics().volumeCount());
    state.counters["triggerTestsPerStep"] =
        benchmark::Counter(tests, benchmark::Counter::kAvgIterations);
    if (!route.train().placed() || route.speed() < 29)
        state.SkipWithError("the train did not run round the ring");
}

BENCHMARK(BM_TrainPhysicsStep)->Args({10, 500})->Args({100, 5000})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ts
