// Debian's stb implementations compiled into the font and Ogg fuzz targets, so the sanitizers and the
// fuzzer's coverage see inside them (the game links the same code from libstb).
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include <stb_vorbis.h>
