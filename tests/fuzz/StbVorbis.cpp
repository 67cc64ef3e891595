// Debian's stb_vorbis compiled into the Ogg fuzz target, so the sanitizers and the fuzzer's coverage see
// inside it (the game links the same code from libstb). Two arithmetic checks are off in this file only,
// for conversions stb makes on purpose and x86 carries out predictably: lookup1_values turns
// log(entries) / 0 for a codebook of dimension 0 into an int (INT_MIN, which stb then refuses), and the
// fast float-to-sample trick overflows for samples far out of range (then clamped). Memory errors, leaks
// and every other undefined behaviour are still caught.
#include <stb_vorbis.h>
