#pragma once
#include <string>
#include <string_view>

#include "engine/core/Tags.h"
#include "engine/math/Math.h"
#include "engine/reflect/Field.h"

namespace ls {

class GameObject;

// What a scene object is apart from its components and children: name, tag, layer, active flag and local
// pose. Scene files, dumps and copies all read and write it here, in one shape:
//   {"name": "Rifle", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z]}
struct ObjectHeader {
    enum Key : unsigned {
        kName = 1,
        kTag = 2,
        kLayer = 4,
        kActive = 8,
        kPosition = 16,
        kRotation = 32,
        kScale = 64,
        kAll = 127
    };
    std::string name = "GameObject";
    Tag tag;
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
    unsigned present = 0;  // the keys that were given

    // Every key of `go`.
    static ObjectHeader Of(const GameObject& go);
    // Sets the given keys on `go` (its pose is local to its parent).
    void ApplyTo(GameObject& go) const;
    // Writes every key into the object `out`.
    void Write(Json& out) const;
    // Reads the keys `j` has (a layer by number or name); false with `error` naming the key and what is
    // wrong. Keys that are not header keys are left to the caller.
    bool Read(const Json& j, std::string& error);
    static bool IsKey(std::string_view key);
};

}  // namespace ls
