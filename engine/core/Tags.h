#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ls {

// An interned tag: compared as an id, read back as its exact string.
class Tag {
public:
    Tag() : id_(0) {}
    explicit Tag(std::string_view s);
    const std::string& str() const;
    bool operator==(const Tag& o) const { return id_ == o.id_; }
    bool operator!=(const Tag& o) const { return id_ != o.id_; }
    uint32_t id() const { return id_; }

private:
    uint32_t id_;
};

// Layers 0 to 31 and masks over them.
struct LayerMask {
    int value = -1;
    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    // Every layer but "Ignore Raycast": what a query hits when no mask is given.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

    // -1 when the name is not a layer.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
    static bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1; }
};

}  // namespace ls
