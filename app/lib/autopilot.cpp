/*
 * Plays the game from what a glance at the screen shows: each glance builds a new Screen, updates
 * the scene memory from the train and the texts, and works out afresh the one intent that matters
 * most. look() lets an intent act only after its key has stood through a random reaction delay.
 * What the player should remember of an action mostly sits in the intent's `then`, which act()
 * runs once the control has been worked. memory_ is wiped at each new scene, while levelIndex_,
 * answered_ and the flags beside them last the whole run. afterFrame() drives it all and does
 * nothing once report_.finished is set.
 */
#include "app/lib/autopilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/lib/autopilot_screen.h"
#include "game/frontend/completion_keys.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace ts {

namespace {

// How the player looks and reacts.
constexpr double kLookInterval = 0.1;  // a glance ten times a second
// Seconds from first noticing a prompt. The action falls on the first glance at or after the drawn
// time, so with glances 0.1 s apart a draw of 0.34 acts at about 0.4.
constexpr double kReactionMin = 0.3, kReactionMax = 1.2;
// Compares with the last action only: a different action in between lifts the guard.
constexpr double kRepeatGuard = 2.0;  // the same prompt is not answered twice sooner

// What the player makes of the train's movement.
constexpr double kMovedMetres = 0.01;      // per glance: the train moves
// kMovedMetres at ten glances a second amounts to 0.1 m/s, so a creeping train counts as moving
// but not yet as running.
constexpr double kMovingForWarning = 0.5;  // m/s: a stop warning needs a running train
constexpr double kStandBeforeDrive = 1.0;  // standing before pressing drive
constexpr double kStandBeforeTurnAnswer = 0.6;
constexpr double kStandBeforeRetry = 4.0;  // standing with the drive on: something holds it
// Counted from the last action of any kind, with the reaction delay on top, so tries come roughly
// 2.8 to 3.7 s apart.
constexpr double kRetryInterval = 2.5;
constexpr double kStandBeforeGivingUp = 40.0;  // nothing gets it going: restart the level

// Waits the player keeps.
constexpr double kBoardingAtLeast = 15.0;  // doors open this long: boarding is over
// Holds back only the retries and the giving up at the end of drive(). The standing clock runs on
// meanwhile, so a train that stood through all of it is already past kStandBeforeGivingUp when
// this ends.
constexpr double kStationWait = 45.0;      // after the doors: passengers leave, the finish plays
constexpr double kSlowHold = 10.0;         // keeps the lower speed limit after the hint
constexpr double kCrossingHold = 12.0;     // after the crossing warning goes: the train has passed
constexpr double kLabelAfter = 1.0;        // the level start has written the level label by then
// Keeps a run from waiting forever on a label that is absent or holds no valid level number.
constexpr double kLevelLabelWait = 40.0;   // when stopping at a level start: waits for its label

constexpr float kCruiseKmh = 60, kSlowKmh = 45;

// Compared exactly with the scene's name: it decides whether the level logic runs, whether a start
// is reported and whether log lines carry the level.
constexpr const char* kLevelScene = "Gameplay 12";

std::string levelName(int index) {
    return "level " + std::to_string(index + 1);
}

// The level number in a label such as "3" or "Level 3", as a level index.
std::optional<int> levelIndexIn(const std::string& text) {
    // Works back from the last digit, so the last number in the text counts: "Level 3" gives index
    // 2, and "Level 3 of 5" would give 4.
    const std::size_t end = text.find_last_of("0123456789");
    if (end == std::string::npos) return std::nullopt;
    std::size_t begin = end;
    // Takes four digits at most, which keeps std::stoi within the range of int however long the
    // digit run is.
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1])) &&
           end - begin < 3)
        --begin;
    const int n = std::stoi(text.substr(begin, end - begin + 1));
    // Labels count from 1 and indexes from 0. A number outside the known levels, such as 0, counts
    // as no label at all.
    if (n >= 1 && n <= levelCount()) return n - 1;
    return std::nullopt;
}

// Heights are ignored, so a mark above or below a button still belongs to it. Boxes that merely
// share an edge do not overlap.
bool overlapsHorizontally(const ScreenBox& a, const ScreenBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1;
}

// The branch a text asks for: it speaks of a switch and of one side only.
int branchAskedBy(const std::string& text) {
    if (!containsWord(text, "switch")) return 0;
    bool left = containsWord(text, "left"), right = containsWord(text, "right");
    // Equal means both sides are named or neither is; the text then settles nothing and 0 stands
    // for no request.
    if (left == right) return 0;
    return left ? -1 : 1;
}

