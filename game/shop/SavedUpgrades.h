#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TextAsset.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/shop/WeaponTemplates.h"

namespace ls {

// Sits beside the progress holder: when the run's holder is created (the start of the game, on whichever
// screen), every saved upgrade is written into the rifle and bullet templates, so a rifle bought up plays
// upgraded before the shop has been opened in this run. A later scene's copy beside a holder that is not
// the run's does nothing.
class SavedUpgrades : public Behaviour {
public:
    std::shared_ptr<TextAsset> jsonFile;
    test data1;

    void Awake() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("jsonFile", &SavedUpgrades::jsonFile);
        b.Field("data1", &SavedUpgrades::data1);
    }
};

}  // namespace ls
