#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace ls {

// A control that invokes onClick when a pointer that pressed it is released over it, while interactable.
class Button final : public Selectable {
public:
    Event onClick;

    template <class B>
    static void Describe(B& b) {
        Selectable::Describe(b);
        b.Field("onClick", &Button::onClick);
    }

    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace ls
