#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace ls {

// stb_truetype trusts every offset, count and index in a font file: it reads wherever the tables point.
// This walks, within the file's bytes, everything the glyph atlas will make it read (the table
// directory; head, hhea, maxp, hmtx, loca; the Unicode cmap subtables; the glyphs of the codepoints
// 32-126 and 160-255 with their composite parts) and checks that each glyph's box fits an atlas of
// `atlasSize` at `pixelHeight`. True when stb can be given the file; else `error` says what is wrong.
bool CheckTrueTypeFile(const uint8_t* data, size_t size, float pixelHeight, int atlasSize,
                       std::string& error);

}  // namespace ls
