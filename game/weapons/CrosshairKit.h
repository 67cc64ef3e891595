#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture2D.h"

namespace ls {

// A plain crosshair at the screen's centre, for scenes without a scope; not drawn while a shot camera has
// the view.
class CrosshairKit : public Behaviour {
public:
    std::shared_ptr<Texture2D> CrosshairImg;

    void OnGUI() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("CrosshairImg", &CrosshairKit::CrosshairImg);
    }
};

}  // namespace ls