// Meant for -1 and 1; a 0 would read "right", so callers check for a branch first.
const char* side(int branch) {
    return branch < 0 ? "left" : "right";
}

// The exact middle counts as up: on a slider from 0 to 1, a value of 0.5 is up and 0.49 is down.
bool leverIsUp(const Slider& s) {
    return s.value() >= s.minValue() + 0.5f * (s.maxValue() - s.minValue());
}

}  // namespace

// The two generators start from different seeds, so the number of reaction delays drawn, which
// depends on timing, cannot shift the wrong choices. levelIndex_ reads options_ rather than the
// parameter, which has been moved from by then; -1 means the level is not known yet.
Autopilot::Autopilot(Engine& engine, AutopilotOptions options)
    : engine_(engine),
      options_(std::move(options)),
      random_(options_.seed),
      choices_(options_.seed ^ 0x5eedc401ce5ULL),
      levelIndex_(options_.level.value_or(-1)) {}

void Autopilot::log(const std::string& line) {
    engine_.log("autopilot: " + line);
}

// The one clock behind every deadline and time stamp kept here, so they can be compared with each
// other.
double Autopilot::now() const {
    return engine_.realTime();
}

void Autopilot::afterFrame() {
    if (report_.finished) return;
    // The tiny slack keeps a glance that is due on this very frame from slipping to the next one
    // through floating-point rounding.
    if (now() + 1e-9 < nextLook_) return;
    // Counts from the present frame and not from the missed due time, so a long frame is followed
    // by one glance and not by a burst of them.
    nextLook_ = now() + kLookInterval;
    look();
}

// Memory is refreshed before deciding, because decide() relies on this glance's speed, standing
// time and branch instruction.
void Autopilot::look() {
    const Scene* scene = engine_.activeScene();
    if (!scene) return;
    // Intents hold pointers to controls in this Screen, so an intent is acted on within the same
    // glance or dropped. Only its key is kept for the next one.
    Screen screen = Screen::look(engine_);
    // The start time is compared as well as the pointer, since a reloaded scene may come to lie at
    // the same address.
    if (scene != scene_ || scene->startTime() != sceneStart_) {
        scene_ = scene;
        sceneStart_ = scene->startTime();
        onNewScene(screen);
    }
    watchTrain(screen);
    readTexts(screen);
    // A glance without an intent forgets the pending prompt, so a prompt that flickers away must
    // stand for a full new delay.
    std::optional<Intent> intent = decide(screen);
    if (report_.finished || !intent) {
        pendingKey_.reset();
        return;
    }
    // A new key draws the delay once and waits. While the key stays the same, later glances may
    // bring another reason or control, and the latest intent is the one carried out.
    if (pendingKey_ != intent->key) {
        pendingKey_ = intent->key;
        pendingDue_ = now() + random_.between(kReactionMin, kReactionMax);
        return;
    }
    if (now() + 1e-9 < pendingDue_) return;
    pendingKey_.reset();
    // The pending key is already cleared here, so a guarded repeat starts a new delay. After an
    // action at 10.0, a prompt due again at 10.6 is dropped and redrawn until a due time reaches
    // 12.0.
    if (intent->key == lastActedKey_ && now() - lastActedAt_ < kRepeatGuard) return;
    act(*intent);
}

// Forgets doors, holds, tries and instructions of the scene before. The standing clock starts at
// zero, and clearing leaving_ lets decide() answer again.
void Autopilot::onNewScene(const Screen& screen) {
    memory_ = SceneMemory{};
    memory_.seenAt = now();
    memory_.lastMoveAt = now();
    pendingKey_.reset();
    leaving_ = false;
    // The index is still a guess here, or -1; decideInLevel() corrects this entry once it has read
    // the level label.
    if (screen.sceneName() == kLevelScene) report_.started.push_back(levelIndex_);
    log("sees the scene \"" + screen.sceneName() + "\"");
}

// Turns true when the last panel is answered, but is asked only at a level panel or in a level.
// With levels = 2 the run therefore ends on what follows the second answer.
bool Autopilot::doneWithPlaying() const {
    if (options_.levels) return answered_ >= *options_.levels;
    return lastLevelDone_;
}

std::optional<Autopilot::Intent> Autopilot::decide(const Screen& screen) {
    if (leaving_) return std::nullopt;  // waits for the next scene
    // Menu panels are recognised by their controls in whatever scene is active, so they come
    // before the check of the scene's name.
    if (std::optional<Intent> menu = decideInMenu(screen)) return menu;
    // decideInMenu() also returns nothing when it has just finished the run; without this check
    // the level logic would still get a turn.
    if (report_.finished) return std::nullopt;
    if (screen.sceneName() != kLevelScene) return std::nullopt;
    return decideInLevel(screen);
}

