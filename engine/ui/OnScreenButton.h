#pragma once
#include <memory>
#include <string>

#include "engine/input/CnInputManager.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Selectable.h"

namespace ls {

// An on-screen button of the control package: held while a pointer holds it down, under a button name
// ("Fire1") or, when `key` is set, a key code (a Shift or R button). A button turned off lets go.
class OnScreenButton final : public Selectable {
public:
    std::string buttonName = "Fire1";
    KeyCode key = KeyCode::None;

    template <class B>
    static void Describe(B& b) {
        Selectable::Describe(b);
        b.Field("buttonName", &OnScreenButton::buttonName);
        b.Field("key", &OnScreenButton::key);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

    bool held() const { return button_ && button_->GetButton(); }

private:
    std::unique_ptr<VirtualButton> button_;
    int pointers_ = 0;
};

}  // namespace ls
