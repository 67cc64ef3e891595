#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/gameplay/PainFade.h"

namespace ls {

// Hit-direction indicator code for the signed angle (degrees) from the player's look to the attacker's
// facing: 4 left, 3 right, 2 back, 1 front. The bands are deliberately lopsided.
int HitDirectionCode(float signedAngle);

// The one health component: on the player, every creature and every civilian. What damage and death do
// depends on the object's tag ("Player", "Enemy", "civilian").
class DamageManagerKit : public Behaviour {
public:
    std::vector<Ref<GameObject>> deadbody;  // ragdoll templates; one is picked at death
    std::vector<std::shared_ptr<AudioClip>> hitsound;
    int hp = 100;
    int maxHp = 100;
    int GiveScore = 10;
    float distancedamage = 0;
    bool IsPlayer = false;
    Ref<GameObject> healthBar;
    Ref<GameObject> healthBarFiller;
    int deadsuffix = 0;
    Vector3 hitvelocity;
    Ref<GameObject> hitobject;
    Ref<GameObject> bloodPrefab;
    Ref<PainFade> fader;

    void Start() override;
    void Update() override;

    // Plain damage from creatures and hazards (the player, civilians). `attacker` may be none.
    void ApplyDamage(int damage, GameObject* attacker = nullptr);
    // The bullet's direct hit; true when dead after the call (or already dead).
    virtual bool ApplyDamage(int damage, Vector3 velosity, GameObject* hit, float distance);
    // A body-zone receiver's hit with its zone code; true when dead after the call (or already dead).
    virtual bool ApplyDamage(int damage, Vector3 velosity, GameObject* hit, float distance, int suffix);
    // A scoring, non-fatal hit: the bonus raises this object's kill score for good.
    void Shot(std::string shotType, int bonus);

    void ApplyHitDirection(Transform* hitTransform);
    Routine Dead(int suffix);
    virtual void AfterDead(int suffix);
    // Puts the ragdoll `dst` into the pose of `src`, bone by bone (matched by name).
    void CopyTransformsRecurse(Transform* src, GameObject* dst);

    template <class B>
    static void Describe(B& b) {
        b.Field("deadbody", &DamageManagerKit::deadbody);
        b.Field("hitsound", &DamageManagerKit::hitsound);
        b.Field("hp", &DamageManagerKit::hp);
        b.Field("maxHp", &DamageManagerKit::maxHp);
        b.Field("GiveScore", &DamageManagerKit::GiveScore);
        b.Field("distancedamage", &DamageManagerKit::distancedamage);
        b.Field("IsPlayer", &DamageManagerKit::IsPlayer);
        b.Field("healthBar", &DamageManagerKit::healthBar);
        b.Field("healthBarFiller", &DamageManagerKit::healthBarFiller);
        b.Field("deadsuffix", &DamageManagerKit::deadsuffix);
        b.Field("hitvelocity", &DamageManagerKit::hitvelocity);
        b.Field("hitobject", &DamageManagerKit::hitobject);
        b.Field("bloodPrefab", &DamageManagerKit::bloodPrefab);
        b.Field("fader", &DamageManagerKit::fader);
    }

private:
    void PlayFirstHitSound();
    bool dying_ = false;  // the death sequence of the current death has been started
};

}  // namespace ls
