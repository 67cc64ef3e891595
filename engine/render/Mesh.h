#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"
#include "engine/reflect/Codec.h"

namespace ls {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };
template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::array<const char*, 6> names{"Sphere", "Capsule", "Cylinder",
                                                      "Cube",   "Plane",   "Quad"};
};

// Triangle geometry in local space. Triangles wind clockwise seen from their front (left-handed, y up),
// three indices each. Normals, texture coordinates and colours are per vertex and optional.
class Mesh final : public Asset {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    // Call after editing the arrays: recomputes the bounds and tells backends to re-upload.
    void UploadMeshData() {
        RecalculateBounds();
        ++version_;
    }
    uint32_t version() const { return version_; }
    // An index out of range, a count not a multiple of three, or per-vertex arrays of the wrong length.
    bool Validate(std::string& error) const;

    // The shared mesh of a primitive, made once: cube 1 unit, sphere 1 unit across, capsule and cylinder
    // 2 high and 1 across, plane 10 x 10 facing up, quad 1 x 1 facing -z.
    static std::shared_ptr<Mesh> GetPrimitive(PrimitiveType type);
    // "primitive:Cube" and the like; null for anything else.
    static std::shared_ptr<Mesh> FindPrimitive(std::string_view reference);

    static std::shared_ptr<Mesh> BuildCube(Vector3 size = Vector3::one());
    static std::shared_ptr<Mesh> BuildSphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> BuildCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                              int rings = 8);
    static std::shared_ptr<Mesh> BuildCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> BuildPlane(float size = 10.0f, int cells = 10);
    static std::shared_ptr<Mesh> BuildQuad(float size = 1.0f);

    // A terrain of `columns` x `rows` samples spread over size.x by size.z from the origin (x and z grow
    // with column and row), with heights[row * columns + column] in [0, 1] times size.y. Vertex colours come
    // from `sampleColors` (one per sample) when given, else from `heightColors` (colours at evenly spaced
    // heights, blended), else white.
    struct HeightFieldOptions {
        std::vector<Color> sampleColors;
        std::vector<Color> heightColors;
    };
    static std::shared_ptr<Mesh> BuildHeightField(const std::vector<float>& heights, int columns, int rows,
                                                  Vector3 size, const HeightFieldOptions& options = {});

private:
    Bounds bounds_;
    uint32_t version_ = 1;
};

// A mesh field reads "primitive:Cube" (and the other primitives) or the path of a mesh file: a JSON object
// of arrays ("vertices", "triangles", optional "normals", "uv", "colors"), or a height field
// ("heights", "columns", "rows", "size", optional "heightColors").
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static std::string Name() { return "Mesh"; }
    static bool Read(const Json& j, std::shared_ptr<Mesh>& v, ReadContext& ctx);
    static Json Write(const std::shared_ptr<Mesh>& v, WriteContext&);
    static void Copy(const std::shared_ptr<Mesh>& s, std::shared_ptr<Mesh>& d, CopyContext&) { d = s; }
};

}  // namespace ls
