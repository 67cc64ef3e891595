/*
 * Computes mesh bounds and normals, hands out shared primitives and reads meshes from JSON. A mesh
 * file holds either explicit vertex arrays, which are validated before normals and bounds are
 * derived from them, or a grid of heights that goes to BuildHeightField. The field codec stores
 * only a reference: a primitive name, a file path or a marker for meshes built in code. Primitives
 * carry their reference as their path, so writing and reading one leads back to the same shared
 * object.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/core/JsonAsset.h"

namespace ls {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box when the
    // mesh lies away from it.
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const Vector3& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

// Sums the face normals at each vertex, then normalizes, so triangles that share a vertex index
// are smoothed together and separate copies of a vertex keep a hard edge. With faces of area 2 and
// 1 the cross products have lengths 4 and 2, so the larger face counts double.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    const int n = static_cast<int>(vertices.size());
    // An incomplete triple at the end is left out: 7 indices make two triangles.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // This can run on a mesh that Validate has not seen, so a triangle with a bad index is
        // skipped before it is used to read vertices.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        // Clockwise winding: this cross product points out of the front face; its length weighs by area.
        Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& v : normals) v = v.normalized();
    ++version_;
}

// Stops at the first problem and describes it in `error`, which stays untouched when the mesh
// passes.
bool Mesh::Validate(std::string& error) const {
    if (triangles.size() % 3 != 0) {
        error = "triangles: " + std::to_string(triangles.size()) + " indices is not a multiple of 3";
        return false;
    }
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= vertexCount()) {
            error = "triangles[" + std::to_string(i) + "]: index " + std::to_string(triangles[i]) +
                    " is outside the " + std::to_string(vertexCount()) + " vertices";
            return false;
        }
    auto sized = [&](size_t count, const char* what) {
        // Normals, uv and colors are optional: empty means absent, otherwise there must be exactly
        // one value per vertex.
        if (count == 0 || count == vertices.size()) return true;
        error = std::string(what) + ": " + std::to_string(count) + " values for " +
                std::to_string(vertices.size()) + " vertices";
        return false;
    };
    return sized(normals.size(), "normals") && sized(uv.size(), "uv") && sized(colors.size(), "colors");
}

// Built on first request and then shared, so editing the returned mesh changes it for everyone
// using that primitive. The enum value indexes both the cache and the names, so a new primitive
// needs a larger cache, a case here and a name in the same position.
std::shared_ptr<Mesh> Mesh::GetPrimitive(PrimitiveType type) {
    static std::shared_ptr<Mesh> cache[6];
    auto& m = cache[static_cast<int>(type)];
    if (!m) {
        switch (type) {
            case PrimitiveType::Sphere:
                m = BuildSphere();
                break;
            case PrimitiveType::Capsule:
                m = BuildCapsule();
                break;
            case PrimitiveType::Cylinder:
                m = BuildCylinder();
                break;
            case PrimitiveType::Cube:
                m = BuildCube();
                break;
            case PrimitiveType::Plane:
                m = BuildPlane();
                break;
            case PrimitiveType::Quad:
                m = BuildQuad();
                break;
        }
        m->name = EnumNames<PrimitiveType>::names[static_cast<int>(type)];
        // The same form FindPrimitive parses, so a saved reference finds this mesh again.
        m->path = "primitive:" + m->name;
    }
    return m;
}

// Null means either no "primitive:" prefix or an unknown name after it. The name must match
// exactly, including case.
std::shared_ptr<Mesh> Mesh::FindPrimitive(std::string_view reference) {
    constexpr std::string_view prefix = "primitive:";
    if (reference.substr(0, prefix.size()) != prefix) return nullptr;
    std::string_view n = reference.substr(prefix.size());
    const auto& names = EnumNames<PrimitiveType>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (n == names[i]) return GetPrimitive(static_cast<PrimitiveType>(i));
    return nullptr;
}

namespace {

// A missing key succeeds and leaves `out` as it was; a caller that requires the key checks for it
// first. The comma expressions set the error and then return false.
bool ReadFloatArray(const Json& j, const char* key, std::vector<float>& out, std::string& error) {
    if (!j.contains(key)) return true;
    const Json& a = j[key];
    if (!a.is_array()) return error = std::string(key) + ": expected an array of numbers", false;
    out.clear();
    out.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].is_number())
            return error = std::string(key) + "[" + std::to_string(i) + "]: expected a number", false;
        out.push_back(a[i].get<float>());
    }
    return true;
}

// Like ReadFloatArray, a missing key is no error; the element type's codec does the parsing.
template <class T>
bool ReadList(const Json& j, const char* key, std::vector<T>& out, std::string& error) {
    if (!j.contains(key)) return true;
    ReadContext ctx;
    if (!FieldCodec<std::vector<T>>::Read(j[key], out, ctx))
        return error = std::string(key) + ": " + ctx.error, false;
    return true;
}

std::shared_ptr<Mesh> ReadMeshDocument(const Json& j, std::string& error) {
    if (!j.is_object()) return error = "expected an object", nullptr;
    // Unknown keys are refused, so a misspelt field is reported instead of silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"name",    "vertices", "normals", "uv",   "colors",      "triangles",
                                      "heights", "columns",  "rows",    "size", "heightColors"};
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) return error = "unknown field \"" + it.key() + "\"", nullptr;
    }
    std::shared_ptr<Mesh> m;
    if (j.contains("heights")) {
        std::vector<float> heights;
        if (!ReadFloatArray(j, "heights", heights, error)) return nullptr;
        if (!j.contains("columns") || !j["columns"].is_number_integer() || !j.contains("rows") ||
            !j["rows"].is_number_integer())
            return error = "a height field needs whole-number \"columns\" and \"rows\"", nullptr;
        int cols = j["columns"].get<int>(), rows = j["rows"].get<int>();
        // A grid needs two samples each way to form a cell, and 3 columns by 2 rows need exactly 6
        // heights. The cast makes the product size_t, so it is not computed in int.
        if (cols < 2 || rows < 2 || static_cast<size_t>(cols) * rows != heights.size())
            return error = "heights: " + std::to_string(heights.size()) + " values for " +
                           std::to_string(cols) + " x " + std::to_string(rows) + " samples",
                   nullptr;
        // Without "size" the samples lie one unit apart: 5 columns and 3 rows span 4 by 2 units.
        Vector3 size(cols - 1.0f, 1.0f, rows - 1.0f);
        if (j.contains("size")) {
            ReadContext ctx;
            if (!FieldCodec<Vector3>::Read(j["size"], size, ctx))
                return error = "size: " + ctx.error, nullptr;
        }
        Mesh::HeightFieldOptions opt;
        // Here "colors" fills the height field's sample colours; in an explicit mesh the same key
        // holds one colour per vertex.
        if (!ReadList(j, "heightColors", opt.heightColors, error) ||
            !ReadList(j, "colors", opt.sampleColors, error))
            return nullptr;
        m = Mesh::BuildHeightField(heights, cols, rows, size, opt);
    } else {
        m = std::make_shared<Mesh>();
        if (!ReadList(j, "vertices", m->vertices, error) || !ReadList(j, "normals", m->normals, error) ||
            !ReadList(j, "uv", m->uv, error) || !ReadList(j, "colors", m->colors, error) ||
            !ReadList(j, "triangles", m->triangles, error))
            return nullptr;
        // Validation comes first, so the normals are computed from complete triangles with indices
        // in range. Normals supplied by the file are kept.
        if (!m->Validate(error)) return nullptr;
        if (m->normals.empty()) m->RecalculateNormals();
        m->RecalculateBounds();
    }
    if (j.contains("name") && j["name"].is_string()) m->name = j["name"].get<std::string>();
    return m;
}

// Initialising this constant registers the loader; the value itself carries nothing. The label
// goes before the reason, so the message tells which mesh failed.
const bool registered = [] {
    RegisterJsonLoader<Mesh>([](const Json& j, const std::string& label, std::string& error) {
        std::string why;
        auto m = ReadMeshDocument(j, why);
        if (!m) error = label + ": " + why;
        return m;
    });
    return true;
}();

}  // namespace

bool FieldCodec<std::shared_ptr<Mesh>>::Read(const Json& j, std::shared_ptr<Mesh>& v, ReadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    if (!j.is_string()) return ctx.Fail("expected \"primitive:<Name>\" or a mesh file path");
    const std::string s = j.get<std::string>();
    if (s == kGeneratedAsset) {
        v.reset();  // built in code by its owner, which builds it again
        return true;
    }
    // Checked before the asset load, so a misspelt primitive gets an error listing the valid names
    // rather than being looked up as a file.
    if (s.rfind("primitive:", 0) == 0) {
        v = Mesh::FindPrimitive(s);
        if (!v)
            return ctx.Fail("unknown primitive \"" + s + "\" (Cube, Sphere, Capsule, Cylinder, Plane, Quad)");
        return true;
    }
    std::string err;
    v = Assets::Load<Mesh>(s, err);
    if (!v) return ctx.Fail(err);
    return true;
}

// A mesh without a path is written as the generated marker, not as geometry; Read turns that
// marker back into an empty pointer.
Json FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v, WriteContext&) {
    if (!v) return nullptr;
    return v->path.empty() ? Json(kGeneratedAsset) : Json(v->path);
}

}  // namespace ls
