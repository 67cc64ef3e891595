/*
 * Does the type-independent part of the array helper: turns one element's fields into an ordered
 * JSON object and logs read failures.
 */
#include "game/state/JsonHelper.h"

#include "engine/core/Debug.h"

namespace ls {

OrderedJson JsonHelper::Ordered(const std::vector<std::unique_ptr<FieldBase>>& fields, const void* self) {
    OrderedJson o = OrderedJson::object();
    WriteContext ctx;
    for (const auto& f : fields) o[f->name()] = OrderedJson(f->Write(self, ctx));
    return o;
}

void JsonHelper::ReportError(const std::string& what) {
    Debug::LogError(what);
}

}  // namespace ls
