/*
 * Keeps a value within two bounds and notifies on change. The public setters record the write
 * first and then go through assign, the one place that stores the value and runs the actions.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"

namespace ts {

void Slider::describe(KindBuilder<Slider>& k) {
    k.field("minValue", &Slider::min_)
        .field("maxValue", &Slider::max_)
        .field("value", &Slider::value_)
        .field("vertical", &Slider::vertical)
        .field("label", &Slider::label)
        .custom(
            "onValueChanged",
            [](Slider& s, const JsonValue& j, ContentResolver& r) {
                return readBindings(s.onValueChanged, j, r);
            },
            [](Slider& to, const Slider& from) {
                copyBindings(to.onValueChanged, from.onValueChanged);
            });
}

void Slider::assign(float v) {
    if (std::isnan(v)) v = min_;
    // std::clamp needs bounds in order, and describe exposes the bound fields directly, without
    // the setters that keep them so.
    float clamped = min_ <= max_ ? std::clamp(v, min_, max_) : max_;
    // An unchanged value runs no actions, which also ends the recursion when an action writes the
    // same value back.
    if (clamped == value_) return;
    value_ = clamped;
    runBindings(onValueChanged, this);
}

void Slider::setValue(float v) {
    float shown = std::isnan(v) ? min_ : (min_ <= max_ ? std::clamp(v, min_, max_) : max_);
    scene().record(TraceKind::SliderValue, object().name(), static_cast<double>(shown));
    assign(v);
}

void Slider::setMaxValue(float v) {
    scene().record(TraceKind::SliderMax, object().name(), static_cast<double>(v));
    if (std::isnan(v)) return;
    max_ = v;
    // With a range of 0 to 1, a new maximum of -2 pulls the minimum and then the value to -2.
    if (min_ > max_) min_ = max_;
    assign(value_);
}

void Slider::setMinValue(float v) {
    scene().record(TraceKind::SliderMin, object().name(), static_cast<double>(v));
    if (std::isnan(v)) return;
    min_ = v;
    if (max_ < min_) max_ = min_;
    assign(value_);
}

float Slider::normalizedValue() const {
    // An empty range gives 0 instead of dividing by zero.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
}

bool Slider::drag(float t) {
    if (!canUse()) return false;
    setValue(min_ + std::clamp(t, 0.0f, 1.0f) * (max_ - min_));
    return true;
}

}  // namespace ts
