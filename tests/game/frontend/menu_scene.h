#pragma once
// The menu scene as the menus tests need it: the four panels, the Select
// button, the three display lists in their starting state (every lock active,
// no completed mark, only level 1 highlighted) and the click sound.
#include <string>
#include <vector>

#include "game/frontend/menu.h"
#include "platform/scene/scene.h"

namespace ts::test {

struct MenuScene {
    Menu* menu = nullptr;
    std::vector<SceneObject*> locks;
    std::vector<SceneObject*> completed;
    std::vector<SceneObject*> highlights;
};

inline constexpr const char* kPrivacyLink = "https://trackside.example/privacy";
inline constexpr const char* kDeveloperLink = "https://store.example/developer/trackside-team";
inline constexpr const char* kGameLink = "https://store.example/app/trackside";

// Fills `s` with the menu; `lockCount` lock overlays (the scene needs 4).
MenuScene buildMenuScene(Scene& s, int lockCount = 4);

// The active flags of `objects` as a string of 0 and 1, e.g. "0111".
std::string activePattern(const std::vector<SceneObject*>& objects);

}  // namespace ts::test
