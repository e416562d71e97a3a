/*
 * Turns a run's tally into points, stars and readable text, with functions that share no state and
 * hand back everything as return values. scoreCard reduces each line to a share of 0..1, scales it
 * to kLinePoints and picks the stars from the sum of the four. faults words the same tally as
 * sentences, and cardSummary puts either the card or those sentences on one log line. The
 * arithmetic relies on the ranges checkRules tests, such as a deadline later than its grace
 * period.
 */
#include "game/score/score_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ts {

namespace {

// Points of a line from a share of 0..1, rounded to the nearest point.
int linePoints(double share) {
    // The clamp lets callers pass a share below 0, which is worth 0 points. A share of 2/3 becomes
    // 67.
    return static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * kLinePoints));
}

// The mean of the shares with `extra` answers worth nothing; every point when there is nothing
// to answer.
double meanShare(double sum, std::size_t count) {
    return count == 0 ? 1.0 : sum / static_cast<double>(count);
}

std::string seconds(double s) {
    char text[32];
    // snprintf cuts the text to the buffer, so an enormous number is shortened instead of running
    // past its end.
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

}  // namespace

double answerShare(const AnswerWindow& window, double seconds) {
    // The two early returns leave only good < seconds < late for the division, so its divisor is
    // above 0. With a window of 3 and 10, an answer after 6.5 s earns 3.5 / 7 = 0.5.
    if (seconds <= window.good) return 1;
    if (seconds >= window.late) return 0;
    return (window.late - seconds) / (window.late - window.good);
}

int starsFor(const ScoreRules& rules, int total) {
    // The higher threshold has to be tested first, since a total that reaches it reaches the lower
    // one too.
    if (total >= rules.threeStars) return 3;
    if (total >= rules.twoStars) return 2;
    return 1;
}

ScoreCard scoreCard(const ScoreRules& rules, const ScoreTally& tally) {
    ScoreCard card;
    // Missed prompts raise the count but add nothing to the sum: shares of 1 and 0.5 with one miss
    // give 1.5 / 3, so 50 points. The max keeps a negative count from wrapping to a huge size_t.
    double sum = 0;
    for (double s : tally.reactions) sum += answerShare(rules.reaction, s);
    card.reaction = linePoints(meanShare(
        sum, tally.reactions.size() + static_cast<std::size_t>(std::max(0, tally.missedPrompts))));

    const std::size_t junctions = tally.rightJunctions.size() + tally.wrongJunctions.size();
    card.choices =
        linePoints(meanShare(static_cast<double>(tally.rightJunctions.size()), junctions));

    // With the default penalties, 3 s over the limit and one brake lose 2 * 3 + 25 = 31 points,
    // which leaves 69.
    const double lost = rules.pointsPerSecondOver * tally.secondsOverLimit +
                        rules.pointsPerBrake * tally.playerBrakes;
    card.speed = linePoints((kLinePoints - lost) / kLinePoints);

    // Openings earn a graded share, closings all or nothing. With the default window, one opening
    // after 12.5 s (0.5) and two closings, one of them early (1), give 1.5 / 3, so 50 points.
    double doors = 0;
    for (double s : tally.doorOpenings) doors += answerShare(rules.doors, s);
    doors += std::max(0, tally.doorsClosed - tally.doorsClosedEarly);
    card.stations =
        linePoints(meanShare(doors, tally.doorOpenings.size() +
                                        static_cast<std::size_t>(std::max(0, tally.doorsClosed))));

    // Sums the lines after rounding, so the total equals the figures shown and plausibleCard can
    // compare exactly.
    card.total = card.reaction + card.choices + card.speed + card.stations;
    card.stars = starsFor(rules, card.total);
    return card;
}

// An equal card does not beat the best one.
bool betterCard(const ScoreCard& card, const ScoreCard& best) {
    if (card.stars != best.stars) return card.stars > best.stars;
    return card.total > best.total;
}

