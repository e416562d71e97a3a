#pragma once
// SelectionMark: shows a mark (a shape and a word) wherever the game tells a
// choice by colour alone. Each frame its `mark` is active exactly while its
// `source` is active in the hierarchy; e.g. the "Selected" badge on the left
// switch button follows the green left-turn indicator.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class SelectionMark : public Component {
  public:
    static constexpr const char* kindName = "SelectionMark";
    static void describe(KindBuilder<SelectionMark>& k);

    Ref<SceneObject> source;
    Ref<SceneObject> mark;

    void frameStep() override;
};

}  // namespace ts
