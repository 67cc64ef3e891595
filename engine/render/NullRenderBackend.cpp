/*
 * Records what a frame would have drawn as counts and lists of pointers. BeginFrame resets the
 * counters, DrawCamera and DrawScreen add to current_, and EndFrame swaps it into last_, which
 * lastFrame() returns. A frame in progress is therefore not visible to readers until EndFrame.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Mesh.h"

namespace ls {

bool RecordedCamera::Sees(const Renderer* r) const {
    return std::find(visible.begin(), visible.end(), r) != visible.end();
}

const RecordedCamera* RecordedFrame::Find(const Camera* c) const {
    for (const auto& rc : cameras)
        if (rc.camera == c) return &rc;
    return nullptr;
}

void NullRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    current_.frame = Time::frameCount;
    current_.width = screenWidth;
    current_.height = screenHeight;
    current_.screenCommands = 0;
    used_ = 0;
}

void NullRenderBackend::DrawCamera(const CameraView& view) {
    // Slots from earlier frames are reused, so every field has to be overwritten below and both
    // lists cleared, or old data would show through.
    if (used_ == current_.cameras.size()) current_.cameras.emplace_back();
    RecordedCamera& rc = current_.cameras[used_++];
    rc.camera = view.camera;
    rc.clearFlags = view.clearFlags;
    rc.clearColor = view.clearColor;
    rc.pixelRect = view.pixelRect;
    rc.visible.clear();
    rc.triangles = 0;
    for (const DrawItem& it : view.items) {
        rc.visible.push_back(it.renderer);
        if (it.mesh) rc.triangles += static_cast<int>(it.mesh->triangles.size() / 3);
    }
    rc.drawCalls = static_cast<int>(view.drawCalls.size());
    rc.shadowLight = view.shadow.light;
    rc.shadowCasters.clear();
    for (const DrawItem& it : view.shadow.items) rc.shadowCasters.push_back(it.renderer);
    rc.shadowCalls = static_cast<int>(view.shadow.drawCalls.size());
}

void NullRenderBackend::DrawScreen(const ScreenDrawList& list) {
    current_.screenCommands += static_cast<int>(list.size());
}

void NullRenderBackend::EndFrame() {
    // Swap keeps both frames' storage, so recording does not allocate in steady use.
    std::swap(current_, last_);
    // After the swap last_ is the frame just recorded. Slots beyond used_ are leftovers: with
    // three slots and two cameras drawn, the third is cut off.
    last_.cameras.resize(used_);
    ++framesDrawn_;
}

bool NullRenderBackend::Screenshot(const std::string& path, std::string& error) {
    error = path + ": no picture is drawn without a window";
    return false;
}

}  // namespace ls
