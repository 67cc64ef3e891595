#pragma once
#include <algorithm>
#include <vector>

namespace ls {

// The enabled components of one kind, kept in creation order (instance ids grow with creation), so
// "the first camera" and the drawing order do not depend on when each was last switched on.
template <class T>
class LiveList {
public:
    void Add(T* p) {
        auto it = std::lower_bound(items_.begin(), items_.end(), p, [](const T* a, const T* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        if (it != items_.end() && *it == p) return;
        items_.insert(it, p);
    }
    void Remove(T* p) {
        auto it = std::find(items_.begin(), items_.end(), p);
        if (it != items_.end()) items_.erase(it);
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace ls
