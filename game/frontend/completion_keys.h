#pragma once
// The number of levels and their completion keys in the key-value store:
// "l1", "l2", ..., one per level index. A level counts as completed only when
// its key reads exactly 1; an absent key reads 0. Only the value 1 is ever
// written, and no key is ever deleted.
namespace ts {

class Engine;

// The number of levels: as many as the level scene's content declares, set
// when the content is read (setLevelCount); 5, the shipped count, until then.
int levelCount();
void setLevelCount(int count);
// The scene that holds the levels, whose content declares them.
inline constexpr const char* kLevelSceneName = "Gameplay 12";
// The value that marks a level completed.
inline constexpr int kCompletedValue = 1;

// The key of level index `levelIndex`, or null outside 0..levelCount()-1.
const char* completionKey(int levelIndex);
// True when the key of `levelIndex` reads exactly 1 in the engine's store.
bool levelCompleted(const Engine& engine, int levelIndex);

}  // namespace ts
