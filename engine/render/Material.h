#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Texture2D.h"

namespace ls {

// Render queues: lower draws first.
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
};

// How a surface is drawn: tint colour, optional texture, lit or unlit, opaque or blended. A JSON file in
// the asset folder ({"color": [1, 0, 0], "texture": "textures/bark.png", "lit": true}) or an object
// written inline where a scene sets a material. A material used as the sky draws its texture, or without
// one a gradient from `color` (top) through `horizonColor` to `groundColor`.
class Material final : public Asset {
public:
    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;
    Vector2 mainTextureScale = Vector2::one();
    Vector2 mainTextureOffset = Vector2::zero();
    bool lit = true;
    bool transparent = false;
    // -1 takes Geometry, or Transparent for a transparent material.
    int renderQueue = -1;
    Color horizonColor = Color(0.75f, 0.82f, 0.9f, 1);
    Color groundColor = Color(0.35f, 0.33f, 0.3f, 1);
    // A water surface: `color` is the water's own (its alpha how much shows through when transparent);
    // it mirrors the sky more the flatter it is seen (fresnel) and moves in gentle swells, `waveHeight`
    // units high and `waveLength` long, travelling `waveSpeed` units a second. Water casts no shadow.
    bool water = false;
    float waveHeight = 0.08f;
    float waveLength = 7.0f;
    float waveSpeed = 1.2f;

    int queue() const {
        return renderQueue >= 0 ? renderQueue
                                : (transparent ? RenderQueue::Transparent : RenderQueue::Geometry);
    }

    // Shared white lit material drawn where a renderer has none.
    static const std::shared_ptr<Material>& Default();

    template <class B>
    static void Describe(B& b) {
        b.Field("color", &Material::color);
        b.Field("texture", &Material::mainTexture);
        b.Field("textureScale", &Material::mainTextureScale);
        b.Field("textureOffset", &Material::mainTextureOffset);
        b.Field("lit", &Material::lit);
        b.Field("transparent", &Material::transparent);
        b.Field("renderQueue", &Material::renderQueue);
        b.Field("horizonColor", &Material::horizonColor);
        b.Field("groundColor", &Material::groundColor);
        b.Field("water", &Material::water);
        b.Field("waveHeight", &Material::waveHeight);
        b.Field("waveLength", &Material::waveLength);
        b.Field("waveSpeed", &Material::waveSpeed);
    }
};

// A material field reads an asset path or an inline object; an inline material is written back whole, so
// dumps reload.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static std::string Name() { return "Material"; }
    static bool Read(const Json& j, std::shared_ptr<Material>& v, ReadContext& ctx);
    static Json Write(const std::shared_ptr<Material>& v, WriteContext& ctx);
    static void Copy(const std::shared_ptr<Material>& s, std::shared_ptr<Material>& d, CopyContext&) {
        d = s;
    }
};

// A renderer's material list also accepts a single material.
template <>
struct FieldCodec<std::vector<std::shared_ptr<Material>>> {
    static std::string Name() { return "Material[]"; }
    static bool Read(const Json& j, std::vector<std::shared_ptr<Material>>& v, ReadContext& ctx);
    static Json Write(const std::vector<std::shared_ptr<Material>>& v, WriteContext& ctx);
    static void Copy(const std::vector<std::shared_ptr<Material>>& s,
                     std::vector<std::shared_ptr<Material>>& d, CopyContext&) {
        d = s;
    }
};

}  // namespace ls
