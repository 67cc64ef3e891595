#include "engine/core/Tags.h"

#include <array>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ls {

namespace {
// Looks names up by view, so finding a known tag allocates nothing.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct TagTable {
    std::deque<std::string> names{"Untagged"};  // stable addresses for str()
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> ids{{"Untagged", 0}};
    std::mutex mutex;
};
TagTable& Tags() {
    static TagTable t;
    return t;
}

const std::array<std::string, 32>& LayerNames() {
    static const std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        // Scenery the action camera may pass through without being blocked.
        n[11] = "CameraPassThrough";
        // Layers bullets never hit (with Ignore Raycast and Water).
        n[26] = "BulletIgnoreA";
        n[27] = "BulletIgnoreB";
        n[29] = "BulletIgnoreC";
        for (int i = 0; i < 32; ++i)
            if (n[i].empty()) n[i] = "Layer" + std::to_string(i);
        return n;
    }();
    return names;
}
}  // namespace

Tag::Tag(std::string_view s) {
    TagTable& t = Tags();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.ids.find(s);
    if (it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<uint32_t>(t.names.size());
    t.names.emplace_back(s);
    t.ids.emplace(std::string(s), id_);
}

const std::string& Tag::str() const {
    // Names are only appended, and a deque keeps existing elements in place.
    return Tags().names[id_];
}

int LayerMask::NameToLayer(std::string_view name) {
    const auto& n = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= 32) return empty;
    return LayerNames()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int m = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) m |= 1 << l;
    }
    return m;
}

}  // namespace ls
