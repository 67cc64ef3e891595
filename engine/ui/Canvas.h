#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

// A screen-space canvas: the root of a tree of UI objects, covering the whole screen. Its units are those
// of the reference resolution: one unit is `scaleFactor()` pixels, a blend (in log space) of the width
// ratio and the height ratio of the screen to the reference, weighted by matchWidthOrHeight (0 width,
// 1 height). At the 1280 x 720 reference the canvas is the screen, pixel for pixel.
// Canvases draw in sortingOrder (then creation order), each of its objects in hierarchy order (children
// over their parent, later siblings over earlier ones), before the immediate-mode pass. A canvas inside
// another canvas is part of the outer one's tree.
// With `navigation`, its controls can also be focused and pressed from the keyboard and a game pad (see
// UISystem); canvases of a play leave it off, so the keys that steer the player never press a control.
class Canvas final : public Behaviour {
public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    bool navigation = false;

    template <class B>
    static void Describe(B& b) {
        b.Field("referenceResolution", &Canvas::referenceResolution);
        b.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        b.Field("sortingOrder", &Canvas::sortingOrder);
        b.Field("navigation", &Canvas::navigation);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Pixels per canvas unit at a screen size (the running screen's by default).
    float scaleFactor() const;
    static float ScaleFor(Vector2 reference, float match, int screenWidth, int screenHeight);
    // The canvas in its own units: origin at the bottom left, the screen's size over the scale.
    Rect canvasRect() const;
};

}  // namespace ls
