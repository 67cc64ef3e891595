#include "game/menus/LevelsSelection.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

LS_COMPONENT(LevelsSelection);

}  // namespace ls
