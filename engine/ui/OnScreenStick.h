#pragma once
#include <memory>
#include <string>

#include "engine/input/CnInputManager.h"
#include "engine/ui/Selectable.h"

namespace ls {

class RectTransform;

// An on-screen stick of the control package: a finger pressed on it and dragged pushes its two axes
// (-1 to 1, y up) by how far it moved from where it came down, full at `movementRange` canvas units; the
// knob follows within that range. Letting go centres it.
class OnScreenStick final : public Selectable {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float movementRange = 60;
    Ref<RectTransform> knob;

    template <class B>
    static void Describe(B& b) {
        Selectable::Describe(b);
        b.Field("horizontalAxis", &OnScreenStick::horizontalAxis);
        b.Field("verticalAxis", &OnScreenStick::verticalAxis);
        b.Field("movementRange", &OnScreenStick::movementRange);
        b.Field("knob", &OnScreenStick::knob);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    Vector2 value() const { return value_; }

private:
    void Set(Vector2 v);
    // Screen pixels per canvas unit, as of the last layout.
    float PixelsPerUnit() const;

    std::unique_ptr<VirtualAxis> x_, y_;
    int pointer_ = -2;  // the pointer holding it; -2 none
    Vector2 origin_, value_;
};

}  // namespace ls
