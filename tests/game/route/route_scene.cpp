/*
 * Builds a small route scene in code and turns the recorded engine events into short text lines
 * that tests can compare. The constructor resets the shared statics, creates trains, doors and
 * Gameplay references, runs one frame for the start steps and then sets a mark. The readers return
 * events from the latest mark on, so a test that prepares state first has to mark again before it
 * acts. Seconds become frames through the same function for running and for expected timelines,
 * which keeps both sides equal to the frame.
 */
#include "route_scene.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "game/frontend/menu.h"
#include "game/route/route_kinds.h"
#include "platform/animation/animation_controller.h"
#include "platform/audio/sound_source.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/ui/slider.h"

namespace ts::test {

// At 60 frames a second a step runs on the first frame at or after its time, so the result is
// rounded up: 0.03 s gives 1.8 and thus frame 2. The small amount taken off keeps a product that
// lands just above a whole number, through floating-point error, from costing an extra frame.
long long frameAt(double seconds) {
    return static_cast<long long>(std::ceil(seconds * 60 - 1e-6));
}

Timeline timeline(const std::vector<std::pair<double, std::vector<std::string>>>& steps) {
    Timeline out;
    for (auto& [seconds, writes] : steps) {
        // Steps that fall on the same frame are joined in the order given. A step with an empty
        // list would still create a key, which writesByFrame() never does, so such a step cannot
        // match.
        auto& at = out[frameAt(seconds)];
        at.insert(at.end(), writes.begin(), writes.end());
    }
    return out;
}

namespace {

std::string valueText(const TraceValue& v) {
    std::ostringstream s;
    if (std::holds_alternative<bool>(v)) {
        s << (std::get<bool>(v) ? "true" : "false");
    } else if (std::holds_alternative<std::int64_t>(v)) {
        s << std::get<std::int64_t>(v);
    } else if (std::holds_alternative<double>(v)) {
        s << std::get<double>(v);
    } else if (std::holds_alternative<std::string>(v)) {
        s << std::get<std::string>(v);
    }
    return s.str();
}

// The short line of one write, or "" for events that are not writes.
std::string writeText(const RecordedEvent& e) {
    // Kinds without a case give an empty text, which the readers drop. A new kind of write stays
    // invisible to the tests until it gets a case here.
    switch (e.kind) {
        case TraceKind::Activate:
            return "+" + e.object;
        case TraceKind::Deactivate:
            return "-" + e.object;
        case TraceKind::Enable:
            return "enable " + e.object;
        case TraceKind::Disable:
            return "disable " + e.object;
        case TraceKind::Destroy:
            return "destroy " + e.object;
        // The object text already carries the property, as in "train0/engineOn", so only the value
        // is added.
        case TraceKind::TrainControl:
            return e.object + "=" + valueText(e.value);
        case TraceKind::SliderValue:
            return e.object + "=" + valueText(e.value);
        case TraceKind::SoundPlay:
            return "play " + e.object;
        case TraceKind::SoundStop:
            return "stop " + e.object;
        case TraceKind::ListenerVolume:
            return "listener=" + valueText(e.value);
        case TraceKind::AdRequest:
            return "ad " + e.object;
        // Log lines count as writes, so a reference skipped by accident also breaks an exact
        // comparison.
        case TraceKind::Log:
            return "log " + valueText(e.value);
        case TraceKind::SequenceStart:
            return "start " + valueText(e.value);
        default:
            return "";
    }
}

}  // namespace

RouteScene::RouteScene(int lvl, RouteSceneOptions options) : level(lvl) {
    Menu::levelNo = level;
    // Statics outlive a scene. Clearing both keeps a pointer into the previous test's scene from
    // being used, and gives manager = false its null.
    GameManager::instance = nullptr;
    Gameplay::instan = nullptr;
    registerRouteKinds(f.engine.kinds());
    // Created before the scene loads, because the start step already asks for banners when the
    // service is there.
    if (options.ads) ads.emplace(f.engine);
    // The previous scene may have ended silenced; the start step turns it up.
    f.engine.setListenerVolume(0);

    scene = &f.loadScene("Gameplay 12", [&](Scene& s) {
        s.setLevels(shippedLevelRows());
        SceneObject& managerObject = s.createObject("manager");
        // Kept inactive: only its fields serve here, none of its steps run.
        managerObject.setActive(false);
        manager = &managerObject.add<GameManager>();

        SceneObject& canvas = s.createObject("canvace");
        SceneObject& panel = s.createObject("hintPanel", &canvas);
        panel.setActive(false);
        for (int i = 0; i < 7; ++i)
            s.createObject("hint" + std::to_string(i), &panel).setActive(false);
        manager->canvace = &canvas;
        manager->playerbtn = &s.createObject("playerbtn");
        manager->mainCame = &s.createObject("mainCame");
        manager->celebrpanel = &s.createObject("celebrpanel");
        manager->celebrpanel->setActive(false);
        manager->enddooranim = &s.createObject("enddooranim");
        manager->enddooranim->setActive(false);

        // One train, door and passenger object for each level index from 0 to 4. The index is part
        // of the name, so a recorded line shows whether the right one was touched.
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i);
            SceneObject& train = s.createObject("train" + n);
            auto& loco = train.add<LocomotiveController>();
            train.add<RigidBody>();
            loco.brakeSound = &s.createObject("brakeSound" + n, &train).add<SoundSource>();
            // Trains start driving at speed 5, so that a halt or a speed set to zero is a real
            // change of state.
            loco.setEngineOn(true);
            loco.setSpeed(5);
            locos[static_cast<std::size_t>(i)] = &loco;
            manager->trains.items.push_back(&train);

            SceneObject& door = s.createObject("door" + n);
            door.add<AnimationController>().setEnabled(false);
            manager->door.items.push_back(&door);
            manager->droopansenger.items.push_back(&s.createObject("droopansenger" + n));
        }

        SceneObject& body = s.createObject("body");
        gameplay = &body.add<Gameplay>();
        // Each reference gets an inactive object named after its field, which is why a line such
        // as "+finshcam" points straight to the field. Component fields of kinds other than the
        // two handled below stay unset.
        for (const FieldInfo& field : gameplay->kind().fields) {
            if (options.unsetFields.count(field.name)) continue;
            SceneObject& target = s.createObject(field.name);
            target.setActive(false);
            if (field.type == FieldType::Object) {
                field.set(*gameplay, FieldValue{&target});
            } else if (field.componentKind == Slider::kindName) {
                field.set(*gameplay, FieldValue{static_cast<Component*>(&target.add<Slider>())});
            } else if (field.componentKind == SoundSource::kindName) {
                field.set(*gameplay,
                          FieldValue{static_cast<Component*>(&target.add<SoundSource>())});
            }
        }
        // The lookup finds nothing when the fields were left unset, hence the null check.
        for (const char* animated : {"traianim", "doorfinish4"})
            if (SceneObject* o = s.findObject(animated))
                o->add<AnimationController>().setEnabled(false);
    });
    // Set before the start frame, so that the start steps already see the manager or its absence.
    if (options.manager) GameManager::instance = manager;
    f.runFrames(1);  // start steps
    mark();
}

