#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/TempFolder.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A test that never chooses a data folder still saves progress and preferences: give each test process
    // a folder of its own, so no test writes the player's own folder or races a test running beside it.
    ls::testing::TempFolder data;
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
