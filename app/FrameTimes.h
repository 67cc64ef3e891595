#pragma once
#include <cstdint>
#include <vector>

namespace ls::app {

// Frame times in a histogram of whole microseconds whose memory is all taken when it is made: a soak's
// hours of frames kept one by one would grow the very memory the soak measures.
class FrameTimes {
public:
    FrameTimes();
    void Add(float ms);
    // The time below which the share `q` of the frames fell, as a sorted list's element at q × count
    // (to the microsecond; frames of 50 ms and more count as 50); 0 with no frames.
    float At(double q) const;
    float max() const { return max_; }
    uint64_t count() const { return count_; }

private:
    static constexpr int kBins = 50000;  // 1 µs each
    std::vector<uint32_t> bins_;
    uint64_t count_ = 0;
    float max_ = 0;
};

}  // namespace ls::app
