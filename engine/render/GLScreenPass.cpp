/*
 * Turns a list of 2D commands into textured triangles and draws them in batches. Draw sets the GL
 * state, walks the list in its drawing order, gets each texture from the resource cache and hands
 * rectangles, glyphs or radial fans on to be appended to one vertex array. Pending vertices all
 * belong to the texture in `bound_`; a change of texture flushes them first, which keeps the order
 * on screen. Init must have succeeded before Draw, and the context must be current for both and
 * for the destructor.
 */
#include "engine/render/GLScreenPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/GLResources.h"
#include "engine/render/GLShaders.h"
#include "engine/render/Texture2D.h"

namespace ls::gl {

namespace {
constexpr int kScreenFloats = 8;  // position 2, uv 2, colour 4
}  // namespace

ScreenPass::~ScreenPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// On failure nothing but `error` is set, and the destructor has nothing to delete.
bool ScreenPass::Init(std::string& error) {
    std::string why;
    program_ = BuildProgram(kScreenVertex, kScreenFragment, why);
    if (!program_) {
        error = "2D program: " + why;
        return false;
    }
    screenLoc_ = glGetUniformLocation(program_, "uScreen");
    texLoc_ = glGetUniformLocation(program_, "uTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Locations 0 to 2 of kScreenVertex; the sizes must add up to kScreenFloats.
    const int sizes[3] = {2, 2, 4};
    int offset = 0;
    for (int a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kScreenFloats * sizeof(float),
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += sizes[a];
    }
    glBindVertexArray(0);
    return true;
}

// Relies on the program and vertex array that Draw has bound. Doing nothing when empty covers the
// first texture change, when `bound_` is still 0.
void ScreenPass::Flush(unsigned texture) {
    if (vertices_.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(float));
    // New storage for each batch lets the driver leave the old one to draws still in flight
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kScreenFloats));
    ++calls_;
    vertices_.clear();
}

// Needs a rect of non-zero width and height, since the uv computation divides by both; Draw skips
// the others.
void ScreenPass::RadialFill(const ScreenDrawCommand& cmd, unsigned texture) {
    const float amount = Mathf::Clamp01(cmd.fillAmount);
    if (amount <= 0) return;
    if (texture != bound_) {
        Flush(bound_);
        bound_ = texture;
    }
    // A fan from the centre out to the rect's edge, starting at the origin side and sweeping the filled part
    // of the turn. Angles are counter-clockwise as seen on the screen, 0 pointing right.
    const Rect& r = cmd.rect;
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Bottom, right, top, left, in degrees.
    const float origins[4] = {-90, 0, 90, 180};
    const float start = origins[std::clamp(cmd.fillOrigin, 0, 3)] * Mathf::Deg2Rad;
    const float sweep = amount * 2 * Mathf::PI * (cmd.fillClockwise ? -1.0f : 1.0f);
    const Color& c = cmd.tint;
    auto vertex = [&](float x, float y) {
        const float u = cmd.uv.x + (x - r.x) / r.width * cmd.uv.width;
        const float v = cmd.uv.y + (1.0f - (y - r.y) / r.height) * cmd.uv.height;
        const float f[kScreenFloats] = {x, y, u, v, c.r, c.g, c.b, c.a};
        vertices_.insert(vertices_.end(), f, f + kScreenFloats);
    };
    // Scales the direction until its larger part is 1, then stretches it to the rect. At 45
    // degrees both parts are 0.707, k is 1.414 and the point is the top right corner, whatever the
    // rect's proportions.
    auto edge = [&](float a, float& x, float& y) {
        const float dx = std::cos(a), dy = std::sin(a);
        const float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // out to the square's edge
        x = cx + dx * k * hw;
        y = cy - dy * k * hh;  // screen y grows downwards
    };
    // Between corners the edge is straight, so the fan needs a point only at each corner it passes.
    const float end = start + sweep, quarter = Mathf::PI * 0.5f, dir = sweep < 0 ? -1.0f : 1.0f;
    float px = 0, py = 0;
    edge(start, px, py);
    float a = start;
    // Multiplying by `dir` lets one comparison serve both directions of sweep.
    while (a * dir < end * dir) {
        // The next corner (at 45 degrees plus a multiple of 90) beyond `a` in the sweep's direction.
        float k = (a - quarter * 0.5f) / quarter;
        // The 1e-4 steps past a corner that `a` already sits on, which rounding could otherwise
        // return again. Half a turn counter-clockwise from the bottom goes -90, -45, 45, 90: three
        // triangles.
        float corner =
            (dir > 0 ? std::floor(k + 1e-4f) + 1 : std::ceil(k - 1e-4f) - 1) * quarter + quarter * 0.5f;
        // Landing exactly on `end` is what stops the loop.
        a = corner * dir < end * dir ? corner : end;
        float x = 0, y = 0;
        edge(a, x, y);
        vertex(cx, cy);
        vertex(px, py);
        vertex(x, y);
        px = x;
        py = y;
    }
}

