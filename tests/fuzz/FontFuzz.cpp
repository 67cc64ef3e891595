// libFuzzer target for TrueType fonts (built by scripts/fuzz.sh, with stb_truetype compiled in and
// instrumented): a font that loads is packed and laid out, as a Text would use it.
#include <cstdint>
#include <string>

#include "engine/render/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ls::Font font;
    std::string error;
    if (!font.LoadMemory(data, size, error)) return 0;
    ls::TextSettings settings;
    settings.rect = ls::Rect(0, 0, 120, 60);
    settings.wordWrap = true;
    ls::TextLayout layout;
    font.Layout("Longshot 1234 \xc3\xa9\xc3\xbf? <color=red>wind</color>", settings, layout);
    return 0;
}
