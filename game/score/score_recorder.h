#pragma once
// ScoreRecorder: keeps the driving score of the level being played. It only
// looks: every late step it reads what the level shows and how the train
// runs, and it hears the presses of the buttons that answer prompts (it adds
// itself, last, to their click actions at its start step). It writes nothing
// the level's own logic reads: when the result panel appears it fills the card
// (ScoreCardView) and stores the level's best card (best_card.h); when the
// fail panel appears it lists what went wrong.
//
// What it reads, all named by the scene:
//   - prompts: an object whose appearance asks for an answer, and the buttons
//     that answer it; the time from its appearance to the first answering
//     press counts for reaction (and, for an open-doors prompt, for stations);
//     one that disappears unanswered is missed;
//   - the train of the level (GameManager.trains), its speed and emergency
//     brake, and the track pieces its cars stand on, for the junctions;
//   - the speed-limit slider and the automatic-brakes toggle: over the
//     slider's limit counts while the automatic brakes are off;
//   - the route's lower limits (LevelScore), from the train's body reaching
//     a volume, for a number of metres;
//   - the emergency-brake lever: when the brake comes on as the lever moves
//     and no stop panel asked for it, it is an emergency brake of the player's;
//   - the close-doors button and the level's boarding group: doors closed
//     while the group still boards are closed early.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/score/score_rules.h"
#include "packages/rail/track/track_location.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class BoxCollider;
class Button;
class GameManager;
class LevelScore;
class ScoreCardView;
class Slider;
class Toggle;
class TrackNetwork;

class ScoreRecorder : public Component {
  public:
    static constexpr const char* kindName = "ScoreRecorder";
    static void describe(KindBuilder<ScoreRecorder>& k);

    // A prompt and its answers, as the scene names them.
    struct Prompt {
        SceneObject* shown = nullptr;
        std::vector<Button*> answers;
        bool doors = false;  // an open-doors prompt: also counts for stations
        // While the level plays.
        bool open = false;      // shown and not answered yet
        bool answered = false;  // answered while it still shows
        double since = 0;
    };

    // Told of every card and fault list when it is made (the headless runner
    // prints them); the level index, the card (stars 0 for a failed run) and
    // what went wrong.
    using CardListener =
        std::function<void(int level, const ScoreCard&, const std::vector<std::string>& faults)>;
    static inline CardListener listener;

    RefList<LevelScore> rules;  // per level
    Ref<GameManager> manager;   // for the level's train
    Ref<BoxCollider> body;      // the train's body for the route events
    Ref<Slider> limitSlider;
    Ref<Toggle> automaticBrakes;
    Ref<Slider> lever;
    Ref<SceneObject> stopPanel;
    Ref<Button> closeDoors;
    RefList<SceneObject> boarding;  // per level; unset where no passengers board
    Ref<SceneObject> resultPanel;
    Ref<SceneObject> failPanel;
    Ref<ScoreCardView> view;
    std::vector<Prompt> prompts;

    void startStep() override;
    void lateStep() override;
    // Run by a press of a watched button (the click action it added).
    void heard(const std::string& button);

    // What it has seen so far, and the card once the level is completed.
    const ScoreTally& tally() const { return tally_; }
    bool finished() const { return finished_; }
    const ScoreCard& card() const { return card_; }

  private:
    struct LimitState {
        bool reached = false;
        double runSince = 0;  // metres run since reaching it
        // The limit's start object as findObject answered at scene structure version
        // foundAt - 1 (0: not looked up yet).
        SceneObject* from = nullptr;
        std::uint64_t foundAt = 0;
    };
    void watchPrompts(double now);
    void watchSpeed(const ScoreRules& rules, double dt);
    void watchJunctions(const ScoreRules& rules);
    void finish(const ScoreRules& rules, bool completed);

    ScoreTally tally_;
    ScoreCard card_;
    std::vector<LimitState> limits_;
    std::vector<bool> junctionDone_;
    // The cars' pieces at watchJunctions' last look, on that track and by those rules, and its
    // reused list.
    std::vector<PieceIndex> seenPieces_, carPieces_;
    const TrackNetwork* seenTrack_ = nullptr;
    const ScoreRules* seenRules_ = nullptr;
    std::uint64_t seenVersion_ = 0;  // the train's pieces version at that look
    float lastLever_ = 1;
    bool lastBrake_ = false;
    double lastKmh_ = 0;
    bool finished_ = false;
};

}  // namespace ts
