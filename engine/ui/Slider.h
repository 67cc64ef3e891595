#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace ls {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<const char*, 4> names{"LeftToRight", "RightToLeft", "BottomToTop",
                                                      "TopToBottom"};
};

// A value between minValue and maxValue (whole numbers only with wholeNumbers), set by pressing and
// dragging along the slider with the mouse or a finger, or from code. Each change of the value invokes
// onValueChanged with the new value. The fill rectangle is stretched from the start to the value and the
// handle placed at it, through their anchors, inside their parents; a press on the handle drags it from
// where it was taken, a press elsewhere jumps the value to the pointer. The area dragged over is the
// handle's parent (else the fill's parent, else the slider itself).
class Slider final : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event onValueChanged;

    template <class B>
    static void Describe(B& b) {
        Selectable::Describe(b);
        b.Field("fillRect", &Slider::fillRect);
        b.Field("handleRect", &Slider::handleRect);
        b.Field("direction", &Slider::direction);
        b.Field("minValue", &Slider::minValue);
        b.Field("maxValue", &Slider::maxValue);
        b.Field("wholeNumbers", &Slider::wholeNumbers);
        b.Field("value", &Slider::value_);
        b.Field("onValueChanged", &Slider::onValueChanged);
    }

    // The value within the range as it now stands (a changed range applies at once).
    float value() const { return Clamped(value_); }
    // Sets the value (clamped, rounded with wholeNumbers); invokes onValueChanged when it changed.
    void setValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Clamped(v); }
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void UpdateVisuals() override;

private:
    float Clamped(float v) const;
    // The fraction along the slider's axis of a screen point over the drag area.
    bool FractionAt(Vector2 screenPoint, float& out) const;
    bool vertical() const {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }

    float value_ = 0;
    Vector2 grabOffset_;  // pointer to handle centre at the press, when the handle was taken
};

}  // namespace ls
