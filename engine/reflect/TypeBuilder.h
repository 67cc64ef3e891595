/*
 * Builds the type-erased field and operation lists that loading, dumping and copying run on. A
 * type's Describe is called with a TypeBuilder, which wraps each member pointer in a MemberField
 * and each method pointer in a lambda taking a void pointer. Components pass through
 * RegisterComponent, which fills their ComponentType; plain records get a field list on first use,
 * and a FieldCodec that lets them nest inside other fields. Both rely on the void pointer
 * addressing the described type itself, never a base of it.
 */
#pragma once
// Declaring fields and operations of a component or value record, once, in its Describe:
//
//   template <class B>
//   static void Describe(B& b) {
//       Base::Describe(b);                        // inherited fields first
//       b.Field("bulletSpeed", &GunKit::bulletSpeed);
//       b.Method("Shoot", &GunKit::Shoot);
//   }
//
// and registering a component class in its source file with LS_COMPONENT(GunKit).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/reflect/Codec.h"

namespace ls {

namespace detail {
// Message arguments convert between numbers and booleans; other kinds must match.
bool ConvertArg(const MessageArg& arg, float& out);
bool ConvertArg(const MessageArg& arg, int& out);
bool ConvertArg(const MessageArg& arg, bool& out);
bool ConvertArg(const MessageArg& arg, std::string& out);
bool ConvertArg(const MessageArg& arg, Object*& out);
bool ConvertArg(const MessageArg& arg, GameObject*& out);

// Top is the type being described and O the class that declares the member, which may be a base of
// Top. Both are kept because the void pointer can only be cast back to the type it was made from.
template <class Top, class O, class T>
class MemberField final : public FieldBase {
public:
    MemberField(std::string name, T O::*member)
        : FieldBase(std::move(name), FieldCodec<T>::Name()), m_(member) {}
    bool Read(void* self, const Json& j, ReadContext& ctx) const override {
        return FieldCodec<T>::Read(j, Get(self), ctx);
    }
    Json Write(const void* self, WriteContext& ctx) const override {
        // The const_cast only lets Get serve both directions; the codec's Write takes the value by
        // const reference.
        return FieldCodec<T>::Write(Get(const_cast<void*>(self)), ctx);
    }
    void Copy(const void* src, void* dst, CopyContext& ctx) const override {
        FieldCodec<T>::Copy(Get(const_cast<void*>(src)), Get(dst), ctx);
    }

private:
    // The cast goes to Top first and then up to O, so the compiler applies any base offset.
    // Casting the void pointer directly to O would miss that offset.
    T& Get(void* self) const { return static_cast<O*>(static_cast<Top*>(self))->*m_; }
    T O::*m_;
};
}  // namespace detail

template <class Top>
class TypeBuilder {
public:
    TypeBuilder(std::vector<std::unique_ptr<FieldBase>>& fields, std::vector<MethodEntry>* methods)
        : fields_(fields), methods_(methods) {}

    template <class O, class T>
    TypeBuilder& Field(const char* name, T O::*member) {
        static_assert(std::is_base_of_v<O, Top>, "the field must belong to the described type or a base");
        static_assert(HasCodec<T>, "no codec for this field type");
        // A repeated name replaces the earlier entry in place, so the field keeps its position in
        // the order and the list holds one entry per name. Describing the base first is what makes
        // the subclass win.
        for (auto& f : fields_)
            if (f->name() == name) {
                f = std::make_unique<detail::MemberField<Top, O, T>>(name, member);  // a subclass redeclares
                return *this;
            }
        fields_.push_back(std::make_unique<detail::MemberField<Top, O, T>>(name, member));
        return *this;
    }

