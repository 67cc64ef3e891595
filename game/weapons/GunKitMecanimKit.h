#pragma once
#include "engine/anim/Animator.h"
#include "game/weapons/GunKit.h"

namespace ls {

// The rifle driven through an animator state machine (triggers "Shoot", "Bolt", "Reload") instead of
// legacy clips. The gameplay scene uses this one.
class GunKitMecanimKit : public GunKit {
public:
    Ref<Animator> animator;

    void Start() override;
    void UpdateGun() override;
    void ShootAnimation() override;
    void UpdateScope();

    template <class B>
    static void Describe(B& b) {
        GunKit::Describe(b);
        b.Field("animator", &GunKitMecanimKit::animator);
        b.Method("UpdateScope", &GunKitMecanimKit::UpdateScope);
    }

protected:
    bool HasDriver() const override;
    void BeginBolt() override;
    bool BoltProgress(float& t) override;
    void EndBolt() override;
    bool ReloadPossible() const override;
    void BeginReload() override;
    bool ReloadProgress() override;
    void EndReloadAnimation() override;

private:
    // Layer 0 as read once per frame before the state machine runs.
    std::string stateName_;
    float stateTime_ = 0;
};

}  // namespace ls
