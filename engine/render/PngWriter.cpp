/*
 * Copies a bottom-up RGBA picture into a top-down, fully opaque buffer and hands it to
 * stb_image_write.
 */
#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

#include <cstring>
#include <vector>

namespace ls {

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error) {
    if (!rgba || width <= 0 || height <= 0) {
        error = path + ": no picture to write";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    // Source rows run bottom up, so with height 3 output row 0 copies source row 2 and row 2
    // copies row 0; the caller's pixels stay untouched.
    for (int y = 0; y < height; ++y) std::memcpy(&flipped[y * row], rgba + (height - 1 - y) * row, row);
    // A screenshot is opaque whatever alpha the frame left behind.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace ls
