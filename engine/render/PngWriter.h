#pragma once
#include <cstdint>
#include <string>

namespace ls {

// Writes RGBA8 pixels stored bottom row first (as OpenGL reads them back) to a PNG file, top row first as
// image viewers expect; false with `error` naming the file when it cannot be written.
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);

}  // namespace ls
