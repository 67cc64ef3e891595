/*
 * Draws a frame into offscreen framebuffers through OpenGL 3.3, then resolves it for reading back
 * or presenting. A frame runs from BeginFrame through DrawCamera for each view and DrawScreen to
 * EndFrame; drawing outside that span is ignored. DrawCamera uploads the model matrices of its
 * items and shadow casters, draws the shadow map, clears its rectangle and then replays the view's
 * draw calls. GL state such as depth writes, blending and culling carries over between passes, so
 * each pass sets what it depends on. All of it needs the GL context to be current, destruction
 * included.
 */
#include "engine/render/GLRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/GLDrawHelpers.h"
#include "engine/render/GLPrograms.h"
#include "engine/render/GLShaders.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"

namespace ls {

namespace {
void SetVec4(GLint loc, const Color& c) {
    glUniform4f(loc, c.r, c.g, c.b, c.a);
}

// A ring of soft white, for particles whose material has no picture.
std::shared_ptr<Texture2D> MakeParticleTexture() {
    constexpr int n = 32;
    auto t = std::make_shared<Texture2D>(n, n, Color::clear());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to -1..1 around the middle: x = 0 gives -0.96875 and x = 31 gives
            // 0.96875.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // Eases the linear falloff so it has no hard edge at the centre or rim: a = 0.5 stays
            // 0.5, while a = 0.25 drops to about 0.156. The corners lie beyond distance 1 and are
            // fully transparent.
            t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
}
}  // namespace

std::unique_ptr<GLRenderBackend> GLRenderBackend::Create(const GLBackendOptions& options,
                                                         std::string& error) {
    std::unique_ptr<GLRenderBackend> b(new GLRenderBackend());
    // On failure the partly built backend is destroyed here, and its destructor frees what Init
    // had made by then.
    if (!b->Init(options, error)) return nullptr;
    return b;
}

bool GLRenderBackend::Init(const GLBackendOptions& options, std::string& error) {
    // Epoxy packs the version as major times ten plus minor, so 3.3 reads as 33. This asks the
    // current context, which must exist already.
    const int version = epoxy_gl_version();
    if (version < 33 || !epoxy_is_desktop_gl()) {
        // glGetString may return null, which std::string cannot be built from.
        const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        error = std::string("the context offers ") + (v ? v : "no OpenGL") + ", not OpenGL 3.3 core";
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = renderer ? renderer : "unknown";
    present_ = options.present;

    p_ = std::make_unique<Programs>();
    auto build = [&](GLuint& id, const char* vs, const char* fs, const char* what) {
        std::string why;
        id = gl::BuildProgram(vs, fs, why);
        if (!id) error = std::string(what) + " program: " + why;
        return id != 0;
    };
    // The chain stops at the first program that fails, so the error names that one and is not
    // overwritten by a later one.
    if (!build(p_->mesh.id, gl::kMeshVertex, gl::kMeshFragment, "mesh") ||
        !build(p_->shadow.id, gl::kShadowVertex, gl::kShadowFragment, "shadow") ||
        !build(p_->sky.id, gl::kSkyVertex, gl::kSkyFragment, "sky") ||
        !build(p_->colored.id, gl::kColorVertex, gl::kColorFragment, "line") || !screenPass_.Init(error))
        return false;
    auto& m = p_->mesh;
    // A uniform the shader compiler dropped gives -1, and GL ignores writes to location -1, so
    // these results need no check.
    auto U = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    m.viewProj = U(m.id, "uViewProj"), m.texST = U(m.id, "uTexST"), m.color = U(m.id, "uColor");
    m.tex = U(m.id, "uTex"), m.lit = U(m.id, "uLit"), m.ambient = U(m.id, "uAmbient");
    m.cameraPos = U(m.id, "uCameraPos"), m.lightCount = U(m.id, "uLightCount");
    m.lightPos = U(m.id, "uLightPos"), m.lightDir = U(m.id, "uLightDir"),
    m.lightColor = U(m.id, "uLightColor");
    m.fogMode = U(m.id, "uFogMode"), m.fogColor = U(m.id, "uFogColor"), m.fogParams = U(m.id, "uFogParams");
    m.shadowMap = U(m.id, "uShadowMap"), m.shadowLight = U(m.id, "uShadowLight");
    m.shadowSoft = U(m.id, "uShadowSoft"), m.shadowMatrix = U(m.id, "uShadowMatrix");
    m.shadowTexel = U(m.id, "uShadowTexel");
    m.skyTop = U(m.id, "uSkyTop"), m.skyHorizon = U(m.id, "uSkyHorizon");
    m.water = U(m.id, "uWater"), m.wave = U(m.id, "uWave");
    p_->shadow.lightViewProj = U(p_->shadow.id, "uLightViewProj");
    auto& s = p_->sky;
    s.invViewProj = U(s.id, "uInvViewProj"), s.top = U(s.id, "uTop"), s.horizon = U(s.id, "uHorizon");
    s.bottom = U(s.id, "uBottom"), s.textured = U(s.id, "uTextured"), s.tex = U(s.id, "uTex");
    s.sunDir = U(s.id, "uSunDir"), s.sun = U(s.id, "uSun"), s.stars = U(s.id, "uStars");
    auto& c = p_->colored;
    c.viewProj = U(c.id, "uViewProj"), c.tex = U(c.id, "uTex"), c.color = U(c.id, "uColor");
    c.cameraPos = U(c.id, "uCameraPos"), c.fogMode = U(c.id, "uFogMode"), c.fogColor = U(c.id, "uFogColor");
    c.fogParams = U(c.id, "uFogParams");

    glGenBuffers(1, &instanceVbo_);
    // The sky draws without vertex attributes, but a core profile still demands a bound vertex
    // array.
    glGenVertexArrays(1, &skyVao_);
    // Coloured world vertices (lines, particles): one streamed buffer.
    auto makeStream = [](GLuint& vao, GLuint& vbo, std::initializer_list<int> sizes) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        int total = 0;
        // Sizes 3, 2, 4 make a stride of 9 floats, 36 bytes, with attributes at bytes 0, 12 and
        // 20.
        for (int n : sizes) total += n;
        int a = 0, offset = 0;
        for (int n : sizes) {
            glEnableVertexAttribArray(a);
            // The vertex array remembers the buffer bound at this call. Later uploads refill the
            // same buffer, so the pointers need no second setup.
            glVertexAttribPointer(a++, n, GL_FLOAT, GL_FALSE, total * sizeof(float),
                                  reinterpret_cast<void*>(offset * sizeof(float)));
            offset += n;
        }
        glBindVertexArray(0);
    };
    makeStream(dynamicVao_, dynamicVbo_, {3, 2, 4});

    samples_ = 1;
    // A software rasteriser pays for every sample in full (a 4x frame costs it several times a plain one),
    // so it draws without multisampling.
    const bool software = rendererName_.find("llvmpipe") != std::string::npos ||
                          rendererName_.find("softpipe") != std::string::npos ||
                          rendererName_.find("swrast") != std::string::npos;
    if (options.samples > 1 && !software) {
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // Asking for 8 where the driver allows 4 gives 4. The inner max keeps the upper bound from
        // falling below the lower one, which std::clamp forbids.
        samples_ = std::clamp(options.samples, 1, std::max(1, static_cast<int>(maxSamples)));
    }
    particleTexture_ = MakeParticleTexture();
    // A map exists from the start so the mesh program's shadow sampler always reads a depth texture.
    ResizeShadowMap(1);
    // Triangles wind clockwise seen from their front, and clip space keeps the view's handedness.
    glFrontFace(GL_CW);
    // This only picks the side; DrawMeshes turns culling on, while the sky and coloured passes
    // turn it off.
    glCullFace(GL_BACK);
    // GL holds an error flag until it is read, so one check here can cover the setup calls above.
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL reported an error while setting up";
        return false;
    }
    return true;
}

