// The score's arithmetic: answer windows, the four lines, stars, which card is
// better, which stored figures can be believed, and what a failed run reports.
#include <gtest/gtest.h>

#include "game/score/score_rules.h"

namespace ts {
namespace {

// With good at 2 and late at 6, an answer after 4 seconds is worth (6 - 4) / (6 - 2) = 0.5. Both
// ends belong to the flat parts: exactly 2 still gives 1, exactly 6 already gives 0, and far later
// answers do not go negative.
TEST(ScoreRules, AnswerShareFallsLinearlyBetweenGoodAndLate) {
    const AnswerWindow w{2, 6};
    EXPECT_DOUBLE_EQ(answerShare(w, 0), 1);
    EXPECT_DOUBLE_EQ(answerShare(w, 2), 1);
    EXPECT_DOUBLE_EQ(answerShare(w, 4), 0.5);
    EXPECT_DOUBLE_EQ(answerShare(w, 6), 0);
    EXPECT_DOUBLE_EQ(answerShare(w, 60), 0);
}

// The sloppy card works out as reaction 1.5 / 3 = 50, choices 1 of 2 = 50, speed 100 - 5 * 2 - 25
// = 65 and stations 0.5 / 2 = 25, together 190.
TEST(ScoreRules, CardLinesFromTheTally) {
    ScoreRules rules;
    rules.reaction = {2, 6};
    rules.doors = {5, 15};
    rules.pointsPerSecondOver = 2;
    rules.pointsPerBrake = 25;
    rules.twoStars = 300;
    rules.threeStars = 370;

    struct Case {
        const char* name;
        ScoreTally tally;
        ScoreCard card;
    };
    ScoreTally slow;
    slow.reactions = {1, 4};  // 1 and 0.5
    slow.missedPrompts = 1;   // 0: (1 + 0.5 + 0) / 3
    slow.rightJunctions = {"J1"};
    slow.wrongJunctions = {"J2"};
    slow.secondsOverLimit = 5;
    slow.playerBrakes = 1;
    slow.doorOpenings = {10};  // 0.5
    slow.doorsClosed = 1;
    slow.doorsClosedEarly = 1;  // 0: (0.5 + 0) / 2
    // The deductions come to 100 * 2 + 9 * 25 = 425, far more than the line holds, so it stops at
    // 0. The other lines have nothing to judge and stay at 100, which makes 300, just enough for
    // two stars.
    ScoreTally ruinous;
    ruinous.secondsOverLimit = 100;
    ruinous.playerBrakes = 9;
    const Case cases[] = {
        {"nothing to answer", {}, {100, 100, 100, 100, 400, 3}},
        {"sloppy", slow, {50, 50, 65, 25, 190, 1}},
        {"speed never below zero", ruinous, {100, 100, 0, 100, 300, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scoreCard(rules, c.tally), c.card);
    }
}

// Both thresholds are inclusive. Even a total of 0 earns one star, which leaves zero stars free to
// mean that there is no card.
TEST(ScoreRules, StarsAtTheThresholds) {
    ScoreRules rules;
    rules.twoStars = 300;
    rules.threeStars = 370;
    EXPECT_EQ(starsFor(rules, 0), 1);
    EXPECT_EQ(starsFor(rules, 299), 1);
    EXPECT_EQ(starsFor(rules, 300), 2);
    EXPECT_EQ(starsFor(rules, 369), 2);
    EXPECT_EQ(starsFor(rules, 370), 3);
    EXPECT_EQ(starsFor(rules, 400), 3);
}

// Equal stars are settled by the total, as with 300 against 350. The comparison is strict, so a
// stored card is replaced only by a better one.
TEST(ScoreRules, BetterCardByStarsThenTotal) {
    const ScoreCard none{};
    const ScoreCard two{100, 100, 100, 0, 300, 2};
    const ScoreCard twoHigher{100, 100, 100, 50, 350, 2};
    const ScoreCard three{100, 100, 100, 70, 370, 3};
    EXPECT_TRUE(betterCard(two, none));
    EXPECT_TRUE(betterCard(twoHigher, two));
    EXPECT_FALSE(betterCard(two, twoHigher));
    EXPECT_FALSE(betterCard(two, two)) << "a tie keeps the stored one";
    EXPECT_TRUE(betterCard(three, twoHigher));
    EXPECT_FALSE(betterCard(twoHigher, three));
}

// The rejected cards with a line of 101 or -1 still have a matching total (400 and 299), so only
// the range rule can refuse them. The empty card adds up as well and fails on its stars alone.
TEST(ScoreRules, PlausibleCards) {
    EXPECT_TRUE(plausibleCard({100, 100, 100, 100, 400, 3}));
    EXPECT_TRUE(plausibleCard({0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(plausibleCard({}));                            // no stars
    EXPECT_FALSE(plausibleCard({100, 100, 100, 100, 399, 3}));  // total is not the sum
    EXPECT_FALSE(plausibleCard({101, 100, 100, 99, 400, 3}));   // a line over 100
    EXPECT_FALSE(plausibleCard({-1, 100, 100, 100, 299, 2}));   // a line below 0
    EXPECT_FALSE(plausibleCard({100, 100, 100, 100, 400, 4}));  // four stars
}

// The expected order is fixed by severity: wrong line, unanswered warning, brake. The summary
// takes a level index from 0 and prints it from 1, so 2 becomes "level 3". A card without stars,
// given with faults, prints as failed; a card with stars and no faults prints its four lines.
TEST(ScoreRules, FaultsOfAFailedRunWorstFirst) {
    ScoreRules rules;
    ScoreTally t;
    EXPECT_TRUE(faults(rules, t).empty());
    t.wrongJunctions = {"J1"};
    t.missedPrompts = 1;
    t.secondsOverLimit = 0.2;  // too little to mention
    t.playerBrakes = 2;
    const std::vector<std::string> expected = {
        "Wrong line taken at J1.", "A warning went unanswered.", "Emergency brake pulled 2 times."};
    EXPECT_EQ(faults(rules, t), expected);
    EXPECT_EQ(cardSummary(2, {}, expected),
              "level 3 failed: Wrong line taken at J1. A warning went unanswered. Emergency "
              "brake pulled 2 times.");
    EXPECT_EQ(
        cardSummary(0, {90, 100, 100, 100, 390, 3}, {}),
        "level 1: reaction 90, choices 100, speed 100, stations 100; total 390 / 400, 3 stars");
}

}  // namespace
}  // namespace ts
