#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ls {

class Object;
// Declared only: a component header pays nothing for JSON. Code that reads or builds JSON includes
// "engine/core/Json.h" (the codecs and the loaders do).
using Json = nlohmann::json;
// JSON whose objects keep their keys in the order written (save dumps, the "Items" wrapper).
using OrderedJson = nlohmann::ordered_json;

// Turns reference texts of a scene file into objects: "#id" (an object of the same file),
// "#id/Type" (a component of it) or an asset path ("templates/Trex.json").
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Returns the GameObject or component named by `text`, or null with `error` set.
    virtual Object* Resolve(std::string_view text, std::string& error) = 0;
};

// Turns objects back into reference texts for dumps.
class ReferenceWriter {
public:
    virtual ~ReferenceWriter() = default;
    virtual Json Write(const Object* target) = 0;
};

struct ReadContext {
    ReferenceResolver* resolver = nullptr;
    std::string error;  // set by a codec that refuses the value
    bool Fail(std::string msg) {
        error = std::move(msg);
        return false;
    }
};

struct WriteContext {
    ReferenceWriter* refs = nullptr;
};

// Maps objects of a copied tree to their copies, so references inside the tree follow the copy.
struct CopyContext {
    std::unordered_map<const Object*, Object*> map;
    Object* Remap(Object* o) const {
        if (!o) return nullptr;
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

// One declared field of a component or record: reads it from scene JSON, writes it for dumps, and copies
// it between two instances of the same type.
class FieldBase {
public:
    FieldBase(std::string name, std::string typeName)
        : name_(std::move(name)), typeName_(std::move(typeName)) {}
    virtual ~FieldBase() = default;
    const std::string& name() const { return name_; }
    const std::string& typeName() const { return typeName_; }

    // `self` points at the object whose type declared the field list.
    virtual bool Read(void* self, const Json& j, ReadContext& ctx) const = 0;
    virtual Json Write(const void* self, WriteContext& ctx) const = 0;
    virtual void Copy(const void* src, void* dst, CopyContext& ctx) const = 0;

private:
    std::string name_;
    std::string typeName_;
};

}  // namespace ls