// The members, and with them the shader programs, are destroyed after this body, so the context
// must stay current until the whole object is gone.
GLRenderBackend::~GLRenderBackend() {
    cache_.Release();
    ReleaseTargets();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    for (GLuint* b : {&instanceVbo_, &dynamicVbo_})
        if (*b) glDeleteBuffers(1, b);
    for (GLuint* a : {&dynamicVao_, &skyVao_})
        if (*a) glDeleteVertexArrays(1, a);
}

void GLRenderBackend::ReleaseTargets() {
    // Without multisampling both names are the same framebuffer, which must be deleted once only.
    if (drawFbo_ && drawFbo_ != resolveFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    for (GLuint* r : {&colorRb_, &depthRb_})
        if (*r) glDeleteRenderbuffers(1, r);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    // Zeroed names make a second release harmless and make the next BeginFrame create targets
    // again.
    drawFbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveColor_ = 0;
    width_ = height_ = 0;
    // The pixels are gone with the targets, so ReadPixels must refuse until another frame has
    // ended.
    hasFrame_ = false;
}

// With multisampling there are two framebuffers: drawing goes to one with multisampled colour and
// depth, and EndFrame resolves its colour into the other. With one sample a single framebuffer
// serves as both.
void GLRenderBackend::ResizeTargets(int w, int h) {
    ReleaseTargets();
    width_ = w;
    height_ = h;
    auto storage = [&](GLuint& rb, int samples, GLenum format) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    };
    // The first attempt uses the current sample count; the second runs only after a multisampled
    // framebuffer was refused.
    for (int attempt = 0; attempt < 2; ++attempt) {
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        storage(resolveColor_, 1, GL_RGBA8);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
        if (samples_ > 1) {
            glGenFramebuffers(1, &drawFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
            storage(colorRb_, samples_, GL_RGBA8);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
        } else {
            drawFbo_ = resolveFbo_;
        }
        // Depth attaches to whichever framebuffer was bound last, the one being drawn to. Its
        // sample count must equal the colour buffer's or the framebuffer is incomplete.
        storage(depthRb_, samples_, GL_DEPTH24_STENCIL8);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE || samples_ == 1) break;
        // The driver will not multisample at this size: draw single-sampled.
        ReleaseTargets();
        // ReleaseTargets zeroed the size, which BeginFrame compares against on the next frame.
        width_ = w;
        height_ = h;
        // The lower count sticks, so later resizes do not try multisampling again.
        samples_ = 1;
    }
}

void GLRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    // A minimised window may report a size of 0, which would leave the framebuffer incomplete; it
    // gets 1 by 1 pixels instead.
    const int w = std::max(1, screenWidth), h = std::max(1, screenHeight);
    if (w != width_ || h != height_ || !drawFbo_) ResizeTargets(w, h);
    stats_ = {};
    frameOpen_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    // glClear obeys both the scissor rectangle and the depth mask, so either one left over from
    // earlier drawing would leave part of the old frame standing.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The program must already be in use, since glUniform writes to the current one. Whatever is not
// the mesh program is taken to be the coloured one, and `lights` may be true only for the mesh
// program because the light uniforms are written to its locations.
void GLRenderBackend::SetFrameUniforms(const CameraView& view, unsigned program, bool lights) {
    const bool meshProgram = program == p_->mesh.id;
    const GLint fogMode = meshProgram ? p_->mesh.fogMode : p_->colored.fogMode;
    const GLint fogColor = meshProgram ? p_->mesh.fogColor : p_->colored.fogColor;
    const GLint fogParams = meshProgram ? p_->mesh.fogParams : p_->colored.fogParams;
    const GLint cameraPos = meshProgram ? p_->mesh.cameraPos : p_->colored.cameraPos;
    const GLint viewProj = meshProgram ? p_->mesh.viewProj : p_->colored.viewProj;
    const Matrix4x4 vp = view.projection * view.worldToCamera;
    glUniformMatrix4fv(viewProj, 1, GL_FALSE, vp.m);
    glUniform3f(cameraPos, view.position.x, view.position.y, view.position.z);
    // A mode of -1 stands for no fog.
    glUniform1i(fogMode, RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) : -1);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(fogColor, fc.r, fc.g, fc.b);
    glUniform3f(fogParams, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance);
    if (!lights) return;
    auto& m = p_->mesh;
    const Color amb = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
    glUniform3f(m.ambient, amb.r, amb.g, amb.b);
    // Directional lights first, then the point and spot lights nearest the camera.
    const LightData* chosen[gl::kMaxLights];
    int n = 0;
    for (const LightData& l : view.lights)
        if (l.type == LightType::Directional && l.intensity > 0 && n < gl::kMaxLights) chosen[n++] = &l;
    // Slots before this index hold directional lights, which a local light never displaces.
    const int firstLocal = n;
    for (const LightData& l : view.lights) {
        if (l.type == LightType::Directional || l.intensity <= 0 || l.range <= 0) continue;
        // Ranks a light by the distance from the camera to the edge of its range, negative when
        // the camera is inside. A light 20 away with range 18 scores 2 and beats one 10 away with
        // range 4, which scores 6.
        const float d = Vector3::Distance(l.position, view.position) - l.range;
        if (n < gl::kMaxLights) {
            chosen[n++] = &l;
            continue;
        }
        // All slots are taken: find the local light with the highest score and replace it if this
        // one scores lower.
        int worst = firstLocal;
        for (int i = firstLocal + 1; i < n; ++i)
            if (Vector3::Distance(chosen[i]->position, view.position) - chosen[i]->range >
                Vector3::Distance(chosen[worst]->position, view.position) - chosen[worst]->range)
                worst = i;
        // When directional lights fill every slot, worst equals n and indexes no chosen light; the
        // first test stops the read.
        if (worst < n && d < Vector3::Distance(chosen[worst]->position, view.position) - chosen[worst]->range)
            chosen[worst] = &l;
    }
    float pos[gl::kMaxLights * 4], dir[gl::kMaxLights * 4], col[gl::kMaxLights * 4];
    for (int i = 0; i < n; ++i) {
        const LightData& l = *chosen[i];
        // The kind travels in the position's fourth component: 0 spot, 1 directional, 2 otherwise.
        const float type = l.type == LightType::Spot ? 0.0f : l.type == LightType::Directional ? 1.0f : 2.0f;
        // A zero direction cannot be normalised, so forward stands in.
        const Vector3 d = l.direction.sqrMagnitude() > 0 ? l.direction.normalized() : Vector3::forward();
        pos[i * 4 + 0] = l.position.x, pos[i * 4 + 1] = l.position.y, pos[i * 4 + 2] = l.position.z;
        pos[i * 4 + 3] = type;
        dir[i * 4 + 0] = d.x, dir[i * 4 + 1] = d.y, dir[i * 4 + 2] = d.z, dir[i * 4 + 3] = l.range;
        col[i * 4 + 0] = l.color.r * l.intensity, col[i * 4 + 1] = l.color.g * l.intensity;
        col[i * 4 + 2] = l.color.b * l.intensity;
        // Cosine of half the cone: a 60 degree spot gives cos 30, about 0.866. The clamp keeps the
        // half angle between 0.5 and 89.5 degrees, so the cosine stays positive.
        col[i * 4 + 3] = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    }
    // Stays -1 when no shadow map was drawn for this view or when the casting light lost its slot
    // above. The index refers to the chosen array, not to view.lights.
    int shadowLight = -1;
    for (int i = 0; i < n && shadowReady_; ++i)
        if (chosen[i]->light && chosen[i]->light == view.shadow.light) shadowLight = i;
    glUniform1i(m.shadowLight, shadowLight);
    glUniform1i(m.shadowMap, 1);
    if (shadowLight >= 0) {
        // Clip space [-1, 1] to the map's [0, 1].
        const Matrix4x4 toMap =
            Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
        glUniformMatrix4fv(m.shadowMatrix, 1, GL_FALSE, (toMap * view.shadow.worldToShadow).m);
        glUniform1i(m.shadowSoft, view.shadow.soft ? 1 : 0);
        // First the size of one texel in map coordinates, then twice the shadow distance shared
        // over the texels: distance 50 on a 2048 map gives about 0.049.
        glUniform2f(m.shadowTexel, 1.0f / shadowSize_, 2.0f * view.shadow.distance / shadowSize_);
    }
    // The map is bound even when no light casts, so the sampler has a depth texture to read. Unit
    // 0 is made active again afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(m.lightCount, n);
    if (n > 0) {
        glUniform4fv(m.lightPos, n, pos);
        glUniform4fv(m.lightDir, n, dir);
        glUniform4fv(m.lightColor, n, col);
    }
}

