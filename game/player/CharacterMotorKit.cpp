#include "game/player/CharacterMotorKit.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

void CharacterMotorKit::Awake() {
    controller = GetComponent<CharacterController>();
}

LS_COMPONENT(CharacterMotorKit);

}  // namespace ls
