#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

enum class LightType { Spot, Directional, Point };
template <>
struct EnumNames<LightType> {
    static constexpr std::array<const char*, 3> names{"Spot", "Directional", "Point"};
};

// Shadows a light casts: none, hard-edged, or with filtered (soft) edges. Only the first directional
// light with shadows casts them (the sun).
enum class LightShadows { None, Hard, Soft };
template <>
struct EnumNames<LightShadows> {
    static constexpr std::array<const char*, 3> names{"None", "Hard", "Soft"};
};

// A light source. Directional lights shine along the object's forward axis; point and spot lights reach
// `range` units; a spot light's cone is `spotAngle` degrees across, about the forward axis.
class Light final : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::Soft;

    // Every enabled light on an active object, in creation order.
    static const std::vector<Light*>& allLights();

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("lightType", &Light::type);  // "type" names the component in scene files
        b.Field("color", &Light::color);
        b.Field("intensity", &Light::intensity);
        b.Field("range", &Light::range);
        b.Field("spotAngle", &Light::spotAngle);
        b.Field("shadows", &Light::shadows);
    }
};

}  // namespace ls
