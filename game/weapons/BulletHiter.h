#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace ls {

class Bullet;

// Damage a receiver's ray hit deals: the product is truncated, so 1.5 x 25 gives 37.
int ZoneHitDamage(float damageMult, int bulletDamage);
// Damage of the bullet's direct body-zone hit: the multiplier is truncated first, so 1.5 x 25 gives 25.
int DirectHitDamage(int bulletDamage, float damageMult);

// Base of every component a bullet can strike: impact effects, the impact sound and the action camera's
// hints. Zone receivers add damage on top.
class BulletHiter : public Behaviour {
public:
    bool ParticleSticky = true;
    Ref<GameObject> ParticleHit;
    Ref<GameObject> ParticleFlow;
    float ParticleLifeTime = 5;
    float ParticleParticleFlowLifeTime = 5;
    Ref<GameObject> RootObject;
    Ref<GameObject> DecayFX;
    float DecayDuration = 10;
    int Suffix = 0;
    std::vector<std::shared_ptr<AudioClip>> Sounds;
    bool HasAction = true;
    float BaseActionDistance = 0;

    void Awake() override;
    // The object the camera treats as the whole target: `RootObject`, or the receiver's own root.
    GameObject* Root() const;

    // The bullet's direct body-zone hit: `hit` is the transform struck (the bullet's own, in practice).
    virtual void OnHit(Transform* hit, Bullet* bullet);
    // A hit found by the bullet's ray casts.
    virtual void OnHit(const RaycastHit& hit, Bullet* bullet);

    // A short-lived "SoundHit" object at `point` playing one of `Sounds`.
    void AddAudio(const Vector3& point);

    template <class B>
    static void Describe(B& b) {
        b.Field("ParticleSticky", &BulletHiter::ParticleSticky);
        b.Field("ParticleHit", &BulletHiter::ParticleHit);
        b.Field("ParticleFlow", &BulletHiter::ParticleFlow);
        b.Field("ParticleLifeTime", &BulletHiter::ParticleLifeTime);
        b.Field("ParticleParticleFlowLifeTime", &BulletHiter::ParticleParticleFlowLifeTime);
        b.Field("RootObject", &BulletHiter::RootObject);
        b.Field("DecayFX", &BulletHiter::DecayFX);
        b.Field("DecayDuration", &BulletHiter::DecayDuration);
        b.Field("Suffix", &BulletHiter::Suffix);
        b.Field("Sounds", &BulletHiter::Sounds);
        b.Field("HasAction", &BulletHiter::HasAction);
        b.Field("BaseActionDistance", &BulletHiter::BaseActionDistance);
    }
};

}  // namespace ls
