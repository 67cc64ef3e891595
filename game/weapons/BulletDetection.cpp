// The bullet's early warning to the action camera: the receivers its birth and in-flight rays find ahead,
// and the trajectory prediction that finds the first receiver its path will strike.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/bulletcam/ActionPreset.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletHiter.h"
#include "game/weapons/BulletMath.h"

namespace ls {

namespace {
// Each prediction ray reaches this far past its step, so a face lying exactly on a step is found by the
// ray that ends there (the next one starts on it and would not see it).
constexpr float kPredictionOverlap = 0.01f;
// How far a coarse prediction segment may stray from the path of one-unit steps.
constexpr float kPredictionTolerance = 0.01f;
}  // namespace

void Bullet::ScanForReceivers(float length, bool inFlight) {
    Transform* t = transform();
    Physics::RaycastAll(t->position(), t->forward(), hits_, length);
    for (const RaycastHit& h : hits_) {
        Collider* col = h.collider;
        if (!col || !tagCheck(col->tag()) || col->gameObject() == gameObject()) continue;
        BulletHiter* receiver = col->GetComponent<BulletHiter>();
        if (!receiver || !receiver->HasAction) continue;
        ActionPreset* p = actionPreset.get();
        if (!p || firsthited) return;
        if (inFlight && targetdetected) return;
        if (!Films(receiver)) continue;
        p->BaseDistance = receiver->BaseActionDistance;
        if (inFlight) {
            p->TargetDetected(this, receiver, h.point);
            targetdetected = true;
            targetLocked = nullptr;
        } else {
            p->FirstDetected(this, receiver, h.point);
        }
    }
}

void Bullet::FirstDetectTarget() {
    ScanForReceivers(DetectorLength, false);
}

void Bullet::RunningDetectTarget() {
    ScanForReceivers(RunningRaylength, true);
}

void Bullet::PredictionTrajectory() {
    const Vector3 g = Physics::gravity();
    const int n = static_cast<int>(DetectorLength);
    const float speed = initialVelocity.magnitude();
    if (n < 1 || speed <= 0) return;
    const float h = 1.0f / speed;
    // Long straight segments where the path is clear of receivers; the one-unit steps only inside a
    // segment that meets one, so the predicted point is the one those steps give.
    const int chunk = BulletMath::PredictionChunk(g, WindSpeed, h, kPredictionTolerance);
    Vector3 p = initialPosition;
    Vector3 v = initialVelocity;
    for (int i = 0; i < n;) {
        const int k = std::min(chunk, n - i);
        if (k > 1) {
            const BulletMath::PredictionStep far = BulletMath::PredictSteps(p, v, g, WindSpeed, h, k);
            if (!SegmentMeetsReceiver(p, far.position)) {
                p = far.position;
                v = far.velocity;
                i += k;
                continue;
            }
        }
        for (int j = 0; j < k; ++j) {
            const BulletMath::PredictionStep next = BulletMath::Predict(p, v, g, WindSpeed, h);
            if (RayPrediction(p, next.position, initialPosition, h)) return;
            v = next.velocity;
            p = next.position;
        }
        i += k;
    }
}

bool Bullet::SegmentMeetsReceiver(const Vector3& from, const Vector3& to) {
    const float length = Vector3::Distance(from, to);
    if (length <= 0) return false;
    Physics::RaycastAll(from, (to - from) / length, hits_, length + kPredictionOverlap);
    bool stops = false;
    for (const RaycastHit& h : hits_) {
        if (!h.collider) continue;
        if (BulletHiter* r = h.collider->GetComponent<BulletHiter>(); r && r->HasAction) return true;
        stops = stops || StopsBullet(h);
    }
    // The one-unit steps resolve which comes first where a segment holds both.
    if (stops) predictionBlocked_ = true;
    return false;
}

bool Bullet::RayPrediction(Vector3 lastpos, Vector3 currentpos, Vector3, float) {
    // The whole step (a little longer than one unit once gravity bends the path) and a little past it.
    const float length = std::max(1.0f, Vector3::Distance(lastpos, currentpos)) + kPredictionOverlap;
    Physics::RaycastAll(lastpos, (currentpos - lastpos).normalized(), hits_, length);
    // The nearest receiver of the step is the one the bullet meets first; the prediction ends there.
    const RaycastHit* nearest = nullptr;
    BulletHiter* receiver = nullptr;
    for (const RaycastHit& h : hits_) {
        if (!h.collider || (nearest && h.distance >= nearest->distance)) continue;
        BulletHiter* r = h.collider->GetComponent<BulletHiter>();
        if (!r || !r->HasAction) continue;
        nearest = &h;
        receiver = r;
    }
    for (const RaycastHit& h : hits_)
        if ((!nearest || h.distance < nearest->distance) && StopsBullet(h)) predictionBlocked_ = true;
    if (!receiver) return false;
    if (PredictedKillShot(*nearest)) return true;
    const Vector3 point = nearest->point;
    targetLocked = receiver->gameObject();
    targetLockedOffset = point - receiver->transform()->position();
    if (ActionPreset* p = actionPreset.get(); p && !firsthited && Films(receiver)) {
        p->BaseDistance = receiver->BaseActionDistance;
        p->FirstDetected(this, receiver, point);
    }
    return true;
}

}  // namespace ls
