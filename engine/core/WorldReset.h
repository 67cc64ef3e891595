#pragma once

namespace ls {

// Process-wide settings belong to one run of the game: the frame-rate target, screen sleep, master
// volume, the cursor, the game's own process flags. Each module registers, at static initialisation, the
// function that puts its own back to their defaults, and every World runs them all when it is created,
// so each world (and each test) starts from the same state without naming the modules:
//
//   const bool kReset = RegisterWorldReset([] { Application::targetFrameRate = -1; });
//
// Settings given on the command line before the world exists (offline, headless) are not among them.
using WorldResetFunction = void (*)();
bool RegisterWorldReset(WorldResetFunction reset);

// Runs every registered reset in registration order (World's constructor).
void RunWorldResets();

}  // namespace ls
