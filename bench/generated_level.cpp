#include "bench/generated_level.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace ts::bench {

namespace {

constexpr float kPlayerSpeed = 25;  // m/s
constexpr float kCarLength = 20;
constexpr int kCars = 4;
constexpr float kEventSpacing = 50;     // a route event volume every 50 m
constexpr float kStationSpacing = 500;  // a station every 500 m
constexpr float kScenerySpacing = 10;   // two scenery objects every 10 m
constexpr float kSignalSpacing = 100;   // a signal every 100 m
constexpr int kGauges = 20;
constexpr int kLamps = 10;

// Moves its train along the route at a steady speed each physics step, back
// to the start at the route's end.
class BenchTrain : public Component {
  public:
    static constexpr const char* kindName = "BenchTrain";
    void physicsStep() override {
        z += speed * static_cast<float>(engine().frameTime());
        if (z > routeLength) z -= routeLength;
        object().placeSilently({track, 0, z}, {});
    }
    float speed = kPlayerSpeed;
    float track = 0;  // x of its track
    float routeLength = kBaseRouteMetres;
    float z = 0;
};

// A route event: when the player's train enters its volume it shows a hint for
// a while (a timed sequence) and clears a flag later (a delayed call).
class RouteEvent : public Component {
  public:
    static constexpr const char* kindName = "BenchRouteEvent";
    static void describe(KindBuilder<RouteEvent>& k) {
        k.sequence("announce", &RouteEvent::announce).operation("clear", &RouteEvent::clear);
    }
    void triggerEntry(BoxCollider& other) override {
        if (other.object().tag() != "Player") return;
        ++entries;
        startSequence("announce");
        callLater("clear", 3);
    }
    TimedSequence announce() {
        shown = true;
        co_await wait(2);
        ++progress;
        co_await wait(1);
        shown = false;
    }
    void clear() { armed = false; }

    int entries = 0;
    int progress = 0;
    bool shown = false;
    bool armed = true;
};

// A station's timetable: a sequence that waits until the player's train is
// due there, so the number of waiting sequences grows with the route.
class Timetable : public Component {
  public:
    static constexpr const char* kindName = "BenchTimetable";
    static void describe(KindBuilder<Timetable>& k) { k.sequence("due", &Timetable::due); }
    void startStep() override { startSequence("due"); }
    TimedSequence due() {
        co_await wait(arrival);
        ++calls;
    }
    double arrival = 0;
    int calls = 0;
};

// A driving gauge of the UI model: reads the player's train every frame.
class Gauge : public Component {
  public:
    static constexpr const char* kindName = "BenchGauge";
    void frameStep() override {
        float kmh = train->speed * 3.6f;
        fill = kmh / 120;
        int rounded = static_cast<int>(std::lround(kmh));
        if (rounded != shown) {
            shown = rounded;
            text = std::to_string(rounded) + " km/h";
        }
    }
    BenchTrain* train = nullptr;
    float fill = 0;
    int shown = -1;
    std::string text;
};

// A lamp that blinks with a looping timed sequence.
class Lamp : public Component {
  public:
    static constexpr const char* kindName = "BenchLamp";
    static void describe(KindBuilder<Lamp>& k) { k.sequence("blink", &Lamp::blink); }
    void startStep() override { startSequence("blink"); }
    TimedSequence blink() {
        for (;;) {
            on = !on;
            co_await wait(period);
        }
    }
    double period = 0.5;
    bool on = false;
};

// The camera: follows the player's train after the frame steps.
class FollowCamera : public Component {
  public:
    static constexpr const char* kindName = "BenchFollowCamera";
    void lateStep() override {
        Vec3 target = train->object().worldPosition() + Vec3{0, 4, -12};
        Vec3 now = object().worldPosition();
        object().placeSilently(lerp(now, target, 0.2f), {});
    }
    BenchTrain* train = nullptr;
};

// A trackside signal: no steps of its own.
class Signal : public Component {
  public:
    static constexpr const char* kindName = "BenchSignal";
    int aspect = 0;
};

BenchTrain& addTrain(Scene& scene, const std::string& name, float track, float z, float speed,
                     float routeLength) {
    SceneObject& loco = scene.createObject(name);
    loco.setLocalPosition({track, 0, z});
    loco.add<RigidBody>();
    loco.add<BoxCollider>().size = {3, 4, kCarLength};
    BenchTrain& train = loco.add<BenchTrain>();
    train.track = track;
    train.z = z;
    train.speed = speed;
    train.routeLength = routeLength;
    for (int i = 1; i < kCars; ++i) {
        SceneObject& car = scene.createObject(name + "_car" + std::to_string(i), &loco);
        car.setLocalPosition({0, 0, -kCarLength * static_cast<float>(i)});
        car.add<BoxCollider>().size = {3, 4, kCarLength};
    }
    return train;
}

}  // namespace

