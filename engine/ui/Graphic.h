#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

class ScreenDrawList;

// Something a canvas draws in its object's rectangle: an Image or a Text. Drawn only while enabled and
// active. With raycastTarget it also catches pointer input over its rectangle (on objects of the UI
// layer, 5), for itself and for the Button or Slider on it or above it; an element on top with nothing
// to handle the input blocks what is below.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    template <class B>
    static void Describe(B& b) {
        b.Field("color", &Graphic::color);
        b.Field("raycastTarget", &Graphic::raycastTarget);
    }

    // The colour as drawn: `color` times the tint of the control it shows (pressed, disabled...).
    Color drawColor() const { return color * tint_; }
    void CrossFadeColor(const Color& tint) { tint_ = tint; }

    // Records the drawing of this graphic into `list`: `screenRect` in pixels (y down), `scale` pixels per
    // canvas unit.
    virtual void Draw(ScreenDrawList& list, const Rect& screenRect, float scale) const = 0;

private:
    Color tint_ = Color::white();
};

}  // namespace ls
