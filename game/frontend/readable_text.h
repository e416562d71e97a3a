#pragma once
// ReadableText: large text and the high-contrast look of its scene's screen
// interface. When the scene wakes up it keeps every label's own size and
// colour and every panel's and button's own colour, then applies the
// player's settings; the settings panel has it apply them again after a
// change. Large text sets every label 1.4 times its own size and has the
// screen interface draw the text of buttons, sliders and toggles 1.4 times
// as large and lay out the elements that carry a LargeTextRect where it
// says (Engine::uiTextScale). High contrast
// puts an opaque black panel behind every label and toggle, makes label text white,
// makes see-through panels opaque and darkens every button until white text
// on it reaches a contrast of 7:1. With both off the scene stays as loaded.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class ScreenRect;
class TextLabel;

// How much larger large text is.
inline constexpr float kLargeTextScale = 1.4f;

class ReadableText : public Component {
  public:
    static constexpr const char* kindName = "ReadableText";

    // The text settings of the scene that woke last (null once it has ended).
    static inline Weak<ReadableText> instance;

    void wakeUpStep() override;
    void reapply();

  private:
    struct LabelLook {
        TextLabel* label;
        float fontSize;
        std::string colour;
    };
    struct RectLook {
        ScreenRect* rect;
        std::string colour;
        enum class Role { BehindText, Button, Panel } role;
    };
    std::vector<LabelLook> labels_;
    std::vector<RectLook> rects_;
    bool applied_ = false;  // whether anything differs from the scene as loaded
};

// "#rrggbbaa" (or "#rrggbb") made opaque and darkened until white text on it has a contrast
// of at least `ratio`; the text as it stands when it is no colour.
std::string darkenedForWhiteText(const std::string& colour, float ratio);
// The contrast ratio of two opaque colours "#rrggbb[aa]" (1..21), 0 when either is no colour.
float contrastRatio(const std::string& a, const std::string& b);

}  // namespace ts
