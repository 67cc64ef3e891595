#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace ls {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// An RGBA8 image, rows stored bottom row first (texture coordinate v = 0 at the bottom). Loaded from PNG
// or JPG in the asset folder, or made in code.
class Texture2D final : public Asset {
public:
    Texture2D() = default;
    Texture2D(int width, int height, const Color& fill = Color::white());

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // True for the stand-in given when the image file could not be read.
    bool isStandIn() const { return standIn_; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Bumps on every change, so a backend re-uploads only what changed.
    uint32_t version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // Decodes an image file; false with `error` set when it cannot. Top-down file rows are flipped.
    bool LoadImage(const std::string& fullPath, std::string& error);

    // A small magenta and black checker that makes a missing picture obvious on screen.
    static std::shared_ptr<Texture2D> MakeStandIn();
    static const std::shared_ptr<Texture2D>& whiteTexture();

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    bool standIn_ = false;
    uint32_t version_ = 1;
};

}  // namespace ls
