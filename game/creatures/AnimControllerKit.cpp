#include "game/creatures/AnimControllerKit.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void AnimControllerKit::Update() {
    Transform* eye = seePoint.get();
    if (!eye) return;
    RaycastHit hit;
    if (!Physics::Raycast(eye->position(), transform()->forward(), hit, 5, mask.value)) return;
    if (detected_) return;  // one line and one timer per hurdle, not one per frame while it is ahead
    detected_ = true;
    if (hit.transform) Debug::Log(hit.transform->gameObject()->name());
    if (Animator* a = animator.get()) a->SetBool("hardleDetect", true);
    StartCoroutine(ClearLater());
}

Routine AnimControllerKit::ClearLater() {
    co_await WaitForSeconds(5);
    if (Animator* a = animator.get()) a->SetBool("hardleDetect", false);
    detected_ = false;
}

LS_COMPONENT(AnimControllerKit);

}  // namespace ls