// --- What the player sees ---------------------------------------------------

void Autopilot::watchTrain(const Screen& screen) {
    std::optional<Vec3> at = screen.trainPosition();
    // Without a train in sight there is no standing time and no old position. Keeping the old one
    // would turn the jump to where the train reappears into speed.
    if (!at) {
        memory_.lastPosition.reset();
        memory_.lastMoveAt = now();
        memory_.speed = 0;
        return;
    }
    if (memory_.lastPosition) {
        Vec3 d = *at - *memory_.lastPosition;
        double metres = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        double dt = now() - memory_.lastLookAt;
        // Average speed since the last glance: 0.8 m in 0.1 s makes 8 m/s. Two glances at the same
        // time give 0 instead of a division by zero.
        memory_.speed = dt > 0 ? metres / dt : 0;
        if (metres > kMovedMetres) memory_.lastMoveAt = now();
    } else {
        // A train just come into view counts as moving now, so its standing time starts from zero.
        memory_.lastMoveAt = now();
    }
    memory_.lastPosition = at;
    memory_.lastLookAt = now();
    // A running train is no longer stuck: the next time it gets held, the tries start again from
    // the first one.
    if (memory_.speed > kMovingForWarning) {
        memory_.retry = 0;
        // Left the start station: a later stop is a new one.
        if (memory_.doorsOpen && !memory_.openedAfterDriving && memory_.drove)
            memory_.doorsOpen = false;
    }
}

void Autopilot::readTexts(const Screen& screen) {
    std::string hints = screen.hintLine();
    // Logs only when the line changes, and stays quiet when the hint merely disappears.
    if (hints != memory_.hintLine && !hints.empty()) log("reads the hint \"" + hints + "\"");
    memory_.hintLine = hints;
    // Instructions are followed once each time they come up.
    std::map<std::string, double> appeared;
    for (const SeenText& t : screen.texts()) {
        auto before = memory_.appearedAt.find(t.text);
        // A text still on screen keeps its first time and is not followed again. One that has gone
        // is not carried over, so its return counts as a new request.
        if (before != memory_.appearedAt.end()) {
            appeared.insert(*before);
            continue;
        }
        appeared[t.text] = now();
        // The flags outlast the text: a request stays open until the lever has been pushed up, or
        // until Power has been pressed for the flag below.
        if (containsWord(t.text, "emergency brake") && containsWord(t.text, "release"))
            memory_.releaseAsked = true;
        if (containsWord(t.text, "tap power")) memory_.powerAsked = true;
    }
    memory_.appearedAt = std::move(appeared);
    // Renewed at every glance that still shows the hint, so the hold runs from the last sighting.
    if (screen.textSays("slow down")) memory_.slowUntil = now() + kSlowHold;

    // The branch instruction: of the texts that ask for a side at a switch, the
    // one that came up last (an older one may linger beside it).
    std::string instruction;
    int wanted = 0;
    double newest = -1;
    // With "left" seen since 12.0 and "right" since 15.3, right wins. Texts that came up at the
    // same glance are settled by the map's alphabetical order, because a later one must be
    // strictly newer.
    for (const auto& [text, at] : memory_.appearedAt)
        if (int b = branchAskedBy(text); b && at > newest) {
            instruction = text;
            wanted = b;
            newest = at;
        }
    // Everything below runs once per change, so the wrong-choice draw is made once per instruction
    // and not at every glance. An instruction that disappears is a change too and sets the wanted
    // branch back to 0; `selected` stays, as the switch button is still set.
    if (instruction == memory_.instruction) return;
    memory_.instruction = instruction;
    memory_.instructionAt = now();
    memory_.wanted = wanted;
    memory_.chosen = wanted;
    memory_.turnAnswered = false;
    // Testing for a wanted branch first means that no draw is spent when an instruction merely
    // goes away.
    if (wanted != 0 && chooseWrong()) {
        memory_.chosen = -wanted;
        log(std::string("means to take the ") + side(memory_.chosen) +
            " branch instead, on purpose");
    }
}

bool Autopilot::chooseWrong() {
    // Every choice draws, whatever the share, so that a seed's choices stay in step.
    return choices_.chance(options_.wrongChoices);
}

// Zero while no train is in sight, as watchTrain() then keeps setting lastMoveAt to the present.
double Autopilot::standingFor() const {
    return now() - memory_.lastMoveAt;
}

// --- The menu ---------------------------------------------------------------

