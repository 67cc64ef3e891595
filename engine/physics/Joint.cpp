/*
 * Adds a joint to the current physics world on enable and removes it on disable.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/internal/WorldImpl.h"

namespace ls {

using physics_detail::WorldImpl;

void Joint::OnEnable() {
    if (auto* w = WorldImpl::current) w->AddJoint(this);
}

void Joint::OnDisable() {
    if (auto* w = WorldImpl::current) w->RemoveJoint(this);
}

}  // namespace ls
