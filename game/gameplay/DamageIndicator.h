#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace ls {

// The hit-direction indicator: 1 front, 2 back, 3 right, 4 left. A shown picture fades by its own clip
// (an Animation on the picture's object, restarted at each hit).
class DamageIndicator : public Behaviour {
public:
    static inline Ref<DamageIndicator> instance;

    Ref<Image> frontHit;
    Ref<Image> backHit;
    Ref<Image> rightHit;
    Ref<Image> leftHit;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void ShowDamageDirection(int dir);

    template <class B>
    static void Describe(B& b) {
        b.Field("frontHit", &DamageIndicator::frontHit);
        b.Field("backHit", &DamageIndicator::backHit);
        b.Field("rightHit", &DamageIndicator::rightHit);
        b.Field("leftHit", &DamageIndicator::leftHit);
        b.Method("ShowDamageDirection", &DamageIndicator::ShowDamageDirection);
    }

private:
    Image* Picture(int index) const;
};

}  // namespace ls