const SeenControl* Autopilot::chooseLevel(const Screen& screen) {
    std::vector<const SeenControl*> buttons;
    for (const SeenControl* c : screen.findAll("Menu.Levels"))
        if (c->integerArgument && *c->integerArgument >= 0 && *c->integerArgument < levelCount())
            buttons.push_back(c);
    // Guards the front() and back() below, which need at least one button.
    if (buttons.empty()) return nullptr;
    std::sort(buttons.begin(), buttons.end(), [](const SeenControl* a, const SeenControl* b) {
        return *a->integerArgument < *b->integerArgument;
    });
    // The requested level counts only until a level has been picked once; afterwards a return to
    // the menu goes by progress.
    if (options_.level && !levelPicked_) {
        for (const SeenControl* c : buttons)
            if (*c->integerArgument == *options_.level) return c;
        // This is decided anew at every glance while the panel is open, so the flag keeps the note
        // to a single log line.
        if (!lockedNoted_) {
            log(levelName(*options_.level) + " is locked; plays the next unlocked level instead");
            lockedNoted_ = true;
        }
    }
    // The furthest level that can be started, unless it carries the completed
    // mark: then every level is done and the player starts from the first.
    const SeenControl* furthest = buttons.back();
    // The mark is tied to the button by its place on the screen: a "completed" text in the same
    // column as the highest button sends the choice back to the lowest one.
    for (const SeenText& t : screen.texts())
        if (containsWord(t.text, "completed") && overlapsHorizontally(t.box, furthest->box))
            return buttons.front();
    return furthest;
}

std::optional<Autopilot::Intent> Autopilot::decideInMenu(const Screen& screen) {
    // The checks run in order of precedence: if several of these controls are on screen at once,
    // the exit question wins and the play button comes last.
    if (const SeenControl* no = screen.find("Menu.hideaddexit"))
        return Intent{"menu:stay", "the exit question is open", no};
    std::vector<const SeenControl*> levels = screen.findAll("Menu.Levels");
    if (!levels.empty()) {
        std::vector<int> unlocked;
        for (const SeenControl* c : levels)
            if (c->integerArgument) unlocked.push_back(static_cast<int>(*c->integerArgument));
        std::sort(unlocked.begin(), unlocked.end());
        // Logs the list once per opening. The flag is cleared again when the play button is seen
        // in the main menu.
        if (!levelPanelSeen_) {
            std::string list;
            for (int i : unlocked) list += (list.empty() ? "" : ", ") + std::to_string(i + 1);
            log("the level panel offers level" + std::string(unlocked.size() > 1 ? "s " : " ") +
                list);
        }
        // Replaced at every glance, so the report holds what the panel offered last.
        report_.unlocked = unlocked;
        levelPanelSeen_ = true;
        // Comes after the report is filled and before a level is picked, so a finished run has its
        // list of unlocked levels and starts nothing more.
        if (doneWithPlaying()) {
            log("done playing");
            report_.finished = true;
            return std::nullopt;
        }
        const SeenControl* pick = chooseLevel(screen);
        if (!pick) return std::nullopt;
        int index = static_cast<int>(*pick->integerArgument);
        // The index is captured by value because the control belongs to this glance's Screen.
        // leaving_ then silences all decisions until the level's scene arrives.
        return Intent{"menu:level", "picks " + levelName(index), pick, 0, [this, index] {
                          levelIndex_ = index;
                          levelPicked_ = true;
                          leaving_ = true;
                      }};
    }
    if (const SeenControl* select = screen.find("Menu.Trainingmode"))
        return Intent{"menu:select", "the mode is chosen", select};
    if (const SeenControl* mode = screen.find("Menu.selectintrect"))
        return Intent{"menu:mode", "the mode panel asks for a mode", mode};
    if (const SeenControl* play = screen.find("Menu.play")) {
        levelPanelSeen_ = false;
        return Intent{"menu:play", "the main menu is open", play};
    }
    return std::nullopt;
}

// --- The level --------------------------------------------------------------

std::optional<Autopilot::Intent> Autopilot::decideInLevel(const Screen& screen) {
    std::optional<std::string> label = screen.textOn("Leveltext");
    // Read once per scene; the delay keeps a label that has not been written yet from being taken
    // for the level number.
    if (label && !memory_.labelRead && now() - memory_.seenAt >= kLabelAfter)
        if (std::optional<int> index = levelIndexIn(*label)) {
            if (levelIndex_ >= 0 && *index != levelIndex_)
                log("the level label reads " + *label + ", not " + std::to_string(levelIndex_ + 1));
            levelIndex_ = *index;
            // Replaces the guess made in onNewScene(). If level index 2 was expected and the label
            // reads "4", both levelIndex_ and the last started entry become 3.
            if (!report_.started.empty()) report_.started.back() = *index;
            memory_.labelRead = true;
        }
    // Done after a level: it looks at the new level's start, then leaves it be.
    if (doneWithPlaying()) {
        if (memory_.labelRead || now() - memory_.seenAt > kLevelLabelWait) {
            log("done playing");
            report_.finished = true;
        }
        return std::nullopt;
    }
    if (std::optional<Intent> panel = answerPanels(screen)) return panel;
    if (std::optional<Intent> event = answerEvents(screen)) return event;
    // Must come before drive(): the train stands during a hold, and after one second of standing
    // drive() would press the drive button again.
    if (memory_.holding) return endHold(screen);
    return drive(screen);
}

