#include "engine/render/MeshFilter.h"

namespace ls {
LS_COMPONENT(MeshFilter);
}  // namespace ls
