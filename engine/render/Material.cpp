/*
 * Converts materials to and from JSON: null for none, a string for an asset path, an object for an
 * inline material. The list codec passes its elements to the single codec. The loader registered
 * at startup reads material files through the same field table as inline objects, so both accept
 * the same fields.
 */
#include "engine/render/Material.h"

#include "engine/core/JsonAsset.h"

namespace ls {

// One instance serves all callers, so a change made through it shows wherever the default is
// drawn.
const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> m = std::make_shared<Material>();
    return m;
}

bool FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& v,
                                                 ReadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    if (j.is_string()) {
        std::string err;
        auto m = Assets::Load<Material>(j.get<std::string>(), err);
        if (!m) return ctx.Fail(err);
        v = std::move(m);
        return true;
    }
    if (!j.is_object()) return ctx.Fail("expected a material path or object");
    // Filled aside and moved into v only on success, so a bad field leaves the previous material
    // in place.
    auto m = std::make_shared<Material>();
    if (!detail::ReadRecord(RecordFields<Material>(), m.get(), j, ctx)) return false;
    v = std::move(m);
    return true;
}

Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, WriteContext& ctx) {
    if (!v) return nullptr;
    // The path wins over the contents: changes made in memory to a material that has a path are
    // not written.
    if (!v->path.empty()) return v->path;
    return detail::WriteRecord(RecordFields<Material>(), v.get(), ctx);
}

bool FieldCodec<std::vector<std::shared_ptr<Material>>>::Read(const Json& j,
                                                              std::vector<std::shared_ptr<Material>>& v,
                                                              ReadContext& ctx) {
    using One = FieldCodec<std::shared_ptr<Material>>;
    std::vector<std::shared_ptr<Material>> out;
    if (!j.is_array()) {
        // A lone value becomes a list of one, so null gives one empty slot while [] gives an empty
        // list.
        out.resize(1);
        if (!One::Read(j, out[0], ctx)) return false;
    } else {
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!One::Read(j[i], out[i], ctx)) {
                // Puts the element's index before its own message, so an error in the third entry
                // starts with "[2]: ".
                ctx.error = std::string("[").append(std::to_string(i)).append("]: ").append(ctx.error);
                return false;
            }
    }
    v = std::move(out);
    return true;
}

Json FieldCodec<std::vector<std::shared_ptr<Material>>>::Write(
    const std::vector<std::shared_ptr<Material>>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const auto& m : v) a.push_back(FieldCodec<std::shared_ptr<Material>>::Write(m, ctx));
    return a;
}

namespace {
const bool registered = [] {
    RegisterJsonLoader<Material>([](const Json& j, const std::string& label, std::string& error) {
        auto m = std::make_shared<Material>();
        ReadContext ctx;
        if (!detail::ReadRecord(RecordFields<Material>(), m.get(), j, ctx)) {
            error = label + ": " + ctx.error;
            return std::shared_ptr<Material>();
        }
        return m;
    });
    return true;
}();
}  // namespace

}  // namespace ls