std::optional<Autopilot::Intent> Autopilot::answerPanels(const Screen& screen) {
    const SeenControl* next = screen.find("GameManager.Next");
    const SeenControl* home = screen.find("GameManager.Home");
    const SeenControl* restart = screen.find("GameManager.Restart");
    const SeenControl* resume = screen.find("GameManager.Resume");
    const int level = levelIndex_;
    // Builds the intent for leaving through a panel. The caller has to pass a choice whose button
    // is on screen, as act() dereferences the control.
    auto leave = [&](const char* key, std::string reason, PanelChoice choice,
                     std::vector<int>* list) {
        const SeenControl* button = choice == PanelChoice::Home      ? home
                                    : choice == PanelChoice::Restart ? restart
                                                                     : next;
        return Intent{key, std::move(reason), button, 0, [this, choice, level, list] {
                          // Uses the level captured when deciding, because afterLeaving() may move
                          // levelIndex_ on. It must run first, since afterLeaving() reads the end
                          // of report_.completed.
                          if (list) list->push_back(level);
                          afterLeaving(choice);
                      }};
    };

    // The Next button is what tells the result panel from the others, so it is tested before the
    // buttons they share.
    if (next) {  // the result panel
        if (!memory_.resultSeen) log("sees the result panel of " + levelName(level));
        memory_.resultSeen = true;
        PanelChoice choice = options_.afterResult;
        // Falls back to Next, which is known to be there, when the wanted button is missing.
        if ((choice == PanelChoice::Home && !home) || (choice == PanelChoice::Restart && !restart))
            choice = PanelChoice::Next;
        return leave("panel:result", levelName(level) + " completed", choice, &report_.completed);
    }
    if (resume) {  // the pause panel
        // Leaves the level only if drive() opened this panel to give up; a pause panel that came
        // up otherwise is resumed.
        if (memory_.givingUp && (restart || home)) {
            PanelChoice choice = options_.afterFail == PanelChoice::Home && home ? PanelChoice::Home
                                 : restart ? PanelChoice::Restart
                                           : PanelChoice::Home;
            return leave("panel:giveup", "the train is stuck", choice, &report_.gaveUp);
        }
        return Intent{"panel:pause", "the pause panel is open", resume};
    }
    bool driving = screen.find("GameManager.Drivebtn") || screen.find("GameManager.Reversbtn");
    bool crashText = screen.textSays("crash") || screen.textSays("fail");
    // The fail panel is known only by shared buttons, so it also takes a crash text or the absence
    // of both driving controls. Otherwise a restart button beside the running controls would pass
    // for a failure.
    if ((restart || home) && (crashText || !driving)) {  // the fail panel
        if (!memory_.failSeen) log("sees the fail panel of " + levelName(level));
        memory_.failSeen = true;
        // Home is taken if wanted and present, or if there is no restart button; one of the two is
        // known to exist. An afterFail of Next works like Restart.
        PanelChoice choice = (options_.afterFail == PanelChoice::Home && home) || !restart
                                 ? PanelChoice::Home
                                 : PanelChoice::Restart;
        return leave("panel:fail", levelName(level) + " failed", choice, &report_.failed);
    }
    return std::nullopt;
}

void Autopilot::afterLeaving(PanelChoice choice) {
    ++answered_;
    leaving_ = true;
    // Guesses the level about to load. With five levels, index 3 becomes 4, while Next at index 4
    // leaves the index alone and marks the last level done. Restart keeps the index.
    if (choice == PanelChoice::Next) {
        if (levelIndex_ >= levelCount() - 1)
            lastLevelDone_ = true;
        else
            ++levelIndex_;
    } else if (choice == PanelChoice::Home) {
        const int last = levelCount() - 1;
        // Home also leaves failed and stuck levels, so being on the last level is not enough: the
        // list of completed levels must end with it.
        if (levelIndex_ >= last && !report_.completed.empty() && report_.completed.back() == last)
            lastLevelDone_ = true;
    }
}

