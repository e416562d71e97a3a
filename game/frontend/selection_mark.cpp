/*
 * Each frame, copies whether the source is visible in the hierarchy to the mark's own active flag.
 */
#include "game/frontend/selection_mark.h"

#include "platform/scene/scene_object.h"

namespace ts {

void SelectionMark::describe(KindBuilder<SelectionMark>& k) {
    k.field("source", &SelectionMark::source)
        .required()
        .field("mark", &SelectionMark::mark)
        .required();
}

void SelectionMark::frameStep() {
    if (!source || !mark) return;
    const bool on = source->activeInHierarchy();
    // Writes only on a change, so setActive() is not called every frame.
    if (mark->activeSelf() != on) mark->setActive(on);
}

}  // namespace ts
