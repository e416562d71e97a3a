/*
 * Keeps the best score card of each level as six separate integers in the engine's store. Reading
 * rebuilds a card and gives it back only if it passes plausibleCard. Recording compares the new
 * card with the result of that same read, so a damaged best counts as an empty card.
 */
#include "game/score/best_card.h"

#include "game/frontend/completion_keys.h"
#include "platform/engine/engine.h"

namespace ts {

// Level index 4 with "speed" gives "best5.speed".
std::string bestKey(int levelIndex, const char* figure) {
    return "best" + std::to_string(levelIndex + 1) + "." + figure;
}

ScoreCard readBestCard(const Engine& engine, int levelIndex) {
    if (levelIndex < 0 || levelIndex >= levelCount()) return {};
    ScoreCard card;
    // The default of -1 tells a missing figure from a stored 0.
    card.reaction = engine.storeGet(bestKey(levelIndex, "reaction"), -1);
    card.choices = engine.storeGet(bestKey(levelIndex, "choices"), -1);
    card.speed = engine.storeGet(bestKey(levelIndex, "speed"), -1);
    card.stations = engine.storeGet(bestKey(levelIndex, "stations"), -1);
    card.total = engine.storeGet(bestKey(levelIndex, "total"), -1);
    card.stars = engine.storeGet(bestKey(levelIndex, "stars"), 0);
    // The card is taken whole or not at all: one bad figure discards the other five.
    return plausibleCard(card) ? card : ScoreCard{};
}

bool recordBestCard(Engine& engine, int levelIndex, const ScoreCard& card) {
    if (levelIndex < 0 || levelIndex >= levelCount() || !plausibleCard(card)) return false;
    if (!betterCard(card, readBestCard(engine, levelIndex))) return false;
    // Stars 0 first: until the last write lands, the figures read as no best.
    bool ok = engine.storeSet(bestKey(levelIndex, "stars"), 0);
    // The write stands left of &&, so it is still attempted after an earlier one has failed.
    ok = engine.storeSet(bestKey(levelIndex, "reaction"), card.reaction) && ok;
    ok = engine.storeSet(bestKey(levelIndex, "choices"), card.choices) && ok;
    ok = engine.storeSet(bestKey(levelIndex, "speed"), card.speed) && ok;
    ok = engine.storeSet(bestKey(levelIndex, "stations"), card.stations) && ok;
    ok = engine.storeSet(bestKey(levelIndex, "total"), card.total) && ok;
    // True only when all seven writes reported success.
    return engine.storeSet(bestKey(levelIndex, "stars"), card.stars) && ok;
}

}  // namespace ts
