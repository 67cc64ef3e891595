#include "game/creatures/MineControllerKit.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/CreatureOf.h"
#include "game/state/GlobalKit.h"

namespace ls {

void MineControllerKit::OnTriggerEnter(Collider* other) {
    if (!other || blown_) return;  // one blast, whatever else of the creature enters after
    Debug::Log(other->gameObject()->tag());
    if (!other->gameObject()->CompareTag("Enemy")) return;
    blown_ = true;
    GlobalKit::isGameOver = true;
    if (GameObject* e = explosion.get()) Instantiate(e, transform()->position(), Quaternion::identity());
    Destroy(CreatureOf(other));  // the creature, not the one zone collider that touched the mine
    Destroy(gameObject());
}

LS_COMPONENT(MineControllerKit);

}  // namespace ls
