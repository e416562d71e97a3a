/*
 * Adds the four component kinds of the driving score to the registry: level rules, recorder, card
 * view and menu stars.
 */
#include "game/score/score_kinds.h"

#include "game/score/best_stars.h"
#include "game/score/level_score.h"
#include "game/score/score_card_view.h"
#include "game/score/score_recorder.h"
#include "platform/scene/kind_registry.h"

namespace ts {

void registerScoreKinds(KindRegistry& kinds) {
    kinds.add<LevelScore>();
    kinds.add<ScoreRecorder>();
    kinds.add<ScoreCardView>();
    kinds.add<BestStars>();
}

}  // namespace ts
