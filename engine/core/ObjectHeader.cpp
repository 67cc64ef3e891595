/*
 * Carries an object's own settings between a GameObject, a plain struct and JSON. Of and Read fill
 * the struct; ApplyTo and Write pass it on. The present bits record which keys were given: ApplyTo
 * leaves the other settings of its target alone, while Write ignores the bits and puts out every
 * key.
 */
#include "engine/core/ObjectHeader.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"

namespace ls {

ObjectHeader ObjectHeader::Of(const GameObject& go) {
    ObjectHeader h;
    h.name = go.name();
    h.tag = go.tagId();
    h.layer = go.layer();
    h.active = go.activeSelf();
    const Transform* t = go.transform();
    h.position = t->localPosition();
    h.rotation = t->localRotation();
    h.scale = t->localScale();
    h.present = kAll;
    return h;
}

void ObjectHeader::ApplyTo(GameObject& go) const {
    if (present & kName) go.setName(name);
    if (present & kTag) go.setTag(tag);
    if (present & kLayer) go.setLayer(layer);
    Transform* t = go.transform();
    if (present & kPosition) t->setLocalPosition(position);
    if (present & kRotation) t->setLocalRotation(rotation);
    if (present & kScale) t->setLocalScale(scale);
    // Applied last, so the name, tag, layer and pose are already set when SetActive tells the
    // World.
    if (present & kActive) go.SetActive(active);
}

void ObjectHeader::Write(Json& out) const {
    WriteContext ctx;
    out["name"] = name;
    out["tag"] = tag.str();
    out["layer"] = layer;
    out["active"] = active;
    out["position"] = FieldCodec<Vector3>::Write(position, ctx);
    out["rotation"] = FieldCodec<Quaternion>::Write(rotation, ctx);
    out["scale"] = FieldCodec<Vector3>::Write(scale, ctx);
}

// Stops at the first bad key. Keys read before it stay stored with their bits set, so a false
// result can leave the header partly filled.
bool ObjectHeader::Read(const Json& j, std::string& error) {
    auto has = [&](const char* k) { return j.contains(k); };
    if (has("name")) {
        if (!j["name"].is_string()) return error = "\"name\" must be a string", false;
        name = j["name"].get<std::string>();
        present |= kName;
    }
    if (has("tag")) {
        if (!j["tag"].is_string()) return error = "\"tag\" must be a string", false;
        tag = Tag(j["tag"].get<std::string>());
        present |= kTag;
    }
    if (has("layer")) {
        const Json& l = j["layer"];
        int v = -1;
        // The range is checked as long long before narrowing to int; otherwise 4294967297 could
        // wrap to 1 and pass as a layer.
        if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() <= 31) v = l.get<int>();
        // A negative result from the name look-up ends in the same error as a number out of range.
        if (l.is_string()) v = LayerMask::NameToLayer(l.get<std::string>());
        if (v < 0) return error = "\"layer\" must be a layer number (0-31) or name", false;
        layer = v;
        present |= kLayer;
    }
    if (has("active")) {
        if (!j["active"].is_boolean()) return error = "\"active\" must be true or false", false;
        active = j["active"].get<bool>();
        present |= kActive;
    }
    struct Pose {
        const char* key;
        Key bit;
    };
    for (const Pose& p : {Pose{"position", kPosition}, Pose{"rotation", kRotation}, Pose{"scale", kScale}}) {
        if (!has(p.key)) continue;
        ReadContext rc;
        // Rotation goes through the Quaternion codec; position and scale share the Vector3 one,
        // and the bit picks the member to fill.
        bool ok = p.bit == kRotation
                      ? FieldCodec<Quaternion>::Read(j[p.key], rotation, rc)
                      : FieldCodec<Vector3>::Read(j[p.key], p.bit == kPosition ? position : scale, rc);
        if (!ok) return error = "\"" + std::string(p.key) + "\": " + rc.error, false;
        present |= p.bit;
    }
    return true;
}

bool ObjectHeader::IsKey(std::string_view key) {
    // Must list the same keys as Read and Write, or callers would misjudge which keys belong to
    // the header.
    for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
        if (key == k) return true;
    return false;
}

}  // namespace ls
