#pragma once

namespace ls {

// What the renderer may spend, set from the quality level (QualitySettings) so small machines can trade
// shadows and range for frame time. Process-wide: it outlives scenes.
struct RenderQuality {
    // Sun shadows at all; lights may still turn their own off.
    static inline bool shadows = true;
    // Texels along each side of the sun's shadow map.
    static inline int shadowMapSize = 2048;
    // Radius around the camera in which shadows fall (units).
    static inline float shadowDistance = 150.0f;
    // Renderers whose bounds lie farther than this from the camera are not drawn; 0: no limit beyond the
    // camera's own clip planes and cull distances.
    static inline float drawDistance = 0.0f;
};

}  // namespace ls
