#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace ls {

class RectTransform;

// The tints a control gives its target graphic in each state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    template <class B>
    static void Describe(B& b) {
        b.Field("normalColor", &ColorBlock::normalColor);
        b.Field("highlightedColor", &ColorBlock::highlightedColor);
        b.Field("pressedColor", &ColorBlock::pressedColor);
        b.Field("disabledColor", &ColorBlock::disabledColor);
        b.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    }
};

// One pointer (the mouse, or a finger) as a control sees it. Positions are screen pixels with the origin
// at the top left and y down, like the rectangles drawn.
struct PointerEventData {
    int pointerId = -1;  // -1 the left mouse button, else the finger id
    Vector2 position;
    Vector2 pressPosition;
};

// The base of controls: interactable, and tinting its target graphic (the graphic on its own object when
// none is set) by state: disabled while not interactable, pressed while a pointer holds it, highlighted
// while the mouse is over it or while it has the keyboard focus, normal otherwise. Pointer input reaches a
// control through the graphic hit under the pointer, on the control's object or a child of it.
class Selectable : public Behaviour {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    template <class B>
    static void Describe(B& b) {
        b.Field("interactable", &Selectable::interactable);
        b.Field("targetGraphic", &Selectable::targetGraphic);
        b.Field("colors", &Selectable::colors);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Interactable, enabled and active.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressCount_ > 0; }
    bool isHighlighted() const { return hovered_ || focused_; }
    // Holds the keyboard and game-pad focus, shown on screen (see UISystem).
    bool isFocused() const { return focused_; }
    // The tint of the current state.
    Color stateColor() const;

    // Pointer input, from the UI system. Down and up pair per pointer; click follows up when the pointer
    // is released over the control it pressed.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    // Enter or the pad's A while focused (and Escape or B for a control that answers Cancel).
    virtual void OnSubmit() {}
    // Whether Escape or the pad's B presses this control while it can be reached.
    virtual bool answersCancel() const { return false; }
    // Once per frame before layout: controls that move parts of themselves (a slider's fill) do it here.
    virtual void UpdateVisuals() {}

private:
    friend class UISystem;
    int pressCount_ = 0;
    bool hovered_ = false;
    bool focused_ = false;
};

}  // namespace ls
