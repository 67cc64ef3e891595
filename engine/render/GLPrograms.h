/*
 * Keeps the GL names of four linked programs and their uniform locations, so passes need not look
 * names up while drawing. GLRenderBackend::Init fills it in.
 */
#pragma once
// The backend's shader programs and their uniform locations, shared by the sources of its passes.
#include <epoxy/gl.h>

#include "engine/render/GLRenderBackend.h"

namespace ls {

struct GLRenderBackend::Programs {
    struct Mesh {
        // Zero means not built. The locations below have no initial value and may be read only
        // after Init.
        GLuint id = 0;
        GLint viewProj, texST, color, tex, lit, ambient, cameraPos, lightCount, lightPos, lightDir,
            lightColor, fogMode, fogColor, fogParams, shadowMap, shadowLight, shadowSoft, shadowMatrix,
            shadowTexel, skyTop, skyHorizon, water, wave;
    } mesh;
    struct Shadow {
        GLuint id = 0;
        GLint lightViewProj;
    } shadow;
    struct Sky {
        GLuint id = 0;
        GLint invViewProj, top, horizon, bottom, textured, tex, sunDir, sun, stars;
    } sky;
    struct Colored {
        GLuint id = 0;
        GLint viewProj, tex, color, cameraPos, fogMode, fogColor, fogParams;
    } colored;

    // Needs the GL context to be current.
    ~Programs() {
        for (GLuint p : {mesh.id, shadow.id, sky.id, colored.id})
            if (p) glDeleteProgram(p);
    }
};

}  // namespace ls
