#pragma once
#include "engine/core/Component.h"

namespace ls {

// Where sounds are heard from: the most recently enabled listener on an active object. The master volume
// and pause apply to every source.
class AudioListener : public Behaviour {
public:
    static inline float volume = 1;    // master volume, 0..1
    static inline bool pause = false;  // holds every source where it is

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ls
