#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ls {

// One rifle of the template asset: the rifle template object gameplay copies.
struct GunTemplate {
    Ref<GameObject> Gun;

    template <class B>
    static void Describe(B& b) {
        b.Field("Gun", &GunTemplate::Gun);
    }
};

// The shop's template asset, by rifle index: each rifle's bullet template and rifle template, the same
// objects gameplay creates its rifle and bullets from, so upgrades written here reach the play.
struct test {
    std::vector<Ref<GameObject>> bullet;
    std::vector<GunTemplate> cars;

    template <class B>
    static void Describe(B& b) {
        b.Field("bullet", &test::bullet);
        b.Field("cars", &test::cars);
    }
};

}  // namespace ls
