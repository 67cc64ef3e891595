#include "game/state/JsonHelper.h"

#include "engine/core/Debug.h"

namespace ls {

nlohmann::ordered_json JsonHelper::Ordered(const std::vector<std::unique_ptr<FieldBase>>& fields, const void* self) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    WriteContext ctx;
    for (const auto& f : fields) o[f->name()] = nlohmann::ordered_json::parse(f->Write(self, ctx).dump());
    return o;
}

void JsonHelper::ReportError(const std::string& what) { Debug::LogError("JsonHelper: " + what); }

}  // namespace ls
