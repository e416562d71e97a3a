/*
 * Passes a scene-set switch index to the running GameManager when the player's body enters the
 * volume.
 */
#include "game/level/assign_trigger_index.h"

#include <string>

#include "game/level/game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace ts {

void AssignTriggerIndex::describe(KindBuilder<AssignTriggerIndex>& k) {
    k.field("left", &AssignTriggerIndex::left)
        .field("right", &AssignTriggerIndex::right)
        .field("triggerIndex", &AssignTriggerIndex::triggerIndex);
}

void AssignTriggerIndex::triggerEntry(BoxCollider& other) {
    if (other.object().tag() != "Player") return;
    // Disarming precedes the controller check, so an entry that finds no controller uses up the
    // volume too.
    if (auto* volume = object().find<BoxCollider>()) volume->setEnabled(false);
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        log("AssignTriggerIndex on \"" + object().name() +
            "\": GameManager.instance not set; index write skipped");
        return;
    }
    // With neither flag set nothing is written, and the controller keeps its earlier indices.
    if (left) {
        gm->leftTriggerIndex = triggerIndex;
    } else if (right) {
        gm->rightTriggerIndex = triggerIndex;
    }
}

}  // namespace ts
