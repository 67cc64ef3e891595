#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace ls {

class ActionPreset;
class BulletHiter;
class Collider;
class Hit_BodyKit;
class Rigidbody;

// One hit of a cast while the hits are sorted by distance.
struct casthit {
    int index = 0;       // position in the cast's result
    float distance = 0;  // from the shot's first position to the hit point
    std::string name;    // the collider's name
};

// A fired bullet: a small physical body with a trigger collider. At birth one ray decides whether the
// shot strikes a creature's body zone (a far kill is filmed by the kill-shot camera riding a slowed
// bullet); in flight rays over the path just travelled deliver hits to receivers, nearest first.
class Bullet : public Behaviour {
public:
    // How far the birth rays reach: a creature's zone within it is struck or missed the instant the bullet
    // starts, along its first direction; farther out the flight decides.
    static constexpr float kBirthRayLength = 400;
    // Every layer but 2, 4, 26, 27 and 29.
    static constexpr int ignoreWalkThru = static_cast<int>(0xD3FFFFEBu);

    bool Homing = true;
    int Damage = 10;
    std::string DamageMethodName = "ApplyDamage";
    std::string DoHitMethodName = "DoHit";
    float MuzzleVelocity = 790;
    float LifeTime = 3;
    float DestroyDuration = 2;
    int HitForce = 3000;
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    float RunningRaylength = 40;
    float FirstRaylength = 20;
    float DetectorLength = 2000;
    std::vector<std::string> IgnoreTag{"Player", "Enemy"};
    std::vector<std::string> DestroyerTag{"scene"};
    Vector3 WindSpeed;
    Ref<GameObject> lineRenderer;
    float HitDistance = 0;
    Vector3 pointShoot;
    Ref<GameObject> cam;
    std::shared_ptr<AudioClip> hitSound;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnDestroy() override;

    void SetBulletSpeed(float dist);
    bool tagCheck(const std::string& tag) const;
    bool tagDestroyerCheck(const std::string& tag) const;
    bool hitedCheck(Collider* ob);
    bool RayShoot(bool first);
    void DetectTarget();
    void FirstDetectTarget();
    void RunningDetectTarget();
    void PredictionTrajectory();
    bool RayPrediction(Vector3 lastpos, Vector3 currentpos, Vector3 initialPosition, float delta);

    // Ends a kill-shot flight now: the hit is applied, the world wakes and the player's view returns.
    void SkipKillShot();

    // Read by tests and by the bullet camera.
    bool isBulletCam() const { return bulletCam; }
    bool isDestroyed() const { return destroyed; }
    float speedFactor() const { return bulletSpeed; }
    int hitCount() const { return hitcount; }
    ActionPreset* preset() const;
    GameObject* lockedTarget() const { return targetLocked.get(); }
    Vector3 lockedOffset() const { return targetLockedOffset; }

