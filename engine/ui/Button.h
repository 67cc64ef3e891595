#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace ls {

// A control that invokes onClick when a pointer that pressed it is released over it, or when it is
// submitted from the keyboard or a game pad, while interactable. A `cancel` button (a screen's back or a
// dialog's no) is also pressed by Escape or the pad's B while it can be reached.
class Button final : public Selectable {
public:
    Event onClick;
    bool cancel = false;

    template <class B>
    static void Describe(B& b) {
        Selectable::Describe(b);
        b.Field("onClick", &Button::onClick);
        b.Field("cancel", &Button::cancel);
    }

    void OnPointerClick(const PointerEventData&) override;
    void OnSubmit() override;
    bool answersCancel() const override { return cancel; }
};

}  // namespace ls
