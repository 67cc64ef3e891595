/*
 * Stores, edits and decodes RGBA8 pictures, and registers the asset loader for them. Pixel writes
 * and successful loads raise the version, which tells a backend to upload again. The loader turns
 * a failed decode into a logged error and a checker texture.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"

namespace ls {

Texture2D::Texture2D(int width, int height, const Color& fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    uint32_t packed = fill.ToRGBA32();
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &packed, 4);
}

Color Texture2D::GetPixel(int x, int y) const {
    // Leaves before the clamps, whose upper bound of -1 would lie below their lower bound in an
    // empty texture.
    if (width_ == 0 || height_ == 0) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Writes outside the picture are dropped and leave the version alone, whereas reads clamp to
    // the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t packed = c.ToRGBA32();
    std::memcpy(&pixels_[(static_cast<size_t>(y) * width_ + x) * 4], &packed, 4);
    ++version_;
}

bool Texture2D::LoadImage(const std::string& fullPath, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces four channels out of any file, so n is not needed for the sizes below.
    stbi_uc* data = stbi_load(fullPath.c_str(), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = fullPath + ": " + (why ? why : "cannot read the image");
        return false;
    }
    // Members change only after a successful decode, so a failed load keeps the previous picture.
    width_ = w;
    height_ = h;
    pixels_.resize(static_cast<size_t>(w) * h * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // In a picture three rows high, file row 0 lands in stored row 2 and file row 2 in stored row
    // 0.
    for (int y = 0; y < h; ++y) std::memcpy(&pixels_[(h - 1 - y) * row], data + y * row, row);
    stbi_image_free(data);
    standIn_ = false;
    ++version_;
    return true;
}

std::shared_ptr<Texture2D> Texture2D::MakeStandIn() {
    auto t = std::make_shared<Texture2D>(8, 8, Color::black());
    // Halving the coordinates makes squares of 2 x 2 pixels: (0, 0) and (2, 2) are magenta, (2, 0)
    // stays black.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (((x / 2) + (y / 2)) % 2 == 0) t->SetPixel(x, y, Color(1, 0, 1, 1));
    t->standIn_ = true;
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    static const std::shared_ptr<Texture2D> white = std::make_shared<Texture2D>(4, 4, Color::white());
    return white;
}

namespace {
// A picture that cannot be read must not stop a scene: one line names it and a stand-in takes its place.
const bool registered = [] {
    // The loader's own error argument stays unused because it returns a texture in either case.
    Assets::RegisterLoader<Texture2D>([](const std::string& fullPath, std::string&) {
        auto t = std::make_shared<Texture2D>();
        std::string why;
        if (!t->LoadImage(fullPath, why)) {
            Debug::LogError(why + "; using a stand-in texture");
            return Texture2D::MakeStandIn();
        }
        return t;
    });
    return true;
}();
}  // namespace

}  // namespace ls
