#pragma once
// BestStars: the menu's stars. It sits in the level panel and, each time the
// panel is shown, switches on the stars of each level's best card (best_card.h):
// `stars` holds three star objects for each of the game's levels, level index
// 0 first. A level without a readable best shows none.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class BestStars : public Component {
  public:
    static constexpr const char* kindName = "BestStars";
    static void describe(KindBuilder<BestStars>& k);

    RefList<SceneObject> stars;

    void enableStep() override;
};

}  // namespace ts
