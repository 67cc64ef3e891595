#include "engine/physics/Rigidbody.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}

LS_COMPONENT(Rigidbody);

}  // namespace ls
