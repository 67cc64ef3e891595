/*
 * Keeps the process-wide list of engine services in ascending order, from which a World creates
 * its own set.
 */
#include "engine/core/Subsystem.h"

#include <algorithm>

namespace ls {

namespace {
std::vector<SubsystemInfo>& Infos() {
    // Function-local, so it is built on first use, whichever file registers first.
    static std::vector<SubsystemInfo> v;
    return v;
}
}  // namespace

bool RegisterSubsystem(SubsystemInfo info) {
    auto& v = Infos();
    v.push_back(std::move(info));
    std::stable_sort(v.begin(), v.end(),
                     [](const SubsystemInfo& a, const SubsystemInfo& b) { return a.order < b.order; });
    return true;
}

const std::vector<SubsystemInfo>& RegisteredSubsystems() {
    return Infos();
}

}  // namespace ls
