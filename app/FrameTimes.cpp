/*
 * Turns frame times into percentiles at a fixed cost: each time raises one microsecond-wide bin,
 * and a percentile walks the bins from the shortest up.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace ls::app {

FrameTimes::FrameTimes() : bins_(kBins, 0) {}

void FrameTimes::Add(float ms) {
    const float us = std::max(0.0f, ms) * 1000.0f;
    const int bin = us >= static_cast<float>(kBins - 1) ? kBins - 1 : static_cast<int>(us);
    ++bins_[bin];
    ++count_;
    max_ = std::max(max_, ms);
}

float FrameTimes::At(double q) const {
    if (count_ == 0) return 0;
    // With 4 frames and q 0.5 this is index 2, the third shortest; q 1 is held to the last frame.
    const auto index = std::min(count_ - 1, static_cast<uint64_t>(q * static_cast<double>(count_)));
    uint64_t seen = 0;
    for (int b = 0; b < kBins; ++b) {
        seen += bins_[b];
        if (seen > index) return static_cast<float>(b) / 1000.0f;
    }
    return static_cast<float>(kBins - 1) / 1000.0f;
}

}  // namespace ls::app
