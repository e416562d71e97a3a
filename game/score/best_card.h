#pragma once
// The best card of each level in the key-value store, one integer key per
// figure: "best<N>.reaction", ".choices", ".speed", ".stations", ".total" and
// ".stars" for level N = level index + 1. They sit beside the completion keys
// and never touch them. A best that is missing, cut short or out of range
// reads as no best (stars 0), so it never stands in the way of play.
#include <string>

#include "game/score/score_rules.h"

namespace ts {

class Engine;

// The key of one figure of level index `levelIndex` ("best1.total").
std::string bestKey(int levelIndex, const char* figure);
// The stored best of the level, or an empty card (stars 0) when none can be read.
ScoreCard readBestCard(const Engine& engine, int levelIndex);
// Stores `card` when it beats the stored best; true when it did. The stars go
// last, so a best cut short by a crash reads as none rather than as a wrong one.
bool recordBestCard(Engine& engine, int levelIndex, const ScoreCard& card);

}  // namespace ts
