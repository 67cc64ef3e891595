/*
 * Start finds the target and the child Animator, and both are optional. Until FirstFire is set,
 * Update queues a delayed WalkStep each frame; afterwards it switches the animation and runs
 * directly. Both gaits move through StepTowards.
 */
#include "game/creatures/idletorunKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/PatrolState.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls {

void idletorunKit::Start() {
    if (GameObject* t = GameObject::FindWithTag("target")) target = t->transform();
    animator_ = GetComponentInChildren<Animator>();
}

void idletorunKit::StepTowards(float distance) {
    Transform* t = target.get();
    if (!t) return;
    const Vector3 at = transform()->position();
    transform()->setPosition(Vector3::MoveTowards(at, t->position(), distance));
    // The direction is taken from the position before the move, so it does not shrink to zero on
    // the step that lands on the target.
    FaceAlong(*transform(), t->position() - at);
}

void idletorunKit::Update() {
    GamePlayScene* game = GamePlayScene::instance.get();
    if (!game || !game->FirstFire) {
        Invoke("WalkStep", 15);
        return;
    }
    if (Animator* a = animator_.get()) {
        a->SetBool("Iswalk", false);
        a->SetBool("IsRun", true);
    }
    StepTowards(speed * Time::deltaTime);
}

void idletorunKit::WalkStep() {
    if (Animator* a = animator_.get()) a->SetBool("Iswalk", true);
    StepTowards(walkspeed * Time::deltaTime);
}

LS_COMPONENT(idletorunKit);

}  // namespace ls
