#pragma once
// MS-NRBF (".NET Remoting Binary Format"): the stream the .NET binary formatter writes.
//
// A small object-graph model (classes with typed members, single-dimension arrays of references,
// strings) with a writer that reproduces the formatter's bytes (object ids, record order, member
// type information) and a reader that checks every length, count and id against the input.
//
// Supported records: SerializationHeader, BinaryLibrary, ClassWithMembersAndTypes,
// SystemClassWithMembersAndTypes, ClassWithId, BinaryObjectString, MemberPrimitiveTyped,
// MemberReference, BinaryArray (single, rank 1), ArraySingleObject, ObjectNull,
// ObjectNullMultiple256, ObjectNullMultiple, MessageEnd. Primitives: Boolean, Int32, Single.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ls::nrbf {

// The full name the platform gives the game's own code library; a class's library by default.
inline constexpr std::string_view kGameCodeLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Bad input for the reader. The message says what was wrong and at which byte offset.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PrimitiveType : std::uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The declared type of a member or of an array's elements.
struct TypeInfo {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
    std::string className;                           // Class, SystemClass ("GunData", "GunData[]")
    std::string library;                             // Class

    static TypeInfo Int32() { return {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo Single() { return {BinaryType::Primitive, PrimitiveType::Single, {}, {}}; }
    static TypeInfo Boolean() { return {BinaryType::Primitive, PrimitiveType::Boolean, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, {}, {}, {}}; }
    static TypeInfo Object() { return {BinaryType::Object, {}, {}, {}}; }
    static TypeInfo Class(std::string name, std::string library = std::string(kGameCodeLibrary)) {
        return {BinaryType::Class, {}, std::move(name), std::move(library)};
    }
    // Compares only what the kind uses.
    bool operator==(const TypeInfo& o) const;
};

struct MemberInfo {
    std::string name;
    TypeInfo type;
    bool operator==(const MemberInfo&) const = default;
};

// A class's metadata, shared by all its instances. An empty library means the platform's own
// (a "system" class).
struct ClassInfo {
    std::string name;
    std::string library = std::string(kGameCodeLibrary);
    std::vector<MemberInfo> members;

    // Index of the member, or -1.
    int IndexOf(std::string_view member) const;
};

struct ClassObject;
struct ArrayObject;
using ClassPtr = std::shared_ptr<ClassObject>;
using ArrayPtr = std::shared_ptr<ArrayObject>;

// A member or array item. Strings are plain values: each occurrence is its own string object in the
// stream, as when the formatter meets distinct string instances.
using Value = std::variant<std::nullptr_t, std::int32_t, float, bool, std::string, ClassPtr, ArrayPtr>;

struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values;  // one per member, in declaration order

    // Values start as 0, 0.0, false or null according to each member's type.
    explicit ClassObject(std::shared_ptr<const ClassInfo> classInfo);

    // The member's value, or nullptr when the class has no such member.
    const Value* Get(std::string_view member) const;
    // Throws std::invalid_argument when the class has no such member.
    void Set(std::string_view member, Value value);
};

struct ArrayObject {
    TypeInfo element;  // Class (written as BinaryArray) or Object (written as ArraySingleObject)
    std::vector<Value> items;
};

// Serializes the graph under `root` (a class object or an array) exactly as the .NET binary formatter
// does. Throws std::invalid_argument when a value does not fit its declared type.
std::vector<std::uint8_t> Write(const Value& root);

// Reads one graph. Throws nrbf::Error for anything but a well-formed stream: truncation, unknown or
// misplaced records, lengths or counts beyond the input, duplicate or dangling ids, reference cycles,
// nesting deeper than kMaxDepth. Memory used stays within a small multiple of the input's size.
// Bytes after the message-end record are ignored, as the formatter ignores them.
Value Read(std::span<const std::uint8_t> bytes);

inline constexpr int kMaxDepth = 64;

// Structural equality of two graphs (class names, libraries, member types and values, array items).
bool Equivalent(const Value& a, const Value& b);

}  // namespace ls::nrbf
