#pragma once
#include "engine/render/Material.h"

namespace ls {

constexpr int kColoredFloats = 9;  // a coloured vertex: position 3, uv 2, colour 4

// Whether a material is drawn in the blended pass, after every opaque one.
inline bool Blended(const Material& m) {
    return m.transparent || m.queue() >= RenderQueue::Transparent - 500;
}

}  // namespace ls
