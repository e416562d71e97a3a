#pragma once
// The driving score: what a level's content asks of the player (the rules)
// and how a run's observations (the tally) become a card of four lines, a
// total and one to three stars. Plain data and pure functions: the recorder
// fills a tally as the level plays, the card view and the best-card store
// only read cards.
#include <array>
#include <string>
#include <vector>

namespace ts {

// Each line of the card is worth at most this many points; the total at most four times it.
inline constexpr int kLinePoints = 100;
inline constexpr int kMaxTotal = 4 * kLinePoints;

// A grace period and a deadline, in seconds: an answer within `good` earns
// every point, one at `late` or later none, one between them a share falling linearly.
struct AnswerWindow {
    double good = 3;
    double late = 10;
};

// A stretch of route with a lower limit: the first `metres` the train runs
// after its body reached the trigger volume `from`.
struct RouteLimit {
    std::string from;
    double metres = 0;
    double kmh = 0;
};

// A junction: the track piece the route asks for and the one it does not.
struct JunctionRule {
    std::string name;   // as the player reads it ("J1")
    std::string want;   // piece id of the asked-for branch
    std::string other;  // piece id of the other branch
};

struct ScoreRules {
    AnswerWindow reaction;           // stop panels, turn hints, crossing warnings
    AnswerWindow doors{5, 20};       // open-doors prompts
    double speedTolerance = 2;       // km/h over a limit that does not count
    double pointsPerSecondOver = 2;  // speed line: points lost per second over a limit
    double pointsPerBrake = 25;      // speed line: points lost per emergency brake of the player's
    int twoStars = 300;              // total for two stars
    int threeStars = 370;            // total for three stars
    std::vector<RouteLimit> limits;
    std::vector<JunctionRule> junctions;
};

// What the recorder saw during one run of a level.
struct ScoreTally {
    std::vector<double> reactions;  // seconds from each prompt to its answer
    int missedPrompts = 0;          // prompts that went away unanswered
    std::vector<std::string> rightJunctions;
    std::vector<std::string> wrongJunctions;
    double secondsOverLimit = 0;
    int playerBrakes = 0;
    std::vector<double> doorOpenings;  // seconds from each open-doors prompt to the press
    int doorsClosedEarly = 0;          // doors closed while passengers still boarded
    int doorsClosed = 0;
};

// One figure per line, the total and the stars; stars 0 means no card (missing or failed).
struct ScoreCard {
    int reaction = 0;
    int choices = 0;
    int speed = 0;
    int stations = 0;
    int total = 0;
    int stars = 0;
    bool operator==(const ScoreCard&) const = default;
};

// The share of an answer's points, 0..1, for an answer after `seconds`.
double answerShare(const AnswerWindow& window, double seconds);
// The card of a completed run (one star at least).
ScoreCard scoreCard(const ScoreRules& rules, const ScoreTally& tally);
// 1, 2 or 3 for a total.
int starsFor(const ScoreRules& rules, int total);
// True when `card` beats `best`: more stars, or as many and a higher total.
bool betterCard(const ScoreCard& card, const ScoreCard& best);
// True when the figures could belong to one card: every line within 0..100,
// the total their sum, stars 1..3.
bool plausibleCard(const ScoreCard& card);

// The card as the player reads it, one line a figure ("Reaction 92").
std::array<std::string, 4> cardLines(const ScoreCard& card);
// What went wrong in a run that failed, one short sentence a fault, worst first.
std::vector<std::string> faults(const ScoreRules& rules, const ScoreTally& tally);

// One line for a log: "level 1: reaction 100, choices 100, speed 100, stations 100;
// total 400 / 400, 3 stars", or "level 3 failed: Wrong line taken at J1." for a run
// without a card (stars 0). `levelIndex` is 0-based, the line says level index + 1.
std::string cardSummary(int levelIndex, const ScoreCard& card,
                        const std::vector<std::string>& faults);

// Checks rules read from content; an empty string when they hold, else what is wrong.
std::string checkRules(const ScoreRules& rules);

}  // namespace ts
