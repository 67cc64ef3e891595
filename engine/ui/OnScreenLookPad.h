#pragma once
#include <memory>
#include <string>

#include "engine/input/CnInputManager.h"
#include "engine/ui/Selectable.h"

namespace ls {

// An on-screen look pad of the control package: a finger dragged across it moves its two axes by
// `sensitivity` per screen pixel of this frame's movement (y up), like the mouse's "Mouse X" and
// "Mouse Y"; they read 0 in a frame the finger did not move.
class OnScreenLookPad final : public Selectable {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.008f;

    template <class B>
    static void Describe(B& b) {
        Selectable::Describe(b);
        b.Field("horizontalAxis", &OnScreenLookPad::horizontalAxis);
        b.Field("verticalAxis", &OnScreenLookPad::verticalAxis);
        b.Field("sensitivity", &OnScreenLookPad::sensitivity);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    std::unique_ptr<VirtualAxis> x_, y_;
    int pointer_ = -2;
    Vector2 last_;
};

}  // namespace ls