// Placed far below the scene, so that entries come from enter() and not from a body that happens
// to overlap.
BoxCollider& RouteScene::volume(const std::string& tag) {
    SceneObject& o = scene->createObject("vol " + tag);
    o.setTag(tag);
    o.setLocalPosition({0, -1000, 0});
    return o.add<BoxCollider>();
}

// Makes a new volume on each call. To enter the same one twice, keep the returned reference and
// pass that.
BoxCollider& RouteScene::enter(const std::string& tag) {
    BoxCollider& v = volume(tag);
    enter(v);
    return v;
}

void RouteScene::runSeconds(double seconds) {
    f.runFrames(static_cast<int>(frameAt(seconds)));
}

// The index cuts off older events, and the frame becomes zero for writesByFrame(). Both have to
// move together.
void RouteScene::mark() {
    markIndex_ = f.events.size();
    markFrame_ = f.engine.frame();
}

std::vector<std::string> RouteScene::writes() const {
    std::vector<std::string> out;
    for (std::size_t i = markIndex_; i < f.events.size(); ++i)
        if (std::string w = writeText(f.events[i]); !w.empty()) out.push_back(std::move(w));
    return out;
}

Timeline RouteScene::writesByFrame() const {
    Timeline out;
    for (std::size_t i = markIndex_; i < f.events.size(); ++i)
        if (std::string w = writeText(f.events[i]); !w.empty())
            out[f.events[i].frame - markFrame_].push_back(std::move(w));
    return out;
}

std::vector<std::string> RouteScene::logs() const {
    std::vector<std::string> out;
    for (std::size_t i = markIndex_; i < f.events.size(); ++i)
        if (f.events[i].kind == TraceKind::Log)
            out.push_back(std::get<std::string>(f.events[i].value));
    return out;
}

// Throws on an unknown name, so a misspelled one fails with a message instead of a null access. If
// names repeat, the first object found is returned.
SceneObject& RouteScene::obj(const std::string& name) const {
    for (const auto& o : scene->allObjects())
        if (o->name() == name) return *o;
    throw std::runtime_error("no object named " + name);
}

}  // namespace ts::test
