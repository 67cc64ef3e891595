// The sun's shadow map: its depth target and the casters' pass into it.
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/GLDrawHelpers.h"
#include "engine/render/GLPrograms.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/GLShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace ls {

void GLRenderBackend::ResizeShadowMap(int size) {
    if (!shadowTex_) glGenTextures(1, &shadowTex_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // 16 bits: over the box's depth of a few hundred units a step is under a hundredth of a unit, well
    // inside the polygon offset, and the map takes half the memory (a software rasteriser keeps 24-bit
    // depth in 32: 16 MB at 2048 texels against 8).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    // Linear filtering of a comparing sampler blends four comparisons: the first step of soft edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    shadowSize_ = size;
}

bool GLRenderBackend::DrawShadowMap(const CameraView& view, int firstInstance) {
    const ShadowView& sv = view.shadow;
    if (!sv.light || sv.drawCalls.empty()) return false;
    const int size = std::clamp(sv.mapSize, 16, 8192);
    if (size != shadowSize_) ResizeShadowMap(size);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Open meshes (planes, quads) shade from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(p_->shadow.id);
    glUniformMatrix4fv(p_->shadow.lightViewProj, 1, GL_FALSE, sv.worldToShadow.m);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (const DrawCall& call : sv.drawCalls) {
        if (!call.mesh) continue;
        const gl::GpuMesh& gpu =
            cache_.MeshFor(*call.mesh, OwnerOf(sv.items[call.first], call.mesh), instanceVbo_);
        if (gpu.indexCount == 0) continue;
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        SetInstanceRange(firstInstance + call.first);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, call.count);
        ++stats_.drawCalls;
        ++stats_.shadowCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

}  // namespace ls