bool plausibleCard(const ScoreCard& card) {
    for (int line : {card.reaction, card.choices, card.speed, card.stations})
        if (line < 0 || line > kLinePoints) return false;
    // The lines are known to be within range here, so their sum cannot overflow. A card with 0
    // stars fails.
    return card.total == card.reaction + card.choices + card.speed + card.stations &&
           card.stars >= 1 && card.stars <= 3;
}

std::array<std::string, 4> cardLines(const ScoreCard& card) {
    auto line = [](const char* what, int points) {
        return std::string(what) + " " + std::to_string(points);
    };
    return {line("Reaction", card.reaction), line("Choices", card.choices),
            line("Speed", card.speed), line("Stations", card.stations)};
}

std::vector<std::string> faults(const ScoreRules& rules, const ScoreTally& tally) {
    std::vector<std::string> out;
    for (const std::string& j : tally.wrongJunctions)
        out.push_back("Wrong line taken at " + j + ".");
    if (tally.missedPrompts > 0)
        out.push_back(tally.missedPrompts == 1
                          ? "A warning went unanswered."
                          : std::to_string(tally.missedPrompts) + " warnings went unanswered.");
    // Only the first late answer is named, however many there were. The comparison matches
    // answerShare's, so under valid rules the sentence stands for an answer worth nothing.
    for (double s : tally.reactions)
        if (s >= rules.reaction.late) {
            out.push_back("An answer came late (" + seconds(s) + " s).");
            break;
        }
    // Less than half a second over is a rounding of the limit, not worth a sentence.
    if (tally.secondsOverLimit >= 0.5)
        out.push_back("Over the limit for " + seconds(tally.secondsOverLimit) + " s.");
    if (tally.playerBrakes > 0)
        out.push_back("Emergency brake pulled " + std::to_string(tally.playerBrakes) +
                      (tally.playerBrakes == 1 ? " time." : " times."));
    if (tally.doorsClosedEarly > 0) out.push_back("Doors closed before boarding ended.");
    return out;
}

std::string cardSummary(int levelIndex, const ScoreCard& card,
                        const std::vector<std::string>& faults) {
    std::string out = "level " + std::to_string(levelIndex + 1);
    // starsFor gives at least 1, so 0 stars marks a run without a card. The faults are used only
    // in this branch.
    if (card.stars == 0) {
        out += " failed:";
        for (const std::string& f : faults) out += " " + f;
        return faults.empty() ? out + " no fault seen" : out;
    }
    out += ": reaction " + std::to_string(card.reaction) + ", choices " +
           std::to_string(card.choices) + ", speed " + std::to_string(card.speed) + ", stations " +
           std::to_string(card.stations) + "; total " + std::to_string(card.total) + " / " +
           std::to_string(kMaxTotal) + ", " + std::to_string(card.stars) +
           (card.stars == 1 ? " star" : " stars");
    return out;
}

std::string checkRules(const ScoreRules& rules) {
    // The conditions are written as negated comparisons so that NaN, which fails every comparison,
    // is rejected too. A finite late also bounds good.
    for (const AnswerWindow* w : {&rules.reaction, &rules.doors})
        if (!(w->good >= 0 && w->late > w->good && std::isfinite(w->late)))
            return "an answer window needs 0 <= good < late";
    // Infinity has to be refused as well: an infinite penalty times 0 seconds would be NaN.
    if (!(rules.speedTolerance >= 0) || !(rules.pointsPerSecondOver >= 0) ||
        !(rules.pointsPerBrake >= 0) || !std::isfinite(rules.speedTolerance) ||
        !std::isfinite(rules.pointsPerSecondOver) || !std::isfinite(rules.pointsPerBrake))
        return "speed tolerance and penalties are numbers of 0 or more";
    if (!(rules.twoStars > 0 && rules.twoStars <= rules.threeStars &&
          rules.threeStars <= kMaxTotal))
        return "stars need 0 < two stars <= three stars <= " + std::to_string(kMaxTotal);
    for (const RouteLimit& l : rules.limits)
        if (!(l.kmh > 0) || !std::isfinite(l.kmh) || !(l.metres > 0) || !std::isfinite(l.metres))
            return "a limit needs a speed and a length above 0";
    return "";
}

}  // namespace ts