void ScreenPass::Quad(const Rect& r, const Rect& uv, const Color& c, unsigned texture) {
    if (texture != bound_) {
        Flush(bound_);
        bound_ = texture;
    }
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // y grows downwards on the screen; the rect's top edge shows the texture's top (uv.yMax).
    const float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y + uv.height, vBottom = uv.y;
    // Two triangles without an index buffer, split along the diagonal from top left to bottom
    // right. Culling is off, so their winding does not matter.
    const float v[6][kScreenFloats] = {
        {x0, y0, u0, vTop, c.r, c.g, c.b, c.a},    {x1, y0, u1, vTop, c.r, c.g, c.b, c.a},
        {x1, y1, u1, vBottom, c.r, c.g, c.b, c.a}, {x0, y0, u0, vTop, c.r, c.g, c.b, c.a},
        {x1, y1, u1, vBottom, c.r, c.g, c.b, c.a}, {x0, y1, u0, vBottom, c.r, c.g, c.b, c.a},
    };
    vertices_.insert(vertices_.end(), &v[0][0], &v[0][0] + 6 * kScreenFloats);
}

int ScreenPass::Draw(const ScreenDrawList& list, int width, int height, ResourceCache& cache) {
    calls_ = 0;
    if (list.empty()) return 0;
    // Without depth testing, overlap is decided by the drawing order alone.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenLoc_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(texLoc_, 0);
    glBindVertexArray(vao_);
    vertices_.clear();
    bound_ = 0;
    for (uint32_t index : list.drawOrder()) {
        const ScreenDrawCommand& cmd = list[index];
        if (cmd.kind == ScreenDrawKind::Texture) {
            // A zero size shows nothing and would divide by zero in the radial fill.
            if (cmd.rect.width == 0 || cmd.rect.height == 0) continue;
            // Without a texture the white one lets the tint through as a plain colour, and
            // untextured commands in a row share a batch.
            const unsigned tex = cache.TextureFor(cmd.texture ? *cmd.texture : *Texture2D::whiteTexture());
            if (cmd.radial360)
                RadialFill(cmd, tex);
            else
                Quad(cmd.rect, cmd.uv, cmd.tint, tex);
            continue;
        }
        if (cmd.text.empty()) continue;
        Font::LayoutCommand(cmd, text_);
        if (text_.quads.empty()) continue;
        // Falls back to the default font's atlas when the command has no font or its font has no
        // atlas.
        const Texture2D* atlas = cmd.font && cmd.font->atlas() ? cmd.font->atlas() : Font::Default()->atlas();
        if (!atlas) continue;
        const unsigned tex = cache.TextureFor(*atlas);
        for (const GlyphQuad& g : text_.quads) Quad(g.rect, g.uv, g.color, tex);
    }
    // The last batch has no texture change after it to send it out.
    Flush(bound_);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Clearing depth obeys this mask, so it must be on again for later passes. Depth test, culling
    // and scissor stay off; code drawing afterwards sets what it needs.
    glDepthMask(GL_TRUE);
    return calls_;
}

}  // namespace ls::gl
