#include "game/weapons/BulletHiter.h"

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/SoundOnHit.h"

namespace ls {

namespace {
// A float truncated toward zero; values beyond the integer range saturate instead of wrapping into
// nonsense damage, and NaN deals nothing.
int TruncateSaturating(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

void Face(Transform* t, const Vector3& forward) {
    if (forward.sqrMagnitude() > 0) t->setForward(forward);
}
}  // namespace

int ZoneHitDamage(float damageMult, int bulletDamage) {
    // The product is taken in single precision, as the receivers' multipliers are floats.
    return TruncateSaturating(static_cast<double>(damageMult * static_cast<float>(bulletDamage)));
}

int DirectHitDamage(int bulletDamage, float damageMult) {
    return TruncateSaturating(static_cast<double>(bulletDamage) * TruncateSaturating(damageMult));
}

void BulletHiter::Awake() {
    // A receiver with no parent is the whole target by itself: `Root` answers for it, and the field stays
    // empty so that a copy does not point back at the original.
    if (!RootObject && transform()->parent()) RootObject = transform()->root()->gameObject();
}

GameObject* BulletHiter::Root() const {
    if (GameObject* r = RootObject.get()) return r;
    return transform()->root()->gameObject();
}

void BulletHiter::OnHit(Transform* hit, Bullet*) {
    const GameObject* hitTemplate = ParticleHit.get();
    if (!hitTemplate || !hit) return;
    GameObject* fx = Instantiate(hitTemplate, hit->position(), hit->rotation());
    if (ParticleSticky) {
        fx->transform()->SetParent(transform(), true);
        fx->setName("FX");
    }
    Destroy(fx, ParticleLifeTime);
}

void BulletHiter::OnHit(const RaycastHit& hit, Bullet* bullet) {
    const Quaternion hitRotation = hit.transform ? hit.transform->rotation() : Quaternion::identity();
    if (const GameObject* decay = DecayFX.get()) {
        GameObject* d = Instantiate(decay, hit.point, Quaternion::identity());
        if (bullet) Face(d->transform(), bullet->transform()->forward() - Vector3::up() * 0.2f);
        Destroy(d, DecayDuration);
    }
    if (const GameObject* particle = ParticleHit.get()) {
        GameObject* p = Instantiate(particle, hit.point, hitRotation);
        Face(p->transform(), hit.normal);
        if (ParticleSticky) {
            p->transform()->SetParent(transform(), true);
            p->setName("FX");
        }
        Destroy(p, ParticleLifeTime);
    }
    if (const GameObject* flow = ParticleFlow.get()) {
        GameObject* f = Instantiate(flow, transform()->position(), hitRotation);
        if (bullet) f->transform()->SetParent(bullet->transform(), true);
        Destroy(f, ParticleParticleFlowLifeTime);
    }
}

void BulletHiter::AddAudio(const Vector3& point) {
    GameObject* go = GameObject::Create("SoundHit");
    go->transform()->setPosition(point);
    go->AddComponent<SoundOnHit>()->Sounds = Sounds;
    Destroy(go, 3);
}

}  // namespace ls
