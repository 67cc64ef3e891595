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
};

}  // namespace ls
