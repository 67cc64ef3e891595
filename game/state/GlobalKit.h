#pragma once

namespace ls {

// Process-wide flags read by creature code. The game never resets them; a new World puts them back to
// these values.
struct GlobalKit {
    static inline bool genObjs = true;      // the walker generator runs only while true
    static inline bool isPause = false;     // the walker generator stops while true
    static inline bool isGameOver = false;  // set when an enemy sets off a mine
    static inline bool isSuccess = false;
    static inline bool isActionCam = false;  // patrol walkers hold at their point while true
};

}  // namespace ls