    template <class B>
    static void Describe(B& b) {
        b.Field("Homing", &Bullet::Homing);
        b.Field("Damage", &Bullet::Damage);
        b.Field("DamageMethodName", &Bullet::DamageMethodName);
        b.Field("DoHitMethodName", &Bullet::DoHitMethodName);
        b.Field("MuzzleVelocity", &Bullet::MuzzleVelocity);
        b.Field("LifeTime", &Bullet::LifeTime);
        b.Field("DestroyDuration", &Bullet::DestroyDuration);
        b.Field("HitForce", &Bullet::HitForce);
        b.Field("HitCountMax", &Bullet::HitCountMax);
        b.Field("bulletSpeed", &Bullet::bulletSpeed);
        b.Field("DestroyWhenHit", &Bullet::DestroyWhenHit);
        b.Field("RunningRaylength", &Bullet::RunningRaylength);
        b.Field("FirstRaylength", &Bullet::FirstRaylength);
        b.Field("DetectorLength", &Bullet::DetectorLength);
        b.Field("IgnoreTag", &Bullet::IgnoreTag);
        b.Field("DestroyerTag", &Bullet::DestroyerTag);
        b.Field("WindSpeed", &Bullet::WindSpeed);
        b.Field("lineRenderer", &Bullet::lineRenderer);
        b.Field("HitDistance", &Bullet::HitDistance);
        b.Field("hited", &Bullet::hited);
        b.Field("firsthited", &Bullet::firsthited);
        b.Field("destroyed", &Bullet::destroyed);
        b.Field("actionPreset", &Bullet::actionPreset);
        b.Field("pointShoot", &Bullet::pointShoot);
        b.Field("initialPosition", &Bullet::initialPosition);
        b.Field("initialVelocity", &Bullet::initialVelocity);
        b.Field("initialDirection", &Bullet::initialDirection);
        b.Field("hittedList", &Bullet::hittedList);
        b.Field("targetLocked", &Bullet::targetLocked);
        b.Field("targetLockedOffset", &Bullet::targetLockedOffset);
        b.Field("cam", &Bullet::cam);
        b.Field("objectToDestroy", &Bullet::objectToDestroy);
        b.Field("bulletCam", &Bullet::bulletCam);
        b.Field("hitSound", &Bullet::hitSound);
        b.Field("target", &Bullet::target);
        b.Field("targetPosition", &Bullet::targetPosition);
        b.Field("targetToKill", &Bullet::targetToKill);
        b.Field("runningmMagnitude", &Bullet::runningmMagnitude);
        b.Field("latestPosition", &Bullet::latestPosition);
        b.Field("hitcount", &Bullet::hitcount);
        b.Field("targetdetected", &Bullet::targetdetected);
    }

private:
    // One hit-detection cast from `origin` along `dir` over `length` units.
    bool CastHits(const Vector3& origin, const Vector3& dir, float length, bool first);
    // An in-flight hit on a creature's body zone that the birth check's ray could not reach.
    bool BeyondBirthReach(const RaycastHit& hit, bool first) const;
    void StartKillShot(const RaycastHit& hit, Hit_BodyKit* zone, float dist);
    void ApplyDirectHit(Hit_BodyKit* zone, GameObject* struck);
    void KillShotImpact(Collider* other, Hit_BodyKit* zone);
    void ScanForReceivers(float length, bool inFlight);
    // The hits of the segment travelled since the last physics step, up to the far side of the collider
    // `struck` that ends the flight.
    void DeliverLastSegment(Collider* struck);
    // The homing bullet at its locked point: the hits up to it, and the impact there.
    void ReachLockedPoint(const Vector3& aim);
    // Whether a report about `receiver` goes to the preset, by the player's choice of filmed shots.
    bool Films(BulletHiter* receiver) const;
    // Whether a straight prediction segment crosses a receiver the camera may film.
    bool SegmentMeetsReceiver(const Vector3& from, const Vector3& to);
    // Whether the player's choice lets the kill-shot camera ride a kill `dist` units away.
    static bool RidesKillShot(float dist);
    bool PredictedKillShot(const RaycastHit& hit);
    bool StopsBullet(const RaycastHit& h) const;

    float bulletSpeed = 1;
    bool hited = false;
    bool firsthited = false;
    bool destroyed = false;
    Ref<ActionPreset> actionPreset;
    Vector3 initialPosition;
    Vector3 initialVelocity;
    Vector3 initialDirection;
    std::vector<Ref<Collider>> hittedList;
    Ref<GameObject> targetLocked;
    Vector3 targetLockedOffset;
    Ref<Rigidbody> rigidBodyComp;
    Ref<GameObject> objectToDestroy;
    bool bulletCam = false;
    Ref<Transform> target;
    Vector3 targetPosition;
    Ref<GameObject> targetToKill;
    float runningmMagnitude = 0;
    Vector3 latestPosition;
    int hitcount = 0;
    bool targetdetected = false;
    bool impacted_ = false;
    bool zoneStruck_ = false;
    // The birth check struck a zone (and applied the hit) this far along the first direction.
    bool birthStruck_ = false;
    float birthReach_ = 0;
    // The predicted path meets something that ends the flight (before the receiver it reports, if any).
    bool predictionBlocked_ = false;

    // The zone the birth ray decided a kill shot on, and the point on it the slowed bullet flies to.
    Ref<Collider> killZone_;
    Vector3 killPointOffset_;
    Ref<GameObject> camHolder_;
    std::vector<RaycastHit> hits_;
    std::vector<casthit> sorted_;
};

}  // namespace ls
