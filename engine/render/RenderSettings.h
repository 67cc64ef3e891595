#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/reflect/Field.h"
#include "engine/render/Material.h"

namespace ls {

enum class FogMode { Linear, Exponential, ExponentialSquared };
template <>
struct EnumNames<FogMode> {
    static constexpr std::array<const char*, 3> names{"Linear", "Exponential", "ExponentialSquared"};
};

// The look of the scene as a whole: sky, ambient light and fog. Each scene starts from the defaults
// and the "render" object of its settings ({"fog": true, "fogColor": [0.6, 0.7, 0.8], ...}, the names
// below); game code may change them at any time.
struct RenderSettings {
    // Drawn behind everything by cameras that clear to the sky: its texture, or without one its gradient.
    // Without a sky material the sky colours below make the gradient.
    static inline std::shared_ptr<Material> skybox;
    static inline Color skyTopColor = Color(0.32f, 0.5f, 0.78f, 1);
    static inline Color skyHorizonColor = Color(0.75f, 0.82f, 0.9f, 1);
    static inline Color skyBottomColor = Color(0.35f, 0.33f, 0.3f, 1);
    // The sun's disc in the sky, where the first directional light comes from: its angular diameter in
    // degrees (0: none). Stars over the sky at this brightness (0 by day, 1 on a clear night).
    static inline float sunSize = 2.5f;
    static inline float starBrightness = 0.0f;
    static inline Color ambientLight = Color(0.21f, 0.23f, 0.26f, 1);
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = false;
    static inline Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.0f;  // linear fog
    static inline float fogEndDistance = 300.0f;

    static void Reset();
    // Reads a scene's "render" settings over the defaults; false with `error` naming the setting.
    static bool Apply(const Json& render, std::string& error);
    // The current values, named as in scene settings.
    static Json Write();
};

}  // namespace ls
