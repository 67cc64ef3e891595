#include "game/creatures/Rotation.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void Rotation::Update() {
    transform()->Rotate(Speed, true);
}

void Rotation::DecreaseSpeedX(float value) {
    // 0.5 less 1 would spin the tyre backwards.
    Speed.x = Speed.x > value ? Speed.x - value : 0;
}

LS_COMPONENT(Rotation);

}  // namespace ls
