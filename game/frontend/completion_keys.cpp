#include "game/frontend/completion_keys.h"

#include <deque>
#include <string>

#include "platform/engine/engine.h"

namespace ts {

namespace {
int gLevelCount = 5;
}  // namespace

int levelCount() {
    return gLevelCount;
}

void setLevelCount(int count) {
    gLevelCount = count > 0 ? count : 1;
}

const char* completionKey(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= levelCount()) return nullptr;
    // Made on first use and kept: callers hold the text for as long as they like.
    static std::deque<std::string> keys;
    while (keys.size() <= static_cast<std::size_t>(levelIndex))
        keys.push_back("l" + std::to_string(keys.size() + 1));
    return keys[static_cast<std::size_t>(levelIndex)].c_str();
}

bool levelCompleted(const Engine& engine, int levelIndex) {
    const char* key = completionKey(levelIndex);
    return key && engine.storeGet(key, 0) == kCompletedValue;
}

}  // namespace ts
