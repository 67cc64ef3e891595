/*
 * Registers, at static initialisation, a loader that reads a whole file into a TextAsset and
 * yields null when the read fails.
 */
#include "engine/core/TextAsset.h"

namespace ls {

namespace {
const bool kTextLoader = [] {
    Assets::RegisterLoader<TextAsset>([](const std::string& fullPath, std::string& error) {
        auto asset = std::make_shared<TextAsset>();
        if (!Assets::ReadText(fullPath, asset->text, error)) {
            return std::shared_ptr<TextAsset>();
        }
        return asset;
    });
    return true;
}();
}  // namespace

}  // namespace ls
