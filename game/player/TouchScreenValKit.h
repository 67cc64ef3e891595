#pragma once
#include <array>
#include <memory>

#include "engine/math/Math.h"
#include "engine/reflect/Codec.h"
#include "engine/render/Texture2D.h"

namespace ls {

// Where a touch zone is anchored on the screen.
enum class TouchPosition {
    Top = 0,
    Middle = 1,
    Bottom = 2,
    TopLeft = 3,
    TopRight = 4,
    MiddleLeft = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomRight = 8
};
template <>
struct EnumNames<TouchPosition> {
    static constexpr std::array<const char*, 9> names{"Top",         "Middle",     "Bottom",
                                                      "TopLeft",     "TopRight",   "MiddleLeft",
                                                      "MiddleRight", "BottomLeft", "BottomRight"};
};

// One rectangular touch zone anchored to a screen edge, corner or the centre, in drawing coordinates
// (pixels, origin top left, y down; touches arrive with the origin bottom left and are flipped). It answers
// per-frame questions about the touches inside it (pressed, released, a stick's direction, a look pad's
// drag) and draws its background and a knob following the finger. A finger's first sample inside the zone
// starts its drag, whether it came down there or slid in from outside. A zone without a positive width and
// height contains nothing.
class TouchScreenValKit {
public:
    static constexpr int kMaxFingers = 10;

    TouchPosition Position = TouchPosition::Middle;
    Rect ButtonArea;
    Rect AreaTouch;
    std::shared_ptr<Texture2D> ImgBG;
    std::shared_ptr<Texture2D> ImgButton;
    bool IsPressed = false;

    TouchScreenValKit() { Initial(); }
    TouchScreenValKit(Rect area, TouchPosition position) : Position(position), ButtonArea(area) { Initial(); }

    void Initial();
    void Update();
    bool OnTouchPress();
    bool OnTouchRelease();
    Vector2 OnTouchDirection(bool fixdrag);
    Vector2 OnDragDirection(bool fixdrag);
    void Draw();

    // A touch at a package position (origin bottom left) is inside, edges included.
    bool Contains(Vector2 touchPosition) const;
    bool valid() const { return ButtonArea.width > 0 && ButtonArea.height > 0; }
    Vector2 knobPosition() const { return buttonPosition; }

    template <class B>
    static void Describe(B& b) {
        b.Field("Position", &TouchScreenValKit::Position);
        b.Field("ButtonArea", &TouchScreenValKit::ButtonArea);
        b.Field("ImgBG", &TouchScreenValKit::ImgBG);
        b.Field("ImgButton", &TouchScreenValKit::ImgButton);
    }

private:
    // Walks this frame's touches inside the zone: each finger new to the zone resets the drag reference;
    // `each` gets the drawing position and whether it started here this frame.
    template <class F>
    void ForEachInside(F each);

    Vector2 controllerPositionTemp;
    Vector2 controllerPositionNext;
    Vector2 buttonPosition;
    Vector2 buttonPositionInitial;
    std::array<int, kMaxFingers> fingers_{};  // fingers inside at the last drag reading
    int fingerCount_ = 0;
};

}  // namespace ls
