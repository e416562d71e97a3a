#pragma once
// A slider: a value always within [minimum, maximum]. Changing either bound
// re-clamps the value. Every change of the value, programmatic writes
// included, runs the value-changed actions with this slider as sender. The
// component's enabled state is the slider's: a disabled slider ignores the
// player but still takes writes.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/ui/binding.h"

namespace ts {

class Slider final : public Component {
  public:
    static constexpr const char* kindName = "Slider";
    static void describe(KindBuilder<Slider>& k);

    float value() const { return value_; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setValue(float v);
    // Bounds; the other bound follows when they would cross. Not-a-number is ignored.
    void setMaxValue(float v);
    void setMinValue(float v);
    // Normalised position of the handle, 0..1.
    float normalizedValue() const;
    // A move by the player to the normalised position t (ignored when the slider
    // cannot be used now).
    bool drag(float t);
    bool canUse() const { return enabledInHierarchy(); }

    BindingList onValueChanged;
    bool vertical = false;
    std::string label;

  private:
    void assign(float v);
    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
};

}  // namespace ts