std::optional<Autopilot::Intent> Autopilot::answerEvents(const Screen& screen) {
    if (options_.skipIntro)
        if (const SeenControl* skip = screen.find("GameManager.skip"))
            return Intent{"intro:skip", "the intro offers a skip", skip};
    if (const SeenControl* brake = screen.find("Gameplay.imagebrack"))
        return Intent{"event:brake", "the stop panel asks for the brake", brake};
    if (const SeenControl* open = screen.find("Gameplay.lv4opendoor"))
        return Intent{"station:final-doors", "the station asks to open the doors", open, 0,
                      [this] { memory_.patientUntil = now() + kStationWait; }};

    // Stations: open the doors, and once the passengers are aboard, close them.
    bool driving = screen.find("GameManager.Drivebtn") || screen.find("GameManager.Reversbtn");
    // The flag is the player's own memory of having opened the doors; it keeps a button that is
    // still visible from being pressed again.
    if (!memory_.doorsOpen)
        if (const SeenControl* open = screen.find("GameManager.btndooropen"))
            return Intent{"station:open", "passengers wait at the platform", open, 0, [this] {
                              memory_.doorsOpen = true;
                              memory_.openedAfterDriving = memory_.drove;
                              memory_.doorsOpenedAt = now();
                          }};
    // Doors opened before the first drive are not closed here: watchTrain() clears the flag once
    // the train runs. At later stations, closing waits for the driving controls to show or for
    // kBoardingAtLeast to pass.
    if (memory_.doorsOpen && memory_.openedAfterDriving &&
        (driving || now() - memory_.doorsOpenedAt > kBoardingAtLeast))
        if (const SeenControl* close = screen.find("GameManager.doorbuttonclose"))
            return Intent{"station:close", "the passengers are aboard", close, 0, [this] {
                              memory_.doorsOpen = false;
                              memory_.patientUntil = now() + kStationWait;
                          }};

    if (std::optional<Intent> stop = answerStopWarning(screen)) return stop;

    // Junctions: select the branch an instruction asks for (the other one when
    // choosing wrong); answer a halt at the turn with Go, as the hint says.
    if (memory_.chosen != 0 && memory_.selected != memory_.chosen) {
        // Compares the wish with the remembered button state. If left is selected (-1) and right
        // is now chosen (1), one press of the right button makes the two agree and the intent
        // ends.
        bool left = memory_.chosen < 0;
        if (const SeenControl* sw =
                screen.find(left ? "GameManager.SwitchLeft" : "GameManager.SwitchRight")) {
            std::string reason =
                memory_.chosen == memory_.wanted
                    ? std::string("the screen asks for the ") + side(memory_.wanted)
                    : std::string("goes ") + side(memory_.chosen) +
                          " although the screen asks for the " + side(memory_.wanted);
            return Intent{std::string("switch:") + side(memory_.chosen), reason, sw, 0,
                          [this, left] {
                              // The two buttons toggle: the same one again clears the choice.
                              if (left)
                                  memory_.selected = memory_.selected == -1 ? 0 : -1;
                              else
                                  memory_.selected = memory_.selected == 1 ? 0 : 1;
                          }};
        }
    }
    // The train must have been moving when the instruction came up, give or take two glances, or
    // later; one that stood long before is not held by this turn. For an instruction at 20.0, a
    // last move at 19.9 counts and one at 15.0 does not.
    if (memory_.wanted != 0 && !memory_.turnAnswered &&
        containsWord(memory_.instruction, "tap go") && standingFor() >= kStandBeforeTurnAnswer &&
        memory_.lastMoveAt >= memory_.instructionAt - 2 * kLookInterval)
        if (const SeenControl* go = screen.find("GameManager.leftarrowbtn"))
            return Intent{"turn:go", "the train is held at the turn", go, 0,
                          [this] { memory_.turnAnswered = true; }};
    return std::nullopt;
}

