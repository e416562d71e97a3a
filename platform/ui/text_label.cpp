/*
 * Stores a label's text and traces each setText call while tracing is on.
 */
#include "platform/ui/text_label.h"

#include "platform/scene/scene.h"

namespace ts {

void TextLabel::describe(KindBuilder<TextLabel>& k) {
    k.field("text", &TextLabel::text_)
        .field("fontSize", &TextLabel::fontSize)
        .field("colour", &TextLabel::colour);
}

void TextLabel::setText(std::string text) {
    // Recorded before the move below, which may leave the parameter empty.
    if (scene().tracing()) scene().record(TraceKind::Text, object().name(), text);
    text_ = std::move(text);
}

}  // namespace ts
