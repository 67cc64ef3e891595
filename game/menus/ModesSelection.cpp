#include "game/menus/ModesSelection.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

LS_COMPONENT(ModesSelection);

}  // namespace ls