std::optional<Autopilot::Intent> Autopilot::answerStopWarning(const Screen& screen) {
    const SeenControl* stop = screen.find("GameManager.stopbtn");
    // A standing train has nothing to stop for, so the warning is neither answered nor drawn for
    // until the train runs.
    if (!stop || memory_.speed <= kMovingForWarning) return std::nullopt;
    for (const SeenText& t : screen.texts()) {
        if (!containsWord(t.text, "tap stop")) continue;
        // A warning text is answered once per scene, even if it stays up or comes back.
        if (memory_.warningAnswered == t.text) return std::nullopt;
        // The draw is made once for each new warning text; drawing at every glance would sooner or
        // later ignore nearly any warning that stays up.
        if (memory_.warning != t.text) {
            memory_.warning = t.text;
            memory_.warningIgnored = chooseWrong();
            if (memory_.warningIgnored) log("ignores the warning \"" + t.text + "\", on purpose");
        }
        if (memory_.warningIgnored) return std::nullopt;
        std::string warning = t.text;
        return Intent{"event:stop", "the screen warns \"" + warning + "\"", stop, 0,
                      [this, warning] {
                          // Remembers the text itself, as endHold() looks for it on the screen to
                          // tell when the warning has gone.
                          memory_.warningAnswered = warning;
                          memory_.holding = true;
                          memory_.holdUntil = now() + kCrossingHold;
                      }};
    }
    return std::nullopt;
}

std::optional<Autopilot::Intent> Autopilot::endHold(const Screen& screen) {
    // Waits while the warning shows and a while after: the other train passes.
    if (screen.textSays(memory_.warningAnswered)) memory_.holdUntil = now() + kCrossingHold;
    // The deadline moves on while the warning shows: last seen at 50.0, the hold ends at 62.0 and
    // a reaction delay follows.
    if (now() < memory_.holdUntil) return std::nullopt;
    const SeenControl* go = screen.find("GameManager.leftarrowbtn");
    // Stays in the hold until the Go button is on screen, so drive() remains blocked as well.
    if (!go) return std::nullopt;
    return Intent{"hold:go", "the other train has passed", go, 0,
                  [this] { memory_.holding = false; }};
}

std::optional<Autopilot::Intent> Autopilot::drive(const Screen& screen) {
    const SeenControl* driveButton = screen.find("GameManager.Drivebtn");
    const SeenControl* reverser = screen.find("GameManager.Reversbtn");
    if (!driveButton && !reverser) return std::nullopt;  // the driving controls are hidden

    // Tapped once per scene. Should the toggle stay off after that, the player leaves it and goes
    // on driving.
    if (const SeenControl* automatic = screen.findToggle({"automatic"});
        automatic && !automatic->toggle->isOn() && !memory_.automaticTried)
        return Intent{"drive:automatic", "keeps the speed limit with the automatic brakes",
                      automatic, 0, [this] { memory_.automaticTried = true; }};

    // Backing out: an instruction asks for the throttle lever up.
    if (screen.textSays("throttle") && screen.textSays(" up"))
        if (const SeenControl* throttle = screen.findSlider({"throttle"});
            throttle && throttle->slider->value() < throttle->slider->maxValue())
            return Intent{"drive:throttle-up", "the screen asks for the throttle up", throttle,
                          throttle->slider->maxValue()};

    // The last slider that matches wins. The brake lever is left out by its handler, so its label
    // cannot make it pass for a speed limit.
    const SeenControl* limit = nullptr;
    for (const SeenControl& c : screen.controls())
        if (c.type == SeenControl::Type::Slider && !c.calls("DemoUI_v3.BrakesSlider") &&
            (containsWord(c.label, "limit") || containsWord(c.label, "max") ||
             containsWord(c.object->name(), "maxspeed")))
            limit = &c;
    if (limit) {
        bool slow = now() < memory_.slowUntil;
        Slider& s = *limit->slider;
        // Clamping gives a target the slider can reach: on a slider ending at 40 the usual 60
        // becomes 40. Otherwise the difference below would never close and the drag would repeat
        // forever.
        float wanted = std::clamp(slow ? kSlowKmh : kCruiseKmh, s.minValue(), s.maxValue());
        if (std::fabs(s.value() - wanted) > 0.5f) {
            char key[48];
            // The speed is part of the key, so a change from 60 to 45 is a new prompt with its own
            // reaction delay, and the repeat guard does not hold it up.
            std::snprintf(key, sizeof key, "drive:limit:%.0f", static_cast<double>(wanted));
            return Intent{key, slow ? "the hint asks to slow down" : "keeps to the usual speed",
                          limit, wanted};
        }
    }

    // An instruction to release the emergency brake: work the lever down and up.
    const SeenControl* lever = screen.find("DemoUI_v3.BrakesSlider");
    // A lever that was pulled is let go before anything below is considered, whatever the reason
    // for pulling it, so the train is not left braked.
    if (lever && (memory_.leverDown || memory_.releaseAsked))
        return workLever(*lever, memory_.leverDown
                                     ? "lets the emergency brake go"
                                     : "the screen said to release the emergency brake");

    if (driveButton && standingFor() >= kStandBeforeDrive)
        return Intent{"drive:go", "the train stands", driveButton, 0,
                      [this] { memory_.drove = true; }};
    const SeenControl* power = screen.find("GameManager.actrain");
    // With the drive button on screen, driving off comes first and the request for Power stays
    // open.
    if (power && memory_.powerAsked && !driveButton)
        return Intent{"drive:power", "the screen said to tap Power", power, 0,
                      [this] { memory_.powerAsked = false; }};

    // Standing with the drive on: something holds the train. Tries what a
    // player would, one after the other; gives up at last and restarts.
    if (standingFor() < kStandBeforeRetry || now() - memory_.lastActionAt < kRetryInterval ||
        now() < memory_.patientUntil)
        return std::nullopt;
    // Only opens the pause panel; answerPanels() sees givingUp at a later glance and leaves the
    // level. Without a pause button the tries go on.
    if (standingFor() >= kStandBeforeGivingUp)
        if (const SeenControl* pause = screen.find("GameManager.Pause"))
            return Intent{"retry:give-up", "the train has not moved for a long time", pause, 0,
                          [this] { memory_.givingUp = true; }};
    // The next of the tries that this screen offers; it counts as tried once done.
    for (int tries = 0; tries < 4; ++tries) {
        // Goes round from the step after the last one tried. With retry at 2 and no reverser, step
        // 3 presses Go and sets retry to 0, so the lever is next.
        int step = (memory_.retry + tries) % 4;
        auto tried = [this, step] { memory_.retry = (step + 1) % 4; };
        std::optional<Intent> attempt;
        if (step == 0 && lever) {
            // The lever's own memory update is kept and the step counted after it. The push back
            // up comes from the earlier lever check in drive() and uses no try.
            attempt = workLever(*lever, "the train will not go");
            attempt->then = [pull = attempt->then, tried] {
                pull();
                tried();
            };
        } else if (step == 1 && power) {
            attempt = Intent{"retry:power", "the train will not go", power, 0, tried};
        } else if (step == 2 && reverser) {
            attempt = Intent{"retry:reverser", "the train will not go: sets the drive again",
                             reverser, 0, tried};
        } else if (step == 3) {
            if (const SeenControl* go = screen.find("GameManager.leftarrowbtn"))
                attempt = Intent{"retry:go", "the train will not go", go, 0, tried};
        }
        if (attempt) return attempt;
    }
    return std::nullopt;
}