    template <class O>
    TypeBuilder& Method(const char* name, void (O::*fn)()) {
        // The method list is null for records, whose operations are then ignored.
        if (methods_)
            Add({name, false,
                 [fn](void* self, const MessageArg&) { (static_cast<O*>(static_cast<Top*>(self))->*fn)(); }});
        return *this;
    }
    // The argument type loses const and reference, so a method taking const std::string& gets a
    // local std::string. What remains must match a ConvertArg overload exactly, because each takes
    // its output by non-const reference; a double parameter does not compile.
    template <class O, class A>
    TypeBuilder& Method(const char* name, void (O::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        if (methods_)
            Add({name, true, [fn](void* self, const MessageArg& arg) {
                     // The result of the conversion is not checked and the method is called either
                     // way, so the argument starts value-initialised: zero, false, empty or null.
                     Arg a{};
                     detail::ConvertArg(arg, a);
                     (static_cast<O*>(static_cast<Top*>(self))->*fn)(a);
                 }});
        return *this;
    }

private:
    // Names are unique here too: a later method replaces an earlier one, even when one takes an
    // argument and the other does not.
    void Add(MethodEntry e) {
        for (auto& m : *methods_)
            if (m.name == e.name) {
                m = std::move(e);
                return;
            }
        methods_->push_back(std::move(e));
    }
    std::vector<std::unique_ptr<FieldBase>>& fields_;
    std::vector<MethodEntry>* methods_;
};

// Components are excluded even when they have a Describe, so this codec never treats one as a
// nested value.
template <class T>
concept DescribedRecord = !std::is_base_of_v<Component, T> && requires(TypeBuilder<T> & b) {
    T::Describe(b);
};

// The field list of a value record, made once.
template <class T>
const std::vector<std::unique_ptr<FieldBase>>& RecordFields() {
    // The static initialiser runs once per record type, even with several threads. The list is
    // never freed, so it stays usable while other statics are destroyed.
    static const auto* fields = [] {
        auto* f = new std::vector<std::unique_ptr<FieldBase>>();
        TypeBuilder<T> b(*f, nullptr);
        T::Describe(b);
        return f;
    }();
    return *fields;
}

namespace detail {
bool ReadRecord(const std::vector<std::unique_ptr<FieldBase>>& fields, void* self, const Json& j,
                ReadContext& ctx);
Json WriteRecord(const std::vector<std::unique_ptr<FieldBase>>& fields, const void* self, WriteContext& ctx);
}  // namespace detail

// Nested value records: a JSON object of their fields; missing fields keep their defaults.
template <class T>
requires DescribedRecord<T>
struct FieldCodec<T, void> {
    static std::string Name() { return detail::DemangledName(typeid(T)); }
    static bool Read(const Json& j, T& v, ReadContext& ctx) {
        return detail::ReadRecord(RecordFields<T>(), &v, j, ctx);
    }
    static Json Write(const T& v, WriteContext& ctx) {
        return detail::WriteRecord(RecordFields<T>(), &v, ctx);
    }
    static void Copy(const T& s, T& d, CopyContext& ctx) {
        // Copies field by field instead of assigning, so references inside the record go through
        // the CopyContext and follow the copied tree. Members that Describe does not list are left
        // as they were in the destination.
        for (const auto& f : RecordFields<T>()) f->Copy(&s, &d, ctx);
    }
};

template <class T>
bool RegisterComponent(const char* name) {
    ComponentType& t = ComponentTypeOf<T>();
    std::string n = name;
    // Keeps only the part after the last "::", so "ls::Camera" is registered as "Camera".
    if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
    t.name = n;
    // A class without a usable Describe is still registered, with nothing added to its lists.
    if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
        TypeBuilder<T> b(t.fields, &t.methods);
        T::Describe(b);
    }
    // Comes last, so the type already has its name, fields and methods when it is registered.
    ComponentType::Register(t);
    return true;
}

// Two steps are needed so that __LINE__ expands before pasting; pasted directly, every
// registration in a source file would get the same variable name.
#define LS_CONCAT_INNER(a, b) a##b
#define LS_CONCAT(a, b) LS_CONCAT_INNER(a, b)
// Registers a component class under its own name, with its declared fields and operations.
#define LS_COMPONENT(T)                                                                \
    [[maybe_unused]] static const bool LS_CONCAT(ls_component_registered_, __LINE__) = \
        ::ls::RegisterComponent<T>(#T)

}  // namespace ls
