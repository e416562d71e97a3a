#pragma once
// A level row: what one level does differently in the shared level control,
// as its level file declares it ({"level": {...}, "objects": [...]}). The
// step lists are the timed sequences of the level control, written as data;
// docs/adding-a-level.md lists every member.
#include <any>
#include <string>
#include <variant>
#include <vector>

#include "platform/scene/ref.h"

namespace ts {

class GameManager;
class Gameplay;
class SceneObject;
struct JsonValue;

// One step of a step list.
struct LevelStep {
    enum class Op {
        Wait,            // wait `value` seconds
        Show,            // activate the target
        Hide,            // deactivate the target
        Animate,         // enable the target's animation controller
        Still,           // disable it
        ListenerVolume,  // set the listener volume to `value`
        TrainSpeed,      // set the active train's speed to `value` m/s
        ThrottleMax,     // set the driving panel's throttle maximum to `value`
        ResumeTrain,     // engine on and controller enabled on the active train
        Finish,          // start the level finish (Finishcall)
        ShowHintPanel,   // the hint panel on
        HideHintPanel,   // the hint panel off
        ShowHint,        // hint `value` (a child of the hint panel) on
        HideHint,        // hint `value` off
        EmergencyBrakeOn,
        EmergencyBrakeOff,
        HaltTrain,  // engine off and controller disabled on the active train
    };
    // A GameManager reference, a GameManager per-level list (the entry of the
    // level index), or a reference of the route events (Gameplay.instan).
    using Target = std::variant<std::monostate, Ref<SceneObject> GameManager::*,
                                RefList<SceneObject> GameManager::*, Ref<SceneObject> Gameplay::*>;
    Op op = Op::Wait;
    double value = 0;
    Target target;
};
using LevelSteps = std::vector<LevelStep>;

struct LevelRow {
    // The sky material: the GameManager field "Normalskybox" or "Desertskybox".
    std::string sky = "Normalskybox";
    // The route scenery (`Levels`) and environment (`lvlenvmnt`) are on from
    // the level start; false when the intro or the skip brings them in.
    bool sceneryAtStart = true;
    // The doors stay shut when the player opens them (an intermediate stop).
    bool doorsStayShut = false;
    LevelSteps intro;       // startscencall
    LevelSteps skip;        // skipcall
    LevelSteps openDoors;   // btndooropencall
    LevelSteps closeDoors;  // closedoorbuttoncall

    // The route events' differences. Each says which behaviour of its event
    // the level uses; the defaults leave the event without one.
    // The station stop ("dooropen") keeps the main camera on beside the
    // station camera.
    bool mainCameraAtStations = false;
    LevelSteps wagon;         // the "wagon" volume (callwagon)
    LevelSteps passingTrain;  // the "lvltrain" volume (lvltraincall)
    LevelSteps leftTurn;      // the "lefttrun" volume (lefttruncall)
    LevelSteps slowDown;      // the "speedslow" volume (speedslowcall)
    // The "floor" volume: no crash, the fire, or the fire with the train's
    // animation stopped and the fire camera shown.
    enum class Crash { None, Fire, FireCamera };
    Crash crash = Crash::None;
    // The "flyover" volume's camera (a Gameplay field); none: no fly-over.
    Ref<SceneObject> Gameplay::*flyoverCamera = nullptr;
};

// Reads a level row from the "level" member of a level file into `out` (a
// LevelRow); returns "" or "line:column: message".
std::string readLevelRow(const JsonValue& json, std::any& out);

// The row of level index `level` in the running scene's levels, or null.
const LevelRow* levelRowOf(const std::vector<std::any>& levels, int level);

}  // namespace ts
