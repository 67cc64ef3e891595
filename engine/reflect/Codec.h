#pragma once
// How each kind of field value is read from scene JSON, written to dumps and copied between instances.
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/reflect/Field.h"

namespace ls {

// Names for the values of an enum, so scenes may write them by name. Specialise for an enum:
//   template <> struct EnumNames<ModeType> { static constexpr std::array<const char*, 3> names{...}; };
template <class E>
struct EnumNames;

template <class T, class = void>
struct FieldCodec;

template <class T>
concept HasCodec = requires {
    FieldCodec<T>::Name();
};

namespace detail {
template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::names)>> : std::true_type {};

bool ReadFloats(const Json& j, float* out, int n, int minCount, ReadContext& ctx, const char* what);
Json WriteFloats(const float* v, int n);
// A JSON number as a float, refusing one beyond the float range (which cannot be converted).
bool ReadFloat(const Json& j, float& out);
// A JSON number as a whole number within [lo, hi]; a float only when it is whole. Checked before any
// conversion, so a value out of range is refused, never wrapped.
bool ReadWhole(const Json& j, long double lo, long double hi, long double& out);

template <class T>
bool ReadInteger(const Json& j, T& v, ReadContext& ctx) {
    using L = std::numeric_limits<T>;
    long double w = 0;
    if (!ReadWhole(j, static_cast<long double>(L::min()), static_cast<long double>(L::max()), w))
        return ctx.Fail("expected a whole number from " + std::to_string(L::min()) + " to " +
                        std::to_string(L::max()));
    v = static_cast<T>(w);
    return true;
}
}  // namespace detail

