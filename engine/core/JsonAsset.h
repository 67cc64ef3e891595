#pragma once
// Assets kept as JSON files (controllers, clips, materials, meshes): one way to read them and one shape of
// error line, "file: what is wrong".
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Json.h"
#include "engine/reflect/Field.h"

namespace ls {

// Parses JSON text; on failure `error` says where ("bad JSON: parse error at line 3, column 7: ...").
bool ParseJsonText(std::string_view text, Json& out, std::string& error);

// fromJson(document, label, error) of the parsed text; bad JSON is refused with the label.
template <class T, class FromJson>
std::shared_ptr<T> ParseJsonAsset(std::string_view text, const std::string& label, std::string& error,
                                  FromJson&& fromJson) {
    Json doc;
    if (!ParseJsonText(text, doc, error)) {
        error = label + ": " + error;
        return nullptr;
    }
    return fromJson(doc, label, error);
}

// Registers the loader of T for JSON files: reads the file and builds the asset with
// fromJson(document, label, error), where label is the file's path under the asset folder.
template <class T, class FromJson>
void RegisterJsonLoader(FromJson fromJson) {
    Assets::RegisterLoader<T>(
        [fromJson](const std::string& fullPath, std::string& error) -> std::shared_ptr<T> {
            const std::string label = Assets::Label(fullPath);
            std::string text;
            if (!Assets::ReadText(fullPath, text, error)) {
                return nullptr;
            }
            return ParseJsonAsset<T>(text, label, error, fromJson);
        });
}

}  // namespace ls
