#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/render/ScreenDraw.h"

namespace ls {

class Canvas;
class Component;
class ComponentType;
class Graphic;
class Selectable;
class Transform;
struct PointerEventData;

// The retained UI's service. At the start of each frame, right after input, it routes the mouse's left
// button and every finger to the controls: a press (a finger's Began) goes to the topmost raycast-target
// graphic on the UI layer under the pointer and from it to the first enabled control on that object or
// above it; moving while held drags that control; the release (Ended) over the same control clicks it; a
// canceled touch releases without a click. An element on top without a control swallows the press.
// On canvases with `navigation`, the keyboard and the game pad reach the controls too (UINavigation.cpp):
// the arrow keys and the d-pad move a focus to the nearest control in their direction, Tab and Shift+Tab
// step through the controls in reading order, Enter (or the pad's A) submits the focused control, and
// Escape (or B) presses the topmost `cancel` button. Only controls a tap could reach take part:
// interactable, and topmost at their centre, so while a dialog covers a screen only its controls do. The
// focus shows from the first such key to the next pointer press, as an outline over its control; when
// its control can no longer be reached (a dialog opened over it), it moves to the first that can, and
// back once the dialog has closed.
// Before the immediate-mode pass it lays every canvas out and records its drawing, which the pass's
// service hands to the renderer ahead of its own commands.
class UISystem final : public Subsystem {
public:
    explicit UISystem(World& world);
    ~UISystem() override;

    void BeginFrame() override;
    void BeginGUI() override;
    void SceneUnloading() override;

    // The running world's service, or null.
    static UISystem* Get();

    // Canvases and controls enlist themselves while enabled.
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(Selectable* s);
    void Unregister(Selectable* s);

    // Lays out every canvas now (the frame does it when it needs to).
    void Layout();
    // The topmost graphic catching pointer input at a point in screen pixels (origin bottom left, as Input
    // gives it), as of the last layout; null when none.
    Graphic* Raycast(Vector2 bottomLeftPixels) const;
    // The control last pressed by any pointer (selected by the press), or null once it is gone.
    Selectable* currentSelected() const;
    // The drawing of the canvases in the last frame, in drawing order.
    const ScreenDrawList& drawList() const { return list_; }

    // The control holding the keyboard and game-pad focus (null when none), and whether it is shown.
    Selectable* focused() const;
    bool focusShown() const { return focusShown_; }
    // Moves the focus to a control and shows it (null hides it).
    void SetFocus(Selectable* s);
    // The outline drawn around the focused control: colour, and width in canvas units.
    Color focusColor{1, 0.8f, 0.15f, 1};
    float focusOutline = 5;

private:
    struct Element {
        Graphic* graphic;     // drawn right after the layout, while it surely lives
        Ref<Graphic> handle;  // hit tests may come frames later, after it was destroyed
        Rect screen;
        float scale;
    };
    struct Affine {
        Vector2 offset;
        Vector2 scale{1, 1};
        Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    };
    struct Pointer {
        bool down = false;
        bool seen = false;
        Ref<Selectable> pressed;
        Vector2 pressPosition, position;
    };

    enum class Kind : uint8_t { Other, Rect, Graphic, Control };
    // What a component is to the UI, found once per component type (a cast per component per frame is
    // most of a layout's cost otherwise).
    Kind KindOf(const Component* c) const;

    void Walk(Transform* t, const Rect& parentLocal, const Affine& m, float scale, float screenHeight,
              bool root);
    Graphic* HitTest(Vector2 screenDown) const;
    Selectable* HandlerFor(Graphic* g) const;
    void Press(Pointer& p, int id, Vector2 screenDown);
    void Drag(Pointer& p, int id, Vector2 screenDown);
    void Release(Pointer& p, int id, Vector2 screenDown, bool click);
    PointerEventData EventFor(const Pointer& p, int id) const;
    void RoutePointers();
    int HitIndex(Vector2 screenDown) const;

    // Keyboard and game-pad navigation (UINavigation.cpp).
    struct Reachable {
        Selectable* control;
        Rect screen;
        int depth;  // index of its topmost graphic in the drawing: higher is on top
    };
    void Navigate();
    // The index of the graphic a tap at the control's centre hits when it is the control's, else -1.
    int ReachableDepth(const Selectable* s) const;
    void GatherReachable();
    const Reachable* FindReachable(const Selectable* s) const;
    Selectable* FirstReachable() const;
    Selectable* Step(Vector2 direction) const;
    Selectable* Tab(bool backwards) const;
    Selectable* TopmostCancel() const;
    void DrawFocus();

    World& world_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> drawOrder_;
    std::vector<Selectable*> selectables_;
    std::vector<Element> elements_;
    mutable std::vector<std::pair<const ComponentType*, Kind>> kinds_;
    ScreenDrawList list_;
    Pointer mouse_;
    std::array<Pointer, 16> fingers_{};
    std::array<int, 16> fingerIds_{};
    Ref<Selectable> hovered_;
    Ref<Selectable> selected_;
    Ref<Selectable> focus_;
    Ref<Selectable> covered_;  // the focus a dialog took over, given back when it closes
    bool focusShown_ = false;
    int stickHeldX_ = 0, stickHeldY_ = 0;  // the side the left stick is pushed to, for one step per push
    std::vector<Reachable> reachable_;
};

}  // namespace ls
