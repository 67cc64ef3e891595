#include "engine/core/JsonAsset.h"

namespace ls {

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 2, column 3: ..." without the bracketed id.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        error = "bad JSON: " + what;
        return false;
    }
}

}  // namespace ls
