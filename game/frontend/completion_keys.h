#pragma once
// The level-completion keys of the key-value store: "l1".."l5", one per level
// index 0..4. A level counts as completed only when its key reads exactly 1;
// an absent key reads 0. Only the value 1 is ever written, and no key is ever
// deleted.
#include <array>

namespace ts {

class Engine;

inline constexpr int kLevelCount = 5;
inline constexpr std::array<const char*, kLevelCount> kCompletionKeys = {"l1", "l2", "l3", "l4",
                                                                         "l5"};
// The value that marks a level completed.
inline constexpr int kCompletedValue = 1;

// The key of level index `levelIndex`, or null outside 0..4.
const char* completionKey(int levelIndex);
// True when the key of `levelIndex` reads exactly 1 in the engine's store.
bool levelCompleted(const Engine& engine, int levelIndex);

}  // namespace ts
