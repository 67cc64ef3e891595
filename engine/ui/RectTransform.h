#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

// The rectangle of a UI object, laid out inside its parent's rectangle (the canvas for a top object).
// Canvas units have their origin at the parent's bottom left and y up, like screen input:
// - anchorMin / anchorMax: the corners of the anchor box, as fractions of the parent's rectangle;
// - sizeDelta: how much larger than the anchor box the rectangle is (its size when both anchors meet);
// - pivot: the point of the rectangle, as fractions of its size, that anchoredPosition places;
// - anchoredPosition: the pivot's offset from the anchor box's point at the same fractions.
// The object's Transform localScale.x/y scales the rectangle and its children about the pivot; its
// position and rotation are not used. The canvas lays every rectangle out once per frame.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    template <class B>
    static void Describe(B& b) {
        b.Field("anchorMin", &RectTransform::anchorMin);
        b.Field("anchorMax", &RectTransform::anchorMax);
        b.Field("anchoredPosition", &RectTransform::anchoredPosition);
        b.Field("sizeDelta", &RectTransform::sizeDelta);
        b.Field("pivot", &RectTransform::pivot);
    }

    // The rectangle inside a parent rectangle (both in the parent's units, y up), before any scale.
    static Rect Place(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                      Vector2 anchoredPosition, Vector2 sizeDelta);
    Rect Place(const Rect& parent) const {
        return Place(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
    }

    // As of the last layout: the rectangle relative to its own pivot (x = -pivot.x * width), like the size
    // game code reads; in canvas units with the canvas origin at its bottom left; and in screen pixels
    // with the origin at the top left and y down, as it is drawn.
    Rect rect() const {
        return {-pivot.x * localSize_.x, -pivot.y * localSize_.y, localSize_.x, localSize_.y};
    }
    const Rect& canvasRect() const { return canvasRect_; }
    const Rect& screenRect() const { return screenRect_; }
    // Whether a point in screen pixels (origin bottom left, as Input gives it) falls inside.
    bool ContainsScreenPoint(Vector2 bottomLeftPixels) const;

    // Sets the anchors and size so the rectangle fills its parent (with margins in canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

private:
    friend class UISystem;
    Vector2 localSize_;
    Rect canvasRect_, screenRect_;
};

}  // namespace ls
