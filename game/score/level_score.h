#pragma once
// LevelScore: a level's score rules as content. One sits in each level's
// content file (content/levels/levelN.json); the recorder reads the one of the
// level being played. It has no steps of its own. Its fields, each checked
// when the content is read:
//   "stars": [two, three], the totals for two and for three stars;
//   "reaction": {"good": s, "late": s}, the answer window of prompts;
//   "doors": {"good": s, "late": s}, the answer window of open-doors prompts;
//   "speed": {"tolerance": km/h, "perSecond": points, "perBrake": points};
//   "limits": [{"from": volume, "to": volume, "kmh": limit}], stretches with a lower limit;
//   "junctions": [{"name": "J1", "network": track object, "want": piece, "other": piece}].
#include "game/score/score_rules.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class LevelScore : public Component {
  public:
    static constexpr const char* kindName = "LevelScore";
    static void describe(KindBuilder<LevelScore>& k);

    ScoreRules rules;
};

}  // namespace ts
