// Saves through the game's own save path as fast as it can, for scripts/save-kill-test.sh to kill -9 at
// random moments. Usage:
//   save_loop DATA_DIR         save records of balance 1, 2, 3, ... until killed; after each save returns,
//                              print its balance on a line of its own
//   save_loop DATA_DIR start   the game's start-up load; print the balance it found and the error lines
#include <cstdio>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/DataFolder.h"
#include "game/state/SaveAndLoadManager.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: save_loop DATA_DIR [start]\n");
        return 2;
    }
    ls::DataFolder::SetPath(argv[1]);
    if (argc > 2 && std::string(argv[2]) == "start") {
        int errors = 0;
        ls::Debug::SetSink([&](ls::Debug::Level level, std::string_view line) {
            if (level == ls::Debug::Level::Error) ++errors;
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
        const ls::GameData data = ls::SaveAndLoadManager::LoadAtStartUp();
        std::printf("%d %d\n", data.balance, errors);
        return 0;
    }
    ls::GameData data;
    for (int balance = 1;; ++balance) {
        data.balance = balance;
        ls::SaveAndLoadManager::SaveData(data);
        std::printf("%d\n", balance);
        std::fflush(stdout);
    }
}
