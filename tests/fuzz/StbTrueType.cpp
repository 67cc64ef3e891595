// Debian's stb_truetype compiled into the font fuzz target, so the sanitizers and the fuzzer's coverage
// see inside it (the game links the same code from libstb).
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>
