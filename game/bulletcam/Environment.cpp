/*
 * Holds only the component line for Environment, whose wind vector is declared in the header.
 */
#include "game/bulletcam/Environment.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

LS_COMPONENT(Environment);

}  // namespace ls
