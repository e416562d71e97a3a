#pragma once
// The autopilot: plays the game as a person would. A few times a second it
// looks at the screen (autopilot_screen.h): the controls it can reach, the
// texts shown, how the train moves. It reacts to what it sees after a human
// delay (0.3 to 1.2 s, seeded) by pressing buttons, dragging sliders and
// tapping toggles, never by calling the game's operations. From the menu it
// picks a level, skips or watches the intro, drives (drive button, maximum-
// speed slider, automatic brakes), answers stops, turns, junction hints and
// stations, and on the result panel goes on to the next level, home or a
// restart. With a share of wrong choices it takes the other branch at a
// junction or ignores a stop on purpose, to play the crash paths.
//
// Every action and every observation that matters writes one engine log line
// starting "autopilot: ", so the run's readable log tells the story.
//
// Use: construct it over the engine that runs the game, call afterFrame()
// after every frame, stop when finished().
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/autopilot_random.h"
#include "platform/math/vec3.h"

namespace ts {

class Engine;
class Scene;
class Screen;
struct SeenControl;

// What the autopilot presses on a result or fail panel.
enum class PanelChoice { Next, Home, Restart };

struct AutopilotOptions {
    std::uint64_t seed = 1;
    double wrongChoices = 0;   // 0..1: the chance of taking a choice wrong on purpose
    std::optional<int> level;  // level index to pick in the menu; none: the next unlocked one
    PanelChoice afterResult = PanelChoice::Next;
    PanelChoice afterFail = PanelChoice::Restart;  // Restart or Home (a fail panel has no Next)
    // Levels after which it stops (result, fail and give-up panels answered),
    // once it has looked at what comes next: the next level's start, or the
    // menu's level panel. 0: it only looks at the level panel. None: it plays
    // on until it has answered the last level's result and seen the menu again.
    std::optional<int> levels;
    bool skipIntro = true;  // presses skip when offered, else watches the whole intro
};

// What the autopilot saw, for the caller.
struct AutopilotReport {
    std::vector<int> started;    // level index of each level scene it drove in, in order
    std::vector<int> completed;  // level index of each result panel it answered
    std::vector<int> failed;     // level index of each fail panel it answered
    std::vector<int> gaveUp;     // level index of each level it left through the pause panel
    // Level indexes whose buttons it could press when it last saw the level panel.
    std::vector<int> unlocked;
    bool finished = false;
};

class Autopilot {
  public:
    Autopilot(Engine& engine, AutopilotOptions options);

    // Looks and acts when it is time to; call after every frame.
    void afterFrame();
    bool finished() const { return report_.finished; }
    const AutopilotReport& report() const { return report_; }

  private:
    // One thing the player means to do, named by what prompted it; done once
    // the same prompt has stood for the reaction delay.
    struct Intent {
        std::string key;     // the prompt ("intro:skip", "drive:limit:45")
        std::string reason;  // why, for the log line
        const SeenControl* control = nullptr;
        float dragTo = 0;            // sliders: the value to drag to
        std::function<void()> then;  // what the player remembers of having done it
    };
    // What the player remembers of the scene in front of them.
    struct SceneMemory {
        double seenAt = 0;
        bool labelRead = false;
        std::string hintLine;                      // the hint texts last read
        std::map<std::string, double> appearedAt;  // the texts on screen, since when
        bool releaseAsked = false;                 // a text asked to release the emergency brake
        bool powerAsked = false;                   // a text asked to tap Power
        // The branch instruction on screen and what the player makes of it.
        std::string instruction;
        double instructionAt = 0;
        int wanted = 0;    // -1 left, 1 right, 0 none
        int chosen = 0;    // the other one when choosing wrong on purpose
        int selected = 0;  // switch button left selected (-1, 0, 1)
        bool turnAnswered = false;
        // The train as seen moving.
        std::optional<Vec3> lastPosition;
        double lastLookAt = 0;
        double lastMoveAt = 0;
        double speed = 0;  // m/s
        // Driving.
        bool drove = false;  // pressed drive in this scene
        bool automaticTried = false;
        double slowUntil = -1;   // keeps the lower speed limit until then
        bool leverDown = false;  // pulled the emergency brake lever; lets it go next
        int retry = 0;           // next try at getting a standing train going
        double lastActionAt = -1;
        double patientUntil = 0;  // a station's sequence runs: no retries until then
        bool givingUp = false;
        // Stations.
        bool doorsOpen = false;
        bool openedAfterDriving = false;
        double doorsOpenedAt = 0;
        // A stop warning: answered, or ignored on purpose; then a wait.
        std::string warning;
        bool warningIgnored = false;
        std::string warningAnswered;
        bool holding = false;
        double holdUntil = 0;
        // Panels.
        bool resultSeen = false;
        bool failSeen = false;
    };

    double now() const;
    void look();
    void onNewScene(const Screen& screen);
    void watchTrain(const Screen& screen);
    void readTexts(const Screen& screen);
    double standingFor() const;
    // True when this choice is to be taken wrong on purpose.
    bool chooseWrong();
    bool doneWithPlaying() const;
    std::optional<Intent> decide(const Screen& screen);
    std::optional<Intent> decideInMenu(const Screen& screen);
    const SeenControl* chooseLevel(const Screen& screen);
    std::optional<Intent> decideInLevel(const Screen& screen);
    std::optional<Intent> answerPanels(const Screen& screen);
    std::optional<Intent> answerEvents(const Screen& screen);
    std::optional<Intent> answerStopWarning(const Screen& screen);
    std::optional<Intent> endHold(const Screen& screen);
    std::optional<Intent> drive(const Screen& screen);
    Intent workLever(const SeenControl& lever, const std::string& why);
    // Presses, drags or taps now; logs it.
    void act(const Intent& intent);
    void afterLeaving(PanelChoice choice);
    void log(const std::string& line);

    Engine& engine_;
    AutopilotOptions options_;
    AutopilotRandom random_;   // reaction times
    AutopilotRandom choices_;  // wrong choices, a stream of their own
    AutopilotReport report_;
    double nextLook_ = 0;
    std::optional<std::string> pendingKey_;
    double pendingDue_ = 0;
    std::string lastActedKey_;
    double lastActedAt_ = -1e9;
    // The scene being looked at, told apart by its start time.
    const Scene* scene_ = nullptr;
    double sceneStart_ = -1;
    SceneMemory memory_;
    int levelIndex_ = -1;         // the level being played or about to load
    int answered_ = 0;            // result, fail and give-up panels answered
    bool lastLevelDone_ = false;  // answered the result of level index 4
    bool leaving_ = false;        // pressed a leaving button; waits for the next scene
    bool levelPicked_ = false;    // picked a level in the menu once
    bool levelPanelSeen_ = false;
    bool lockedNoted_ = false;
};

}  // namespace ts
