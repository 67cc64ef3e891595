// libFuzzer target for the scene and template loader (built by scripts/fuzz.sh). The input is a scene
// document when it has "objects", else a template; whatever loads is instantiated and runs a few frames,
// so the components the file configured wake, start and update. Refusing the file is a fine outcome;
// crashing, hanging or a huge allocation is not.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace {
// A copy of the asset folder's layout whose templates/Fuzzed.json is the input; the rest points at the
// real assets, so the input can reference every shipped template, clip and sound.
const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        const std::filesystem::path r = pattern;
        const std::filesystem::path assets = LONGSHOT_DEFAULT_ASSET_DIR;
        std::filesystem::create_directories(r / "templates");
        for (const auto& e : std::filesystem::directory_iterator(assets)) {
            if (e.path().filename() == "templates") continue;
            std::filesystem::create_symlink(e.path(), r / e.path().filename());
        }
        for (const auto& e : std::filesystem::directory_iterator(assets / "templates"))
            std::filesystem::create_symlink(e.path(), r / "templates" / e.path().filename());
        return r;
    }();
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ls::Debug::SetSink([](ls::Debug::Level, std::string_view) {});  // refusals are expected, and many
    ls::Assets::SetRoot(Root().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ls::Json doc = ls::Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;
    ls::Assets::ClearCache();
    ls::World world(ls::WorldOptions{});
    std::string error;
    if (doc.is_object() && doc.contains("objects")) {
        if (!world.LoadSceneDocument(doc, "scenes/Fuzzed.json", error)) return 0;
    } else {
        std::ofstream(Root() / "templates" / "Fuzzed.json", std::ios::binary | std::ios::trunc) << text;
        ls::GameObject* tpl = world.LoadTemplate("templates/Fuzzed.json", error);
        if (!tpl) return 0;
        world.Instantiate(tpl);
        world.Instantiate(tpl);  // a second copy shares the first's template state
    }
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
    return 0;
}
