#pragma once
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/ScreenDraw.h"

namespace ls::gl {

class ResourceCache;

// The 2D pass: images (tinted, cut by their uv rect, radially filled) and text as glyph quads from the
// font atlas, in the list's drawing order, over whatever the cameras drew. Quads that share a texture go
// out in one call.
class ScreenPass {
public:
    ~ScreenPass();
    bool Init(std::string& error);
    // Draws into the bound framebuffer of `width` x `height` pixels; returns the calls made.
    int Draw(const ScreenDrawList& list, int width, int height, ResourceCache& cache);

private:
    void Flush(unsigned texture);
    void Quad(const Rect& r, const Rect& uv, const Color& c, unsigned texture);
    void RadialFill(const ScreenDrawCommand& cmd, unsigned texture);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int screenLoc_ = -1, texLoc_ = -1;
    unsigned bound_ = 0;
    int calls_ = 0;
    std::vector<float> vertices_;
    TextLayout text_;
};

}  // namespace ls::gl
