#pragma once
#include "game/weapons/BulletHiter.h"

namespace ls {

// Scenery that shows impacts and plays a sound but takes no damage.
class Hit_NormalKit : public BulletHiter {
public:
    using BulletHiter::OnHit;
    void OnHit(const RaycastHit& hit, Bullet* bullet) override;

    template <class B>
    static void Describe(B& b) {
        BulletHiter::Describe(b);
    }
};

}  // namespace ls
