#pragma once
// The monkey: a player who taps anything. At random moments of real time it
// picks a control that is drawn and usable now (a Button that can be pressed,
// a Toggle, a Slider), taps a random point inside it as the window's pointer
// would (hitTest: an overlay or an interstitial above it takes the tap) and
// presses it, or drags a slider to a random position, now and then past its
// ends. Sometimes it taps twice within a few frames or several times in one
// frame (more fingers than one), sometimes it taps a random point of the
// screen, sometimes it waits a long while so that intros, stations and panels
// play out. A control that has just come into view draws its eye, as a prompt
// draws a player's. Its only input is a seed: the same seed gives the same
// taps at the same frames. runMonkey (monkey_run.h) plays the game with it.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/lib/monkey_random.h"

namespace ts {

class Engine;
class InvariantChecker;
class SceneObject;
struct HudItem;

// What the monkey did and saw, to tell how far it got.
struct MonkeyReport {
    std::int64_t launches = 0;
    std::int64_t frames = 0;  // over every launch
    double gameTime = 0;      // seconds, over every launch (pauses do not count)
    double runTime = 0;       // seconds, over every launch (pauses count)
    std::int64_t taps = 0;    // taps that reached a control and acted
    std::int64_t missed = 0;  // taps that reached nothing, an overlay or an interstitial
    std::int64_t drags = 0;   // slider drags
    // How often each operation was called by a pressed control ("GameManager.Pause").
    std::map<std::string, std::int64_t> operations;
    std::set<std::string> scenes;  // every scene that started
    std::set<int> levels;          // the level index of every level scene that started
    // Taps aimed inside a drawn, usable control that something in front of it
    // took: "\"Level1btn\" under \"highlight1\"" and how often.
    std::map<std::string, std::int64_t> blocked;
    std::string failure;  // the broken invariant's line; "" when all held
};

class Monkey {
  public:
    explicit Monkey(std::uint64_t seed) : random_(seed) {}

    // Acts when its moment has come; call after every frame.
    void afterFrame(Engine& engine, InvariantChecker& checker, MonkeyReport& report);
    // A new start of the game: the next action is timed from its clock.
    void newLaunch() {
        nextAt_ = 0;
        nextLookAt_ = 0;
        seen_.clear();
    }

  private:
    struct Tap {
        float x = 0, y = 0;
        bool valid = false;
    };
    void act(Engine& engine, InvariantChecker& checker, MonkeyReport& report);
    // Taps (x, y); `aimed` is the control it meant to hit (null: anywhere).
    void tapAt(Engine& engine, float x, float y, const SceneObject* aimed,
               InvariantChecker& checker, MonkeyReport& report);
    // Seconds of real time until the next action: short while a control that
    // came into view in the last seconds is there, longer otherwise.
    double nextGap(double now);
    // Notes the usable controls on screen; true when one came into view.
    bool look(const std::vector<const HudItem*>& controls, double now);
    // Which of the usable controls to tap: any of them, one first seen in the
    // last few seconds several times likelier, one shown for long less likely,
    // and one already pressed while in view less likely with every press, so
    // that a panel of many controls is left by its one way out in the end.
    std::size_t pick(const std::vector<const HudItem*>& controls, double now);

    struct Sighting {
        std::weak_ptr<const void> life;  // the object's life token
        double since = 0;                // real time it was first seen usable
        int presses = 0;                 // taps that acted on it since then
    };

    MonkeyRandom random_;
    double nextAt_ = 0;
    double nextLookAt_ = 0;
    Tap last_;            // the point of the last tap, for double taps
    bool again_ = false;  // the next action taps that point again
    // The usable controls at the last look. Looked up by address only (their
    // order never used), so the heap's layout does not change what the monkey does.
    std::map<const SceneObject*, Sighting> seen_;
};

}  // namespace ts