// The mesh, sky and coloured programs all read their picture from unit 0. Null binds plain white,
// so the sampler is never left with the previous draw's picture.
void GLRenderBackend::BindTexture(const Texture2D* t) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache_.TextureFor(t ? *t : *Texture2D::whiteTexture()));
}

// OpenGL 3.3 has no draw call that takes a first instance, so the matrix attributes 4 to 7 are
// pointed at it instead. A matrix is 64 bytes: instance 3 starts at byte 192 and its second column
// at 208. The mesh's vertex array and the instance buffer must both be bound.
void GLRenderBackend::SetInstanceRange(int firstInstance) {
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(
            4 + c, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
            reinterpret_cast<void*>((static_cast<size_t>(firstInstance) * 16 + c * 4) * sizeof(float)));
}

// Finds the shared pointer behind a raw mesh pointer, to pass on to the cache. The result is null
// when the item has no renderer or its MeshFilter holds a different mesh.
std::shared_ptr<const Mesh> GLRenderBackend::OwnerOf(const DrawItem& item, const Mesh* mesh) {
    if (item.renderer) {
        if (const MeshFilter* f = item.renderer->GetComponent<MeshFilter>(); f && f->mesh.get() == mesh)
            return f->mesh;
    }
    return nullptr;
}

void GLRenderBackend::DrawSky(const CameraView& view) {
    auto& s = p_->sky;
    glUseProgram(s.id);
    Matrix4x4 rotation = view.worldToCamera;
    // Elements 12 to 14 are the translation in this column-major matrix. Without them the sky
    // turns with the camera but does not shift as it moves.
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0;
    const Matrix4x4 inv = (view.projection * rotation).inverse();
    glUniformMatrix4fv(s.invViewProj, 1, GL_FALSE, inv.m);
    const Material* sky = RenderSettings::skybox.get();
    const bool textured = sky && sky->mainTexture;
    SetVec4(s.top, sky ? sky->color : RenderSettings::skyTopColor);
    SetVec4(s.horizon, sky ? sky->horizonColor : RenderSettings::skyHorizonColor);
    SetVec4(s.bottom, sky ? sky->groundColor : RenderSettings::skyBottomColor);
    glUniform1i(s.textured, textured ? 1 : 0);
    glUniform1i(s.tex, 0);
    // The disc of the first shining directional light, seen the other way from where it shines: a warm
    // white by day, the light's own colour (a pale moon) when it is dim.
    const LightData* sun = nullptr;
    for (const LightData& l : view.lights)
        if (l.type == LightType::Directional && l.intensity > 0) {
            sun = &l;
            break;
        }
    // sunSize is the disc's full angle in degrees, so half of it is the radius: 0.5 degrees gives
    // about 0.0044 radians.
    const float radius = RenderSettings::sunSize * 0.5f * Mathf::Deg2Rad;
    if (sun && radius > 0 && sun->direction.sqrMagnitude() > 0) {
        const Vector3 toSun = -sun->direction.normalized();
        const float k = std::clamp(sun->intensity, 0.0f, 1.0f);
        const Color tint = Color::Lerp(sun->color, Color(1.0f, 0.97f, 0.88f), 0.6f);
        glUniform3f(s.sunDir, toSun.x, toSun.y, toSun.z);
        // Brightness runs from 0.6 towards 1: intensity 0.5 gives 0.8, and from 1 upwards it stays
        // at 1. The fourth component is the cosine at the disc's rim.
        glUniform4f(s.sun, tint.r * (0.6f + 0.4f * k), tint.g * (0.6f + 0.4f * k), tint.b * (0.6f + 0.4f * k),
                    std::cos(radius));
    } else {
        // No cosine reaches 2, so no view direction can fall inside the disc.
        glUniform4f(s.sun, 0, 0, 0, 2);
    }
    glUniform1f(s.stars, std::max(0.0f, RenderSettings::starBrightness));
    BindTexture(textured ? sky->mainTexture.get() : nullptr);
    // The sky covers the rectangle first and leaves the freshly cleared depth untouched, so
    // anything drawn later lands in front of it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

// The shadow pass comes after the matrix upload it reads from, and before the framebuffer,
// viewport and scissor are set for the camera's own drawing.
void GLRenderBackend::DrawCamera(const CameraView& view) {
    if (!frameOpen_) return;
    // The camera's rectangle in whole pixels, kept on the frame.
    const int x0 = std::clamp(static_cast<int>(std::lround(view.pixelRect.x)), 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::lround(view.pixelRect.y)), 0, height_);
    const int x1 =
        std::clamp(static_cast<int>(std::lround(view.pixelRect.x + view.pixelRect.width)), 0, width_);
    const int y1 =
        std::clamp(static_cast<int>(std::lround(view.pixelRect.y + view.pixelRect.height)), 0, height_);
    // A rectangle wholly off the frame clamps to nothing. On an 800 wide frame, x = -10 with width
    // 410 keeps pixels 0 to 400.
    if (x1 <= x0 || y1 <= y0) return;
    // One model matrix per mesh item, in item order, so a call's instances are contiguous; the shadow
    // casters' follow the camera's.
    const size_t own = view.items.size(), casters = view.shadow.items.size();
    instanceData_.resize((own + casters) * 16);
    // Lines and particles keep an unused slot, so that an item's index is also its instance number
    // and call.first can be used directly.
    for (size_t i = 0; i < own; ++i)
        if (view.items[i].kind == RendererKind::Mesh)
            std::memcpy(&instanceData_[i * 16], view.items[i].localToWorld.m, sizeof(float) * 16);
    for (size_t i = 0; i < casters; ++i)
        std::memcpy(&instanceData_[(own + i) * 16], view.shadow.items[i].localToWorld.m, sizeof(float) * 16);
    if (!instanceData_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's data
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData_.data());
    }
    // Casters' matrices start at instance `own`, right behind the camera's. The result tells
    // SetFrameUniforms whether the map may be used.
    shadowReady_ = DrawShadowMap(view, static_cast<int>(own));

    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // glClear ignores the viewport but obeys the scissor, so this keeps one camera's clear out of
    // its neighbours' rectangles.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // A depth clear does nothing while depth writes are off.
    glDepthMask(GL_TRUE);
    switch (view.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(view);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            // Colour stays, so this camera draws on top of what earlier ones left.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    // DrawSky switches the depth test off, so it is enabled only after the clear.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Calls are replayed in the order given; blended ones must already come after the opaque ones
    // in the list.
    for (const DrawCall& call : view.drawCalls) {
        switch (call.kind) {
            case RendererKind::Mesh:
                DrawMeshes(view, call);
                break;
            case RendererKind::Line:
                for (int i = call.first; i < call.first + call.count; ++i) DrawLine(view, view.items[i]);
                break;
            case RendererKind::Particles:
                for (int i = call.first; i < call.first + call.count; ++i) DrawParticles(view, view.items[i]);
                break;
        }
    }
    // The scissor would also clip later clears and the blits in EndFrame.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

// Draws one run of consecutive items that share a mesh and a material.
void GLRenderBackend::DrawMeshes(const CameraView& view, const DrawCall& call) {
    if (!call.mesh || !call.material) return;
    const gl::GpuMesh& gpu =
        cache_.MeshFor(*call.mesh, OwnerOf(view.items[call.first], call.mesh), instanceVbo_);
    if (gpu.indexCount == 0) return;
    const Material& mat = *call.material;
    auto& m = p_->mesh;
    glUseProgram(m.id);
    SetFrameUniforms(view, m.id, true);
    SetVec4(m.color, mat.color);
    glUniform4f(m.texST, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                mat.mainTextureOffset.y);
    glUniform1i(m.lit, mat.lit ? 1 : 0);
    glUniform1i(m.tex, 0);
    glUniform1i(m.water, mat.water ? 1 : 0);
    if (mat.water) {
        glUniform4f(m.wave, mat.waveHeight, mat.waveLength, mat.waveSpeed, view.time);
        const Material* sky = RenderSettings::skybox.get();
        // The same choice of sky colours as in DrawSky, so water and sky agree.
        const Color top = sky ? sky->color : RenderSettings::skyTopColor;
        const Color horizon = sky ? sky->horizonColor : RenderSettings::skyHorizonColor;
        glUniform3f(m.skyTop, top.r, top.g, top.b);
        glUniform3f(m.skyHorizon, horizon.r, horizon.g, horizon.b);
    }
    BindTexture(mat.mainTexture.get());
    const bool blend = Blended(mat);
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still hidden by nearer opaque ones, but do not hide what is drawn
        // behind them later.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glEnable(GL_CULL_FACE);
    glBindVertexArray(gpu.vao);
    // SetInstanceRange's attribute pointers take whichever array buffer is bound, so this must
    // come before drawRange.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    auto drawRange = [&](int firstInstance, int count) {
        SetInstanceRange(firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats_.drawCalls;
        ++stats_.meshCalls;
    };
    // Without batching each item gets its own call; the instances and their order are the same,
    // only the call counts differ.
    if (batching) {
        drawRange(call.first, call.count);
    } else {
        for (int i = 0; i < call.count; ++i) drawRange(call.first + i, 1);
    }
    stats_.instances += call.count;
    // 36 indices make 12 triangles, so 10 instances count as 120.
    stats_.triangles += gpu.indexCount / 3 * call.count;
    glBindVertexArray(0);
}

// Uploads the vertices that DrawLine or DrawParticles left in colored_ and draws them as triangles
// already in world space.
void GLRenderBackend::DrawColored(const CameraView& view, const Material& material, const Texture2D* texture,
                                  bool depthWrite) {
    if (colored_.empty()) return;
    auto& c = p_->colored;
    glUseProgram(c.id);
    SetFrameUniforms(view, c.id, false);
    SetVec4(c.color, material.color);
    glUniform1i(c.tex, 0);
    BindTexture(texture);
    // Blending is on even for materials drawn as opaque; only depthWrite sets those apart.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    // Camera-facing quads may wind either way on screen, so neither side can be culled.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(colored_.size() * sizeof(float));
    // Passing null first gives the buffer fresh storage, so the driver need not wait for earlier
    // draws still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, colored_.data());
    // A single quad is 54 floats: 6 vertices, 2 triangles.
    const int vertices = static_cast<int>(colored_.size() / kColoredFloats);
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    ++stats_.drawCalls;
    stats_.triangles += vertices / 3;
    glBindVertexArray(0);
}

void GLRenderBackend::DrawScreen(const ScreenDrawList& list) {
    if (!frameOpen_ || list.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    // The cameras narrowed the viewport to their own rectangles; screen drawing covers the whole
    // frame.
    glViewport(0, 0, width_, height_);
    stats_.drawCalls += screenPass_.Draw(list, width_, height_, cache_);
}

void GLRenderBackend::EndFrame() {
    if (!frameOpen_) return;
    frameOpen_ = false;
    // Averages the samples into the single-sampled target that ReadPixels and presenting read
    // from. With one sample the picture is already there.
    if (drawFbo_ != resolveFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    hasFrame_ = true;
    // Keeps the finished frame's counts, since BeginFrame resets stats_.
    last_ = stats_;
    cache_.EndFrame();
    // With no present callback the frame stays offscreen, where ReadPixels can still fetch it.
    if (present_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        // Framebuffer 0 is the context's default one; it must hold the picture before the callback
        // runs.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        present_();
    }
}

// Returns the last finished frame as tightly packed RGBA, four bytes a pixel, bottom row first as
// GL stores it. When there is no frame the outputs are left unchanged.
bool GLRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!hasFrame_) return false;
    width = width_;
    height = height_;
    // The cast widens the product before it is multiplied out, so a large frame does not overflow
    // int.
    rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

// Blocks until GL has completed every command issued so far.
void GLRenderBackend::Finish() {
    glFinish();
}

bool GLRenderBackend::Screenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        error = path + ": no frame has been drawn yet";
        return false;
    }
    return WritePng(path, rgba.data(), w, h, error);
}

}  // namespace ls