// Values copied by assignment.
template <class T>
struct PlainCopy {
    static void Copy(const T& s, T& d, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static std::string Name() { return "bool"; }
    static bool Read(const Json& j, bool& v, ReadContext& ctx) {
        if (!j.is_boolean()) return ctx.Fail("expected true or false");
        v = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
    static std::string Name() { return "int"; }
    static bool Read(const Json& j, T& v, ReadContext& ctx) { return detail::ReadInteger(j, v, ctx); }
    static Json Write(const T& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static std::string Name() { return "float"; }
    static bool Read(const Json& j, T& v, ReadContext& ctx) {
        if (!j.is_number()) return ctx.Fail("expected a number");
        if constexpr (std::is_same_v<T, float>) {
            if (!detail::ReadFloat(j, v))
                return ctx.Fail("expected a number within the float range (3.4e38)");
        } else {
            v = j.get<T>();
        }
        return true;
    }
    static Json Write(const T& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
    static std::string Name() { return "enum"; }
    static bool Read(const Json& j, T& v, ReadContext& ctx) {
        using U = std::underlying_type_t<T>;
        if constexpr (detail::HasEnumNames<T>::value) {
            // By name, or by the number of a named value: nothing else is a value of the enum.
            const auto& names = EnumNames<T>::names;
            std::string allowed;
            for (size_t i = 0; i < names.size(); ++i) allowed += (i ? ", " : "") + std::string(names[i]);
            allowed += " or 0 to " + std::to_string(names.size() - 1);
            if (j.is_string()) {
                for (size_t i = 0; i < names.size(); ++i)
                    if (j.get<std::string>() == names[i]) {
                        v = static_cast<T>(i);
                        return true;
                    }
                return ctx.Fail("unknown value \"" + j.get<std::string>() + "\" (expected " + allowed + ")");
            }
            long double w = 0;
            if (j.is_number() && detail::ReadWhole(j, 0, static_cast<long double>(names.size() - 1), w)) {
                v = static_cast<T>(static_cast<U>(w));
                return true;
            }
            if (j.is_number())
                return ctx.Fail("value " + j.dump() + " has no name (expected " + allowed + ")");
            return ctx.Fail("expected " + allowed);
        } else {
            U u{};
            if (!j.is_number()) return ctx.Fail("expected an enum value");
            if (!detail::ReadInteger(j, u, ctx)) return false;
            v = static_cast<T>(u);
            return true;
        }
    }
    static Json Write(const T& v, WriteContext&) {
        if constexpr (detail::HasEnumNames<T>::value) {
            size_t i = static_cast<size_t>(v);
            if (i < EnumNames<T>::names.size()) return EnumNames<T>::names[i];
        }
        return static_cast<int>(v);
    }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static std::string Name() { return "string"; }
    static bool Read(const Json& j, std::string& v, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a string");
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

#define LS_FLOAT_TUPLE_CODEC(Type, N, MinN, TypeName)                                           \
    template <>                                                                                 \
    struct FieldCodec<Type> : PlainCopy<Type> {                                                 \
        static std::string Name() { return TypeName; }                                          \
        static bool Read(const Json& j, Type& v, ReadContext& ctx) {                            \
            return detail::ReadFloats(j, reinterpret_cast<float*>(&v), N, MinN, ctx, TypeName); \
        }                                                                                       \
        static Json Write(const Type& v, WriteContext&) {                                       \
            return detail::WriteFloats(reinterpret_cast<const float*>(&v), N);                  \
        }                                                                                       \
    };
LS_FLOAT_TUPLE_CODEC(Vector2, 2, 2, "Vector2")
LS_FLOAT_TUPLE_CODEC(Vector3, 3, 3, "Vector3")
LS_FLOAT_TUPLE_CODEC(Vector4, 4, 4, "Vector4")
LS_FLOAT_TUPLE_CODEC(Rect, 4, 4, "Rect")
#undef LS_FLOAT_TUPLE_CODEC

// Colours: [r, g, b] or [r, g, b, a], or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static std::string Name() { return "Color"; }
    static bool Read(const Json& j, Color& v, ReadContext& ctx);
    static Json Write(const Color& v, WriteContext&) { return detail::WriteFloats(&v.r, 4); }
};

// Rotations: Euler degrees [x, y, z], or a quaternion {"x":..,"y":..,"z":..,"w":..}.
template <>
struct FieldCodec<Quaternion> : PlainCopy<Quaternion> {
    static std::string Name() { return "Quaternion"; }
    static bool Read(const Json& j, Quaternion& v, ReadContext& ctx);
    static Json Write(const Quaternion& v, WriteContext&);
};

// Curves: [[time, value, inTangent, outTangent], ...] (tangents optional).
template <>
struct FieldCodec<AnimationCurve> : PlainCopy<AnimationCurve> {
    static std::string Name() { return "AnimationCurve"; }
    static bool Read(const Json& j, AnimationCurve& v, ReadContext& ctx);
    static Json Write(const AnimationCurve& v, WriteContext&);
};

template <>
struct FieldCodec<LayerMask> : PlainCopy<LayerMask> {
    static std::string Name() { return "LayerMask"; }
    static bool Read(const Json& j, LayerMask& v, ReadContext& ctx);
    static Json Write(const LayerMask& v, WriteContext&) { return v.value; }
};

namespace detail {
// Reads a reference text into an object; null JSON is the empty reference.
bool ReadReference(const Json& j, Object*& out, ReadContext& ctx);
// Adapts a resolved object to the wanted kind: the object itself, its transform, or a component of it.
template <class T>
T* AdaptReference(Object* o) {
    if (!o) return nullptr;
    if (auto* t = dynamic_cast<T*>(o)) return t;
    GameObject* go = dynamic_cast<GameObject*>(o);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return go->transform();
    } else {
        return go->GetComponent<T>();
    }
}
}  // namespace detail

// References to objects, transforms and components: "#id", "#id/Type", a template path, or null.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Name() {
        return "Ref<" + std::string(std::is_same_v<T, GameObject> ? "GameObject" : "Component") + ">";
    }
    static bool Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        Object* o = nullptr;
        if (!detail::ReadReference(j, o, ctx)) return false;
        if (!o) {
            v.reset();
            return true;
        }
        T* t = detail::AdaptReference<T>(o);
        if (!t) return ctx.Fail("reference \"" + j.get<std::string>() + "\" is not of the wanted kind");
        v.reset(t);
        return true;
    }
    static Json Write(const Ref<T>& v, WriteContext& ctx) {
        T* t = v.get();
        if (!t || !ctx.refs) return nullptr;
        return ctx.refs->Write(t);
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, CopyContext& ctx) {
        T* t = s.get();
        d.reset(t ? static_cast<T*>(ctx.Remap(t)) : nullptr);
    }
};

// How a dump writes an asset made in code rather than loaded from a file; reading it back gives null.
inline constexpr const char* kGeneratedAsset = "<generated>";

// Assets shared by every user: a path under the asset folder, or null.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::string Name() { return "asset"; }
    static bool Read(const Json& j, std::shared_ptr<T>& v, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected an asset path");
        if (j.get_ref<const std::string&>() == kGeneratedAsset) {
            v.reset();  // made in code by its owner, which makes it again
            return true;
        }
        std::string err;
        v = Assets::Load<T>(j.get<std::string>(), err);
        if (!v) return ctx.Fail(err);
        return true;
    }
    static Json Write(const std::shared_ptr<T>& v, WriteContext&) {
        if (!v) return nullptr;
        return v->path.empty() ? Json(kGeneratedAsset) : Json(v->path);
    }
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CopyContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Name() { return FieldCodec<T>::Name() + "[]"; }
    static bool Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Fail("expected an array");
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], out[i], ctx)) {
                ctx.error = "[" + std::to_string(i) + "]: " + ctx.error;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CopyContext& ctx) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], ctx);
    }
};

// Persistent listeners: [{"target": "#id", "type": "Component", "method": "Name", "arg": value}].
template <>
struct FieldCodec<Event> {
    static std::string Name() { return "Event"; }
    static bool Read(const Json& j, Event& v, ReadContext& ctx);
    static Json Write(const Event& v, WriteContext& ctx);
    static void Copy(const Event& s, Event& d, CopyContext& ctx);
};

}  // namespace ls
