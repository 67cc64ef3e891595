/*
 * Applies LS_COMPONENT to HunterCutscene, whose behaviour all comes from IntroCutscene.
 */
#include "game/gameplay/HunterCutscene.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

LS_COMPONENT(HunterCutscene);

}  // namespace ls
