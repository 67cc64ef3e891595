#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <set>

#include "engine/core/JsonAsset.h"

namespace ls {

namespace {
// Quaternion::Euler (z, then x, then y: q = qy * qx * qz) written out from the half-angle sines and cosines,
// without the three axis rotations and their normalisations: this runs for every bone every frame.
Quaternion EulerToQuaternion(const Vector3& e) {
    const float k = Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(e.x * k), cx = std::cos(e.x * k);
    const float sy = std::sin(e.y * k), cy = std::cos(e.y * k);
    const float sz = std::sin(e.z * k), cz = std::cos(e.z * k);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}
}  // namespace

Quaternion TransformCurve::SampleRotation(float t) const {
    float f;
    if (!euler.empty()) {
        size_t i = euler.Locate(t, f);
        const Vector3& a = euler.values[i];
        return EulerToQuaternion(f == 0 ? a : Vector3::LerpUnclamped(a, euler.values[i + 1], f));
    }
    size_t i = rotation.Locate(t, f);
    const Quaternion& a = rotation.values[i];
    return f == 0 ? a : Quaternion::Lerp(a, rotation.values[i + 1], f);
}

float AnimationClip::WrapTime(double time, float length, WrapMode mode) {
    if (!(length > 0)) return 0;
    float t = static_cast<float>(time);
    switch (mode) {
        case WrapMode::Loop:
            return Mathf::Repeat(t, length);
        case WrapMode::PingPong:
            return Mathf::PingPong(t, length);
        default:
            return Mathf::Clamp(t, 0.0f, length);
    }
}

namespace {
struct ClipReader {
    const std::string& label;
    std::string& error;

    bool Fail(const std::string& where, const std::string& what) {
        error = label + ": " + where + ": " + what;
        return false;
    }

    // Keys as [[time, v0, v1, ...], ...] with `width` values each.
    template <class T, int N>
    bool ReadKeys(const Json& j, const std::string& where, Track<T>& out, float& lastTime) {
        if (!j.is_array() || j.empty()) return Fail(where, "expected a non-empty array of keys");
        out.times.reserve(j.size());
        out.values.reserve(j.size());
        for (size_t k = 0; k < j.size(); ++k) {
            const Json& key = j[k];
            std::string at = where + " key " + std::to_string(k);
            if (!key.is_array() || key.size() != N + 1)
                return Fail(at, "expected [time" + std::string(N == 4 ? ", x, y, z, w]" : ", x, y, z]"));
            float v[N + 1];
            for (int i = 0; i <= N; ++i) {
                if (!key[i].is_number()) return Fail(at, "expected numbers");
                v[i] = key[i].get<float>();
                if (!std::isfinite(v[i])) return Fail(at, "not a finite number");
            }
            if (v[0] < 0) return Fail(at, "negative time");
            if (!out.times.empty() && v[0] < out.times.back()) return Fail(at, "time goes backwards");
            out.times.push_back(v[0]);
            if constexpr (N == 4) {
                Quaternion q(v[1], v[2], v[3], v[4]);
                if (Quaternion::Dot(q, q) < 1e-12f) return Fail(at, "zero quaternion");
                out.values.push_back(q.normalized());
            } else {
                out.values.push_back(Vector3(v[1], v[2], v[3]));
            }
        }
        lastTime = std::max(lastTime, out.times.back());
        return true;
    }

    bool ReadCurve(const Json& c, size_t index, TransformCurve& out, float& lastTime) {
        std::string where = "curves[" + std::to_string(index) + "]";
        if (!c.is_object()) return Fail(where, "expected an object");
        if (!c.contains("path") || !c["path"].is_string()) return Fail(where, "expected a \"path\" string");
        out.path = c["path"].get<std::string>();
        where += " (" + (out.path.empty() ? std::string("the animated object") : out.path) + ")";
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& k = it.key();
            bool ok = true;
            if (k == "path") continue;
            if (k == "position")
                ok = ReadKeys<Vector3, 3>(*it, where + " position", out.position, lastTime);
            else if (k == "rotation")
                ok = ReadKeys<Vector3, 3>(*it, where + " rotation", out.euler, lastTime);
            else if (k == "rotationQuaternion")
                ok = ReadKeys<Quaternion, 4>(*it, where + " rotationQuaternion", out.rotation, lastTime);
            else if (k == "scale")
                ok = ReadKeys<Vector3, 3>(*it, where + " scale", out.scale, lastTime);
            else
                return Fail(where, "unknown key \"" + k + "\"");
            if (!ok) return false;
        }
        if (!out.euler.empty() && !out.rotation.empty())
            return Fail(where, "both \"rotation\" and \"rotationQuaternion\"");
        if (!out.hasPosition() && !out.hasRotation() && !out.hasScale()) return Fail(where, "no keys");
        return true;
    }
};

std::string StemOf(const std::string& label) {
    std::string s = label;
    if (auto p = s.find_last_of('/'); p != std::string::npos) s = s.substr(p + 1);
    for (const char* ext : {".clip.json", ".json"}) {
        size_t n = std::char_traits<char>::length(ext);
        if (s.size() > n && s.compare(s.size() - n, n, ext) == 0) return s.substr(0, s.size() - n);
    }
    return s;
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& doc, const std::string& label,
                                                       std::string& error) {
    ClipReader r{label, error};
    auto refuse = [&](const std::string& where, const std::string& what) {
        r.Fail(where, what);
        return std::shared_ptr<AnimationClip>();
    };
    if (!doc.is_object()) {
        error = label + ": expected a clip object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = StemOf(label);
    bool hasLength = false, hasLoop = false, hasWrap = false;
    float lastTime = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = *it;
        if (k == "name") {
            if (!v.is_string()) return refuse("name", "expected a string");
            clip->name = v.get<std::string>();
        } else if (k == "length") {
            if (!v.is_number() || !(v.get<float>() > 0) || !std::isfinite(v.get<float>()))
                return refuse("length", "expected a positive number of seconds");
            clip->length = v.get<float>();
            hasLength = true;
        } else if (k == "wrapMode") {
            ReadContext ctx;
            if (!FieldCodec<WrapMode>::Read(v, clip->wrapMode, ctx)) return refuse("wrapMode", ctx.error);
            hasWrap = true;
        } else if (k == "loop") {
            if (!v.is_boolean()) return refuse("loop", "expected true or false");
            if (v.get<bool>()) clip->wrapMode = WrapMode::Loop;
            hasLoop = true;
        } else if (k == "curves") {
            if (!v.is_array()) return refuse("curves", "expected an array");
            std::set<std::string> paths;
            clip->curves.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                if (!r.ReadCurve(v[i], i, clip->curves[i], lastTime)) return nullptr;
                if (!paths.insert(clip->curves[i].path).second)
                    return refuse("curves[" + std::to_string(i) + "]",
                                  "path \"" + clip->curves[i].path + "\" is animated twice");
            }
        } else {
            return refuse(k, "unknown key");
        }
    }
    if (hasLoop && hasWrap) return refuse("loop", "give \"loop\" or \"wrapMode\", not both");
    if (!hasLength) clip->length = lastTime;
    if (!(clip->length > 0)) return refuse("length", "no length and no key after time 0");
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& label,
                                                    std::string& error) {
    return ParseJsonAsset<AnimationClip>(text, label, error, &AnimationClip::FromJson);
}

namespace {
const bool kClipLoader = [] {
    RegisterJsonLoader<AnimationClip>(&AnimationClip::FromJson);
    return true;
}();
}  // namespace

}  // namespace ls
