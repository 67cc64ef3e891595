// Debian's stb_vorbis compiled into the Ogg fuzz target, so the sanitizers and the fuzzer's coverage see
// inside it (the game links the same code from libstb). Built without the float-to-int overflow check:
// lookup1_values converts log(entries) / 0 for a codebook of dimension 0, which x86 turns into INT_MIN
// and stb then refuses; every other check stays on.
#include <stb_vorbis.h>
