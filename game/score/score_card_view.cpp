/*
 * Puts the outcome of a level on screen. ScoreRecorder::finish calls showCard for a completed
 * level and showFaults for a failed one; each fills its labels first and then switches its object
 * on.
 */
#include "game/score/score_card_view.h"

namespace ts {

void ScoreCardView::describe(KindBuilder<ScoreCardView>& k) {
    k.field("card", &ScoreCardView::card)
        .required()
        .field("lines", &ScoreCardView::lines)
        .required()
        .field("total", &ScoreCardView::total)
        .required()
        .field("stars", &ScoreCardView::stars)
        .required()
        .field("faultNote", &ScoreCardView::faultNote)
        .required()
        .field("faultText", &ScoreCardView::faultText)
        .required();
}

void ScoreCardView::showCard(const ScoreCard& score) {
    const auto text = cardLines(score);
    // A text without a label at its position is skipped.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (TextLabel* label = lines.at(static_cast<long long>(i))) label->setText(text[i]);
    if (total) total->setText("Total " + std::to_string(score.total));
    // Stars are switched off as well as on: with 2 earned, positions 0 and 1 go on and position 2
    // goes off.
    for (std::size_t i = 0; i < stars.size(); ++i)
        setActive(stars.at(static_cast<long long>(i)), static_cast<int>(i) < score.stars);
    activate(card.get());
}

void ScoreCardView::showFaults(const std::vector<std::string>& faults) {
    std::string text;
    // The space goes in front of each fault but the first, so "A." and "B." become "A. B.".
    for (const std::string& f : faults) text += (text.empty() ? "" : " ") + f;
    if (faultText) faultText->setText(text.empty() ? "Nothing else went wrong." : text);
    activate(faultNote.get());
}

}  // namespace ts
