#include "engine/render/ScreenDraw.h"

namespace ls {

void ScreenDrawList::Clear() {
    commands_.clear();
    text_.clear();
    order_.clear();
}

ScreenDrawCommand& ScreenDrawList::Add(ScreenDrawKind kind, const Rect& rect, std::string_view text) {
    ScreenDrawCommand& c = commands_.emplace_back();
    c.kind = kind;
    c.rect = rect;
    c.textOffset_ = static_cast<uint32_t>(text_.size());
    c.textLength_ = static_cast<uint32_t>(text.size());
    text_.append(text);
    return c;
}

void ScreenDrawList::Finish() {
    for (ScreenDrawCommand& c : commands_)
        c.text = std::string_view(text_).substr(c.textOffset_, c.textLength_);
    // Stable insertion by depth: passes are short and mostly of one depth, and this never allocates once
    // the index list has grown.
    order_.clear();
    for (uint32_t i = 0; i < commands_.size(); ++i) {
        order_.push_back(i);
        size_t j = order_.size() - 1;
        while (j > 0 && commands_[order_[j - 1]].depth < commands_[i].depth) {
            order_[j] = order_[j - 1];
            --j;
        }
        order_[j] = i;
    }
}

}  // namespace ls
