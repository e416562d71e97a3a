#pragma once
// A text label.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class TextLabel final : public Component {
  public:
    static constexpr const char* kindName = "TextLabel";
    static void describe(KindBuilder<TextLabel>& k);

    const std::string& text() const { return text_; }
    void setText(std::string text);

    float fontSize = 24;  // pixels at the reference resolution
    std::string colour = "#ffffffff";

  private:
    std::string text_;
};

}  // namespace ts
