/*
 * Enabling starts a one-second wait that sets `StartRotate`; Update turns the object only while
 * that flag is set.
 */
#include "game/creatures/Rotate.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void Rotate::OnEnable() {
    StartCoroutine(Begin());
}

Routine Rotate::Begin() {
    co_await WaitForSeconds(1);
    StartRotate = true;
}

void Rotate::Update() {
    if (StartRotate) transform()->Rotate(Vector3::forward(), speed, true);
}

LS_COMPONENT(Rotate);

}  // namespace ls
