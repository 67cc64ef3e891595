#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"

namespace ls {

class Rigidbody;
namespace physics_detail {
struct ShapeBuild;
struct ColliderProxy;
class WorldImpl;
}  // namespace physics_detail

// Base of every collider. A collider belongs to its object's layer and follows its transform (scaled by
// the lossy scale); it is in the physics world while it is enabled and its object is active. Colliders of
// an object with a Rigidbody, or of its children, move with that body.
class Collider : public Behaviour {
public:
    // Reports overlaps (OnTrigger*) instead of colliding.
    bool isTrigger = false;
    // Ground, terrain and obstacles the navigation mesh is baked from.
    bool navigationStatic = false;

    // World-space axis-aligned bounds of the collider's surface.
    Bounds bounds() const { return WorldBounds(); }
    // The enabled Rigidbody on this object or the nearest parent, if any.
    Rigidbody* attachedRigidbody() const;
    Vector3 ClosestPointOnBounds(const Vector3& p) const { return bounds().ClosestPoint(p); }

    // Appends the collider's surface as world-space triangles (three indices per triangle, offset by the
    // vertices already in `vertices`). Boxes give 12 triangles, spheres and capsules a coarse tessellation,
    // meshes and terrain their own triangles.
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

    // Call after editing shape data in place (mesh arrays, terrain heights); other field changes are seen
    // at the next physics step by themselves.
    void MarkShapeChanged() { ++shapeEdits_; }

    void OnEnable() override;
    void OnDisable() override;

    // The physics world's record of this collider (engine internal); null while it is out of the world.
    physics_detail::ColliderProxy* physicsProxy() const { return proxy_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("isTrigger", &Collider::isTrigger);
        b.Field("navigationStatic", &Collider::navigationStatic);
    }

protected:
    friend class physics_detail::WorldImpl;
    virtual Bounds WorldBounds() const = 0;
    // Fills `out` with the collision shape for the transform's lossy scale `scale`, placed in the object's
    // frame. Returns false (after logging one line naming the object) when nothing usable can be made.
    virtual bool BuildShape(physics_detail::ShapeBuild& out, const Vector3& scale) const = 0;
    // Changes whenever a field that shapes the collider changes.
    virtual uint64_t ShapeHash() const = 0;
    // "BoxCollider on 'Crate'", for log lines.
    std::string Label() const;
    static uint64_t HashFloats(std::initializer_list<float> values, uint64_t h = 1469598103934665603ull) {
        for (float v : values) {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        return h;
    }

    uint32_t shapeEdits_ = 0;

private:
    friend class Rigidbody;
    physics_detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace ls
