#pragma once
// ScoreCardView: the card's display, beside the result panel and the fail
// panel. It only writes its own labels and star pictures: the four lines, the
// total and one to three stars for a completed level, and what went wrong for
// a failed one.
#include <string>
#include <vector>

#include "game/score/score_rules.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"
#include "platform/ui/text_label.h"

namespace ts {

class ScoreCardView : public Component {
  public:
    static constexpr const char* kindName = "ScoreCardView";
    static void describe(KindBuilder<ScoreCardView>& k);

    Ref<SceneObject> card;       // the card, shown beside the result panel
    RefList<TextLabel> lines;    // reaction, choices, speed, stations
    Ref<TextLabel> total;        // "Total 352" (of 400)
    RefList<SceneObject> stars;  // the first, second and third star
    Ref<SceneObject> faultNote;  // shown beside the fail panel
    Ref<TextLabel> faultText;

    // Fills the card and shows it.
    void showCard(const ScoreCard& score);
    // Fills the fault note and shows it.
    void showFaults(const std::vector<std::string>& faults);
};

}  // namespace ts