GeneratedLevelSize buildGeneratedLevel(Scene& scene, int scale) {
    const float length = kBaseRouteMetres * static_cast<float>(scale);
    GeneratedLevelSize size;

    BenchTrain& player = addTrain(scene, "player", 0, 100, kPlayerSpeed, length);
    player.object().setTag("Player");
    addTrain(scene, "freight", 5, 400, 15, length);
    addTrain(scene, "local", -5, 900, 20, length);

    SceneObject& route = scene.createObject("route");
    for (float z = 0; z < length; z += kEventSpacing) {
        SceneObject& v = scene.createObject("event" + std::to_string(size.volumes), &route);
        v.setLocalPosition({0, 0, z});
        v.add<BoxCollider>().size = {6, 6, 2};
        v.add<RouteEvent>();
        ++size.volumes;
    }
    for (float z = kStationSpacing; z < length; z += kStationSpacing) {
        SceneObject& st = scene.createObject("station" + std::to_string(size.volumes), &route);
        st.setLocalPosition({0, 0, z});
        st.add<BoxCollider>().size = {10, 6, 150};
        st.add<RouteEvent>();
        st.add<Timetable>().arrival = (z - 100) / kPlayerSpeed;
        ++size.volumes;
    }
    SceneObject& scenery = scene.createObject("scenery");
    int item = 0;
    for (float z = 0; z < length; z += kScenerySpacing) {
        for (float side : {-12.0f, 12.0f}) {
            SceneObject& o = scene.createObject("tree" + std::to_string(item++), &scenery);
            o.setLocalPosition({side, 0, z});
        }
        if (std::fmod(z, kSignalSpacing) == 0) {
            SceneObject& s = scene.createObject("signal" + std::to_string(item++), &scenery);
            s.setLocalPosition({3, 0, z});
            s.add<Signal>();
        }
    }

    SceneObject& ui = scene.createObject("ui");
    for (int i = 0; i < kGauges; ++i)
        scene.createObject("gauge" + std::to_string(i), &ui).add<Gauge>().train = &player;
    for (int i = 0; i < kLamps; ++i)
        scene.createObject("lamp" + std::to_string(i), &ui).add<Lamp>().period = 0.5 + 0.1 * i;
    scene.createObject("camera").add<FollowCamera>().train = &player;
    size.objects = scene.allObjects().size();
    return size;
}

PlainFrame::Counts countSteps(Scene& scene) {
    PlainFrame::Counts counts;
    for (const auto& o : scene.allObjects())
        for (const auto& c : o->components()) {
            if (!c->enabledInHierarchy()) continue;
            if (c->stepMask() & kFrameStep) ++counts.frameSteps;
            if (c->stepMask() & kPhysicsStep) ++counts.physicsSteps;
            if (c->stepMask() & kLateStep) ++counts.lateSteps;
        }
    counts.waitingTimers = scene.scheduler().runCount();
    return counts;
}

}  // namespace ts::bench
