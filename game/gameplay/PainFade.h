#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace ls {

// The player's red pain flash: one second of the overlay per hurt, hurts during a flash ignored. The end
// of the flash is a time checked each frame, and a flash cut short by hiding the overlay ends there, so
// the overlay never stays on.
class PainFade : public Behaviour {
public:
    Ref<Image> painImageComponent;
    bool allowFade = true;

    virtual bool IsFading() const { return fading_; }
    virtual void StartFader();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("painImageComponent", &PainFade::painImageComponent);
        b.Field("allowFade", &PainFade::allowFade);
        b.Method("StartFader", &PainFade::StartFader);
    }

private:
    void EndFade();
    bool fading_ = false;
    float endTime_ = 0;
};

}  // namespace ls
