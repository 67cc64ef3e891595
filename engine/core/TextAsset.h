#pragma once
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace ls {

// A text file of the asset folder, referenced from a scene field by its path ("data/catalogue.json"):
// `text` is the whole file, as written.
class TextAsset final : public Asset {
public:
    std::string text;
};

}  // namespace ls
