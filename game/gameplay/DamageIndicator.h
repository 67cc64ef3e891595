#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace ls {

// The hit-direction indicator: 1 front, 2 back, 3 right, 4 left. A shown picture hides itself after
// `showTime` seconds.
class DamageIndicator : public Behaviour {
public:
    static inline Ref<DamageIndicator> instance;

    Ref<Image> frontHit;
    Ref<Image> backHit;
    Ref<Image> rightHit;
    Ref<Image> leftHit;
    float showTime = 1.5f;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void ShowDamageDirection(int dir);

    template <class B>
    static void Describe(B& b) {
        b.Field("frontHit", &DamageIndicator::frontHit);
        b.Field("backHit", &DamageIndicator::backHit);
        b.Field("rightHit", &DamageIndicator::rightHit);
        b.Field("leftHit", &DamageIndicator::leftHit);
        b.Field("showTime", &DamageIndicator::showTime);
        b.Method("ShowDamageDirection", &DamageIndicator::ShowDamageDirection);
    }

private:
    Image* Picture(int index) const;
    std::array<float, 4> hideAt_{-1, -1, -1, -1};
};

}  // namespace ls
