#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/ScreenDraw.h"
#include "engine/render/Texture2D.h"

namespace ls {

// Text look for the immediate-mode pass.
struct GUIStyle {
    int fontSize = 0;  // 0: the default size
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
};

// The immediate-mode drawing pass: calls made from OnGUI hooks, in screen pixels with the origin at the
// top left and y down. Each call records one command; the frame's list goes to the renderer after the
// pass and stays readable until the next pass (LastFrame). `color` tints what follows and is white again
// at the start of every pass; `depth` orders the commands that follow (lower on top).
struct GUI {
    static inline Color color = Color::white();
    static inline int depth = 0;

    // Stretches the texture over the rectangle; nothing without a texture.
    static void DrawTexture(const Rect& position, const Texture2D* image);
    static void DrawTexture(const Rect& position, const std::shared_ptr<Texture2D>& image) {
        DrawTexture(position, image.get());
    }
    static void Label(const Rect& position, std::string_view text);
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
    // A text box; without a keyboard focus the text comes back unchanged.
    static std::string_view TextArea(const Rect& position, std::string_view text);
    static std::string_view TextArea(const Rect& position, std::string_view text, const GUIStyle& style);

    // True while OnGUI hooks run.
    static bool inPass();
    // The commands of the last finished pass.
    static const ScreenDrawList& LastFrame();
};

}  // namespace ls
