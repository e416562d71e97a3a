// The menu's level-progress display: for every completion key that reads 1,
// its fixed group of writes to the lock overlays, completed marks and
// selection highlights.
#include "game/frontend/completion_keys.h"
#include "game/frontend/menu.h"
#include "platform/scene/scene_object.h"

namespace ts {

namespace {

enum class Display { Lock, Completed, Highlight };

struct ProgressWrite {
    Display list;
    int index;
    bool active;
};

struct KeyWrites {
    int count;
    ProgressWrite writes[4];
};

using enum Display;

// Completing level n (1..4) unlocks level n + 1, marks level n and moves the
// highlight on to level n + 1; level 5 has no lock or highlight after it.
constexpr KeyWrites kWritesOfKey[kLevelCount] = {
    {4, {{Lock, 0, false}, {Completed, 0, true}, {Highlight, 0, false}, {Highlight, 1, true}}},
    {4, {{Lock, 1, false}, {Completed, 1, true}, {Highlight, 1, false}, {Highlight, 2, true}}},
    {4, {{Lock, 2, false}, {Completed, 2, true}, {Highlight, 2, false}, {Highlight, 3, true}}},
    {4, {{Lock, 3, false}, {Completed, 3, true}, {Highlight, 3, false}, {Highlight, 4, true}}},
    {2, {{Completed, 4, true}, {Highlight, 4, false}}},
};

}  // namespace

void Menu::applyLevelProgress() {
    auto listOf = [this](Display d) -> const RefList<SceneObject>& {
        switch (d) {
            case Lock:
                return locklevels;
            case Completed:
                return completelevels;
            case Highlight:
                break;
        }
        return seletedlevels;
    };
    // Each key on its own: where two keys touch one highlight, the later write stays.
    for (int level = 0; level < kLevelCount; ++level) {
        if (!levelCompleted(engine(), level)) continue;
        const KeyWrites& group = kWritesOfKey[level];
        for (int i = 0; i < group.count; ++i) {
            const ProgressWrite& w = group.writes[i];
            setActive(need(listOf(w.list), w.index), w.active);
        }
    }
}

}  // namespace ts
