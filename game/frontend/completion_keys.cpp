#include "game/frontend/completion_keys.h"

#include "platform/engine/engine.h"

namespace ts {

const char* completionKey(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= kLevelCount) return nullptr;
    return kCompletionKeys[static_cast<std::size_t>(levelIndex)];
}

bool levelCompleted(const Engine& engine, int levelIndex) {
    const char* key = completionKey(levelIndex);
    return key && engine.storeGet(key, 0) == kCompletedValue;
}

}  // namespace ts
