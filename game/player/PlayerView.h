#pragma once

namespace ls {

class Camera;

// The main camera, taken over for aiming by hand (the range demo, tests and benchmarks): when it is a
// player's view, the player's look and input controllers are switched off, or they would turn it back.
// Null without a main camera.
Camera* TakeOverPlayerView();

}  // namespace ls
