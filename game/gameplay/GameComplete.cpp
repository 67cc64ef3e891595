#include "game/gameplay/GameComplete.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

void GameComplete::Awake() {
    Instance = this;
}

void GameComplete::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

LS_COMPONENT(GameComplete);

}  // namespace ls
