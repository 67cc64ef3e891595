#include "game/weapons/Bullet.h"

#include <algorithm>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/bulletcam/ActionPreset.h"
#include "game/bulletcam/Environment.h"
#include "game/bulletcam/KillCamPrefs.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/weapons/BulletHiter.h"
#include "game/weapons/BulletMath.h"
#include "game/weapons/DestroyAfter.h"
#include "game/weapons/Hit_BodyKit.h"
#include "game/weapons/Hit_BoxKit.h"
#include "game/weapons/Hit_HeadKit.h"

namespace ls {

namespace {

constexpr float kKillShotRange = 30;
constexpr float kMinCastLength = 2;
// The cast at the locked point reaches a little past it, so the face the point lies on is met.
constexpr float kReachMargin = 0.25f;

void PlayCamState(GameObject* cam, const char* state) {
    if (Animator* a = cam ? cam->GetComponent<Animator>() : nullptr) a->Play(state);
}

}  // namespace

ActionPreset* Bullet::preset() const {
    return actionPreset.get();
}

void Bullet::Awake() {
    if (!GetComponent<Rigidbody>()) gameObject()->AddComponent<Rigidbody>();
    if (Environment* env = AS_SniperKit::Environment.get()) WindSpeed = env->WindSpeed;
    if (ActionCamera* ac = AS_SniperKit::ActionCam.get()) {
        actionPreset = ac->GetPresets();
        if (ActionPreset* p = actionPreset.get()) p->Shoot(gameObject());
    }
    FirstRaylength = kBirthRayLength;
}

void Bullet::Start() {
    if (GameObject* c = cam.get()) c->SetActive(false);
    hited = firsthited = destroyed = false;
    targetLocked = nullptr;

    Transform* t = transform();
    initialPosition = pointShoot = latestPosition = t->position();
    initialDirection = t->forward();
    initialVelocity = initialDirection * MuzzleVelocity;
    rigidBodyComp = GetComponent<Rigidbody>();

    DetectTarget();

    if (Rigidbody* rb = rigidBodyComp.get()) {
        rb->mass = 1;
        rb->drag = 0;
        rb->angularDrag = 0;
        rb->velocity = BulletMath::LaunchVelocity(initialVelocity, Time::deltaTime, bulletSpeed);
    }
    if (bulletCam) return;

    if (!RayShoot(true)) {
        if (rigidBodyComp && rigidBodyComp->useGravity)
            PredictionTrajectory();
        else
            FirstDetectTarget();
    }
    if (bulletCam) {
        // The prediction found a kill past the birth ray's reach: it is ridden like a nearer one.
        if (Rigidbody* rb = rigidBodyComp.get())
            rb->velocity = BulletMath::LaunchVelocity(initialVelocity, Time::deltaTime, bulletSpeed);
        return;
    }
    if (initialVelocity.sqrMagnitude() > 0) t->setForward(initialVelocity.normalized());
    DestroyAfter::Schedule(gameObject(), LifeTime);
}

void Bullet::FixedUpdate() {
    Rigidbody* rb = rigidBodyComp.get();
    Transform* t = transform();
    const Vector3 pos = t->position();
    if (bulletCam) {
        // The kill was decided at birth: fly to the point the birth ray found, whatever wind and gravity
        // do, and strike it even when a step would carry the bullet past it.
        Collider* zone = killZone_.get();
        if (!zone) {
            Destroy(gameObject());
            return;
        }
        const Vector3 aim = zone->transform()->TransformPoint(killPointOffset_);
        const float speed = MuzzleVelocity * bulletSpeed;
        if (Vector3::Distance(pos, aim) <= speed * Time::deltaTime) {
            if (auto* body = zone->GetComponent<Hit_BodyKit>()) {
                t->setPosition(aim);
                KillShotImpact(zone, body);
            }
            Destroy(gameObject());
            return;
        }
        if (rb) rb->velocity = BulletMath::HomingVelocity(pos, aim, MuzzleVelocity, bulletSpeed);
    }
    bool reach = false;
    Vector3 aim;
    if (GameObject* locked = targetLocked.get(); !bulletCam && locked && Homing && rb) {
        aim = locked->transform()->position() + targetLockedOffset;
        const float speed = MuzzleVelocity * bulletSpeed;
        const Vector3 travelled = pos - latestPosition;
        if (travelled.sqrMagnitude() > 0 && Vector3::Dot(aim - pos, travelled) < 0) {
            // Passed (the target moved): the cast below covers the segment that passed it.
            targetLocked = nullptr;
        } else if (Vector3::Distance(pos, aim) <= speed * Time::deltaTime) {
            reach = true;  // this step arrives: strike the point instead of circling it
        } else {
            rb->velocity = BulletMath::HomingVelocity(pos, aim, MuzzleVelocity, bulletSpeed);
        }
    }
    if (rb) {
        rb->velocity += WindSpeed * (Time::deltaTime * bulletSpeed);
        if (rb->velocity.sqrMagnitude() > 0) t->setForward(rb->velocity.normalized());
    }
    if (bulletCam) {
        if (GameObject* victim = targetToKill.get()) victim->transform()->setPosition(targetPosition);
        return;
    }
    if (!destroyed) {
        // Measured here as well as every frame, so that two physics steps in one frame cast over both.
        const float moved = Vector3::Distance(pos, latestPosition);
        runningmMagnitude = moved > 0 ? moved : 0.2f;
        RayShoot(false);
        if (!hited) RunningDetectTarget();
    }
    if (reach && targetLocked) {
        ReachLockedPoint(aim);
        return;
    }
    latestPosition = transform()->position();
}

void Bullet::ReachLockedPoint(const Vector3& aim) {
    Transform* t = transform();
    const Vector3 pos = t->position();
    const float dist = Vector3::Distance(pos, aim);
    if (!destroyed && dist > 0) CastHits(pos, (aim - pos) / dist, dist + kReachMargin, false);
    targetLocked = nullptr;
    t->setPosition(aim);
    impacted_ = true;
    Destroy(gameObject());
}

void Bullet::Update() {
    const float moved = Vector3::Distance(transform()->position(), latestPosition);
    runningmMagnitude = moved > 0 ? moved : 0.2f;
}

void Bullet::SetBulletSpeed(float dist) {
    bulletSpeed = BulletMath::KillShotSpeedFactor(dist);
}

bool Bullet::tagCheck(const std::string& tag) const {
    return std::find(IgnoreTag.begin(), IgnoreTag.end(), tag) == IgnoreTag.end();
}

bool Bullet::tagDestroyerCheck(const std::string& tag) const {
    return std::find(DestroyerTag.begin(), DestroyerTag.end(), tag) != DestroyerTag.end();
}

bool Bullet::hitedCheck(Collider* ob) {
    for (const auto& c : hittedList)
        if (c.get() == ob) return false;
    hittedList.emplace_back(ob);
    return true;
}

bool Bullet::RayShoot(bool first) {
    // The birth cast ends in the zone the birth check struck: the bullet stops there, not in what lies
    // behind.
    const float birthLength = birthStruck_ ? std::min(FirstRaylength, birthReach_) : FirstRaylength;
    float length = std::max(first ? birthLength : runningmMagnitude, kMinCastLength);
    Vector3 dir = initialDirection;
    Vector3 origin = initialPosition;
    if (!first) {
        // Along the segment actually flown since the last step: the velocity may have been re-aimed since.
        const Vector3 pos = transform()->position();
        dir = (pos - latestPosition).normalized();
        if (dir.sqrMagnitude() == 0) {
            Rigidbody* rb = rigidBodyComp.get();
            dir = rb ? rb->velocity.normalized() : Vector3();
        }
        if (dir.sqrMagnitude() == 0) dir = transform()->forward();
        origin = pos - dir * length;
    }
    return CastHits(origin, dir, length, first);
}

bool Bullet::CastHits(const Vector3& origin, const Vector3& dir, float length, bool first) {
    if (GameObject* lineTemplate = lineRenderer.get()) {
        GameObject* line = Instantiate(lineTemplate, origin, Quaternion::identity());
        std::ostringstream name;
        name << "laser " << length << " direction (" << dir.x << ", " << dir.y << ", " << dir.z << ")";
        line->setName(name.str());
        if (auto* lr = line->GetComponent<LineRenderer>()) lr->positions = {origin, origin + dir * length};
        Destroy(line, 10);
    }

    Physics::RaycastAll(origin, dir, hits_, length, ignoreWalkThru);
    sorted_.clear();
    for (size_t i = 0; i < hits_.size(); ++i) {
        const RaycastHit& h = hits_[i];
        Collider* col = h.collider;
        if (!col) continue;
        if (Vector3::Dot((h.point - initialPosition).normalized(), initialDirection) <= 0.5f) continue;
        if (!tagCheck(col->tag()) && !BeyondBirthReach(h, first)) continue;
        if (col->gameObject() == gameObject()) continue;
        if (!hitedCheck(col)) continue;
        sorted_.push_back(
            {static_cast<int>(i), Vector3::Distance(initialPosition, h.point), col->gameObject()->name()});
    }
    std::sort(sorted_.begin(), sorted_.end(),
              [](const casthit& a, const casthit& b) { return a.distance < b.distance; });

    bool processed = false;
    for (const casthit& entry : sorted_) {
        if (hitcount >= HitCountMax) break;
        const RaycastHit hit = hits_[entry.index];
        Collider* col = hit.collider;
        // A creature's zone takes one bullet once, and never through what spent the bullet before it.
        if (!tagCheck(col->tag()) && (destroyed || zoneStruck_)) continue;
        if (!tagCheck(col->tag())) {
            zoneStruck_ = true;
            // The score pop-up the birth check shows for every zone it strikes.
            if (auto* body = col->GetComponent<Hit_BodyKit>())
                if (DamageManagerKit* manager = body->damageManage.get())
                    manager->Shot(body->hitPoint, body->bonusPoint);
        }
        processed = true;
        (first ? firsthited : hited) = true;
        targetLocked = nullptr;

        if (Rigidbody* body = col->attachedRigidbody())
            body->AddForce(dir * (static_cast<float>(HitForce) * Time::deltaTime), ForceMode::Force);
        if (BulletHiter* receiver = col->GetComponent<BulletHiter>()) {
            ActionPreset* p = actionPreset.get();
            if (p && !firsthited && receiver->HasAction && Films(receiver)) {
                p->BaseDistance = receiver->BaseActionDistance;
                p->TargetHited(this, receiver, hit.point);
            }
            receiver->OnHit(hit, this);
        }
        objectToDestroy = col->gameObject();
        if (!bulletCam) {
            col->SendMessageUpwards(DamageMethodName, static_cast<float>(Damage),
                                    SendMessageOptions::DontRequireReceiver);
            gameObject()->SendMessageUpwards(DoHitMethodName, {}, SendMessageOptions::DontRequireReceiver);
        }
        ++hitcount;
        if (DestroyWhenHit || hitcount >= HitCountMax || tagDestroyerCheck(col->tag())) destroyed = true;
    }
    if (destroyed) {
        if (ActionPreset* p = actionPreset.get()) p->OnBulletDestroy();
        DestroyAfter::Schedule(gameObject(), DestroyDuration);
    }
    return processed;
}

// The birth check decides every shot at a creature's zone within its ray's reach; a zone farther out
// would take no bullet at all, so the flight delivers it: there gravity and wind have bent the path.
bool Bullet::BeyondBirthReach(const RaycastHit& hit, bool first) const {
    if (first || !hit.collider || !hit.collider->CompareTag("Enemy")) return false;
    if (!hit.collider->GetComponent<Hit_BodyKit>()) return false;
    return Vector3::Distance(initialPosition, hit.point) > FirstRaylength;
}

void Bullet::DetectTarget() {
    if (!cam) return;
    Transform* t = transform();
    RaycastHit hit;
    if (!Physics::Raycast(t->position(), t->forward(), hit, FirstRaylength)) return;
    Collider* col = hit.collider;
    if (!col || !col->CompareTag("Enemy")) return;
    auto* zone = col->GetComponent<Hit_BodyKit>();
    DamageManagerKit* manager = zone ? zone->damageManage.get() : nullptr;
    if (!manager) return;
    const int damage = DirectHitDamage(Damage, zone->DamageMult);
    const Vector3 struck = hit.transform ? hit.transform->position() : col->transform()->position();
    const float dist = Vector3::Distance(t->position(), struck);
    if (damage - manager->hp >= 0 && RidesKillShot(dist)) {
        StartKillShot(hit, zone, dist);
        return;
    }
    if (damage - manager->hp < 0) manager->Shot(zone->hitPoint, zone->bonusPoint);
    // Struck here and now: the bullet goes no farther than this zone, and wounds no other.
    birthStruck_ = zoneStruck_ = true;
    birthReach_ = hit.distance;
    ApplyDirectHit(zone, col->gameObject());
}

bool Bullet::RidesKillShot(float dist) {
    const KillCamMode mode = KillCamPrefs::Mode();
    return mode == KillCamMode::Always || (mode == KillCamMode::LongShots && dist > kKillShotRange);
}

// The prediction meets a creature's zone the birth ray could not (the bullet drops below the straight ray
// past its reach): a kill there, on a path nothing stops the bullet on first, is ridden by the kill-shot
// camera as the birth check would.
bool Bullet::PredictedKillShot(const RaycastHit& hit) {
    Collider* col = hit.collider;
    if (!cam || birthStruck_ || predictionBlocked_ || !col || !col->CompareTag("Enemy")) return false;
    auto* zone = col->GetComponent<Hit_BodyKit>();
    DamageManagerKit* manager = zone ? zone->damageManage.get() : nullptr;
    if (!manager || manager->hp <= 0 || DirectHitDamage(Damage, zone->DamageMult) - manager->hp < 0)
        return false;
    const Vector3 struck = hit.transform ? hit.transform->position() : col->transform()->position();
    const float dist = Vector3::Distance(initialPosition, struck);
    if (!RidesKillShot(dist)) return false;
    RaycastHit along = hit;
    along.distance = Vector3::Distance(initialPosition, hit.point);
    StartKillShot(along, zone, dist);
    return true;
}

// What a flight cast would take as a hit and, with it, end the bullet's flight.
bool Bullet::StopsBullet(const RaycastHit& h) const {
    Collider* col = h.collider;
    if (!col || col->gameObject() == gameObject()) return false;
    if (((ignoreWalkThru >> col->gameObject()->layer()) & 1) == 0) return false;
    return tagCheck(col->tag());
}

void Bullet::ApplyDirectHit(Hit_BodyKit* zone, GameObject* struck) {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (DamageManagerKit* manager = zone->damageManage.get())
        manager->ApplyDamage(DirectHitDamage(Damage, zone->DamageMult), rb ? rb->velocity : Vector3(), struck,
                             HitDistance);
    zone->OnHit(transform(), this);
}

void Bullet::StartKillShot(const RaycastHit& hit, Hit_BodyKit* zone, float dist) {
    Collider* col = hit.collider;
    GameObject* victim = zone->damageManage->gameObject();
    targetToKill = victim;
    targetPosition = victim->transform()->position();
    target = col->transform();
    GamePlayScene* scene = GamePlayScene::instance.get();
    if (scene)
        if (GameObject* fps = scene->fpsCamera.get()) fps->SetActive(false);
    cam->SetActive(true);
    bulletCam = true;
    objectToDestroy = col->gameObject();
    SetBulletSpeed(dist);
    if (scene) scene->DisableUI();
    PlayCamState(cam.get(), "Start");
    if (scene) scene->FreezeAll();

    killZone_ = col;
    killPointOffset_ = col->transform()->InverseTransformPoint(hit.point);
    // The flight takes dist / speed seconds; a shorter life set by the rifle would end it in the air.
    const float flight = hit.distance / std::max(MuzzleVelocity * bulletSpeed, 1e-3f);
    if (auto* timer = GetComponent<DestroyAfter>()) timer->Restart(flight * 1.5f + 2.0f);
}

void Bullet::KillShotImpact(Collider* other, Hit_BodyKit* zone) {
    Rigidbody* rb = rigidBodyComp.get();
    const Vector3 velocity = rb ? rb->velocity : Vector3();
    if (auto* mesh = GetComponentInChildren<MeshRenderer>()) mesh->setEnabled(false);
    if (rb) rb->isKinematic = true;
    if (DamageManagerKit* manager = zone->damageManage.get()) {
        manager->Shot(zone->hitPoint, zone->bonusPoint);
        manager->ApplyDamage(DirectHitDamage(Damage, zone->DamageMult), velocity, other->gameObject(),
                             HitDistance);
    }
    zone->OnHit(transform(), this);

    if (GameObject* c = cam.get()) {
        GameObject* holder = GameObject::Create("BulletCamHolder");
        camHolder_ = holder;
        holder->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
        c->transform()->SetParent(holder->transform());
        DestroyAfter::Schedule(holder, 2);
        c->transform()->LookAt(other->transform()->position());
        PlayCamState(c, "End");
        if (hitSound)
            if (auto* source = c->GetComponent<AudioSource>()) source->PlayOneShot(hitSound, 1);
    }
    if (GamePlayScene* scene = GamePlayScene::instance.get()) scene->UnFreezeAll();
    bulletCam = false;
    killZone_ = nullptr;
}

void Bullet::OnTriggerEnter(Collider* other) {
    if (!other || impacted_) return;
    if (other->CompareTag("Enemy")) {
        if (bulletCam) {
            auto* zone = other->GetComponent<Hit_BodyKit>();
            if (!zone) return;  // not a body zone: fly on to the zone the kill was decided on
            KillShotImpact(other, zone);
        } else {
            DeliverLastSegment(other);
        }
    } else {
        if (bulletCam) return;
        DeliverLastSegment(other);
    }
    impacted_ = true;
    Destroy(gameObject());
}

void Bullet::DeliverLastSegment(Collider* struck) {
    if (destroyed) return;
    Rigidbody* rb = rigidBodyComp.get();
    Vector3 dir = rb ? rb->velocity.normalized() : Vector3();
    if (dir.sqrMagnitude() == 0) dir = transform()->forward();
    const Vector3 pos = transform()->position();
    const float moved = std::max(Vector3::Distance(pos, latestPosition), kMinCastLength);
    // The trigger touches what lies within its radius in any direction, which a grazing path meets a
    // little farther along; but the bullet dies in the struck collider, so nothing past its far side.
    float reach = 0;
    if (auto* own = GetComponent<Collider>()) {
        const Vector3 e = own->bounds().extents;
        reach = std::max({e.x, e.y, e.z});
    }
    if (struck) {
        const Bounds b = struck->bounds();
        const float exit = BulletMath::BoxExitDistance(pos, dir, b.center, b.extents);
        if (exit > 0) reach = std::max(reach, exit);
    }
    CastHits(pos - dir * moved, dir, moved + reach, false);
}

void Bullet::SkipKillShot() {
    if (!bulletCam) return;
    if (Collider* zone = killZone_.get()) {
        transform()->setPosition(zone->transform()->TransformPoint(killPointOffset_));
        if (auto* body = zone->GetComponent<Hit_BodyKit>()) KillShotImpact(zone, body);
    }
    // The camera's ride after the impact is skipped too: its holder goes now and the view comes back.
    if (GameObject* holder = camHolder_.get()) Destroy(holder);
    if (bulletCam)
        if (GamePlayScene* scene = GamePlayScene::instance.get()) scene->UnFreezeAll();
    bulletCam = false;
    impacted_ = true;
    Destroy(gameObject());
}

bool Bullet::Films(BulletHiter* receiver) const {
    DamageManagerKit* manager = nullptr;
    float mult = 1;
    if (auto* body = dynamic_cast<Hit_BodyKit*>(receiver)) {
        manager = body->damageManage.get();
        mult = body->DamageMult;
    } else if (auto* head = dynamic_cast<Hit_HeadKit*>(receiver)) {
        manager = head->damageManage.get();
        mult = head->DamageMult;
    } else if (auto* box = dynamic_cast<Hit_BoxKit*>(receiver)) {
        manager = box->damageManage.get();
        mult = box->DamageMult;
    }
    // A creature already dead leaves nothing to film; one the birth check struck, only the flight to it.
    if (manager && manager->hp <= 0) return false;
    if (KillCamPrefs::FilmNonKillingShots()) return true;
    if (birthStruck_) return false;
    // Only a hit that will kill: a zone whose creature has no more health than this bullet deals.
    return manager && ZoneHitDamage(mult, Damage) >= manager->hp;
}

void Bullet::OnDestroy() {
    // A kill-shot flight that ends without its impact must not leave the world frozen.
    if (bulletCam)
        if (GamePlayScene* scene = GamePlayScene::instance.get()) scene->UnFreezeAll();
}

LS_COMPONENT(Bullet);

}  // namespace ls
