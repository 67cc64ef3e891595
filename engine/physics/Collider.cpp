/*
 * Puts a collider into the current physics world on enable and takes it out on disable, doing
 * nothing without a world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace ls {

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at this object; a disabled body is passed over, so an enabled one higher up still
    // counts.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    if (auto* w = physics_detail::WorldImpl::current) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (auto* w = physics_detail::WorldImpl::current) w->RemoveCollider(this);
}

std::string Collider::Label() const {
    return type().name + " on '" + gameObject()->name() + "'";
}

}  // namespace ls