Autopilot::Intent Autopilot::workLever(const SeenControl& lever, const std::string& why) {
    const Slider& s = *lever.slider;
    // One stroke per call: down first, then up at a later glance once leverDown is set. A lever
    // that is already low skips the pull and goes straight up.
    if (!memory_.leverDown && leverIsUp(s))
        return Intent{"lever:down", why + ": pulls the emergency brake lever down", &lever,
                      s.minValue(), [this] { memory_.leverDown = true; }};
    return Intent{"lever:up", why + ": pushes the emergency brake lever up", &lever, s.maxValue(),
                  [this] {
                      memory_.leverDown = false;
                      // Without this the release request would stay open and drive() would work
                      // the lever again and again.
                      memory_.releaseAsked = false;
                  }};
}

// --- Acting -----------------------------------------------------------------

void Autopilot::act(const Intent& intent) {
    const SeenControl& c = *intent.control;
    std::string where =
        engine_.activeScene() && engine_.activeScene()->name() == kLevelScene && levelIndex_ >= 0
            ? "[" + levelName(levelIndex_) + "] "
            : "";
    lastActedKey_ = intent.key;
    lastActedAt_ = now();
    // lastActedAt_ outlives the scene for the repeat guard; this copy is wiped with it and spaces
    // the retries.
    memory_.lastActionAt = now();
    switch (c.type) {
        case SeenControl::Type::Button:
            log(where + intent.reason + ": presses " + c.describe());
            c.button->press();
            break;
        case SeenControl::Type::Toggle:
            log(where + intent.reason + ": taps " + c.describe());
            c.toggle->press();
            break;
        case SeenControl::Type::Slider: {
            Slider& s = *c.slider;
            float range = s.maxValue() - s.minValue();
            // drag() gets the position as a share of the range: 45 on a slider from 0 to 60 is
            // 0.75. A slider without any range gets 0 instead of a division by zero.
            float t = range > 0 ? (intent.dragTo - s.minValue()) / range : 0;
            char value[32];
            std::snprintf(value, sizeof value, "%g", static_cast<double>(intent.dragTo));
            log(where + intent.reason + ": drags " + c.describe() + " to " + value);
            s.drag(t);
            break;
        }
    }
    // Runs after the control was worked, so an intent that was dropped while waiting leaves no
    // trace of having been done.
    if (intent.then) intent.then();
}

}  // namespace ts
