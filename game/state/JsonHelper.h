#pragma once
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"

namespace ls {

// Arrays through the JSON utility, which reads and writes objects only: the array travels as the single
// key "Items" of a wrapper object. Element types declare their fields with Describe.
class JsonHelper {
public:
    // The "Items" array of `json`; an empty array when the text is not such an object or an element does
    // not match its type (the reason goes to the log).
    template <class T>
    static std::vector<T> FromJson(const std::string& json) {
        std::vector<T> out;
        Json doc = Json::parse(json, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("Items")) {
            ReportError("Expected a JSON object with an \"Items\" array");
            return out;
        }
        ReadContext ctx;
        if (!FieldCodec<std::vector<T>>::Read(doc["Items"], out, ctx)) {
            ReportError("Items" + ctx.error);
            out.clear();
        }
        return out;
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        OrderedJson items = OrderedJson::array();
        for (const T& e : array) items.push_back(Ordered(RecordFields<T>(), &e));
        OrderedJson wrapper;
        wrapper["Items"] = std::move(items);
        return prettyPrint ? wrapper.dump(4) : wrapper.dump();
    }

private:
    // Fields in their declaration order, as the utility writes them.
    static OrderedJson Ordered(const std::vector<std::unique_ptr<FieldBase>>& fields, const void* self);
    static void ReportError(const std::string& what);
};

}  // namespace ls
