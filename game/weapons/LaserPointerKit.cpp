#include "game/weapons/LaserPointerKit.h"

#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void LaserPointerKit::Update() {
    Transform* t = transform();
    const Vector3 forward = t->forward();
    RaycastHit hit;
    if (!Physics::Raycast(t->position(), forward, hit, Length)) return;
    if (GameObject* dot = PointerObject.get()) {
        // Just in front of the surface, facing back along the ray.
        dot->transform()->SetPositionAndRotation(hit.point - forward * 0.2f,
                                                 Quaternion::LookRotation(-forward));
    }
}

LS_COMPONENT(LaserPointerKit);

}  // namespace ls
