/*
 * Checks how input written as one JSON event per line is parsed, loaded from disk and played into
 * a World. InputScript::Parse takes the text and returns null with a message on a bad line;
 * LoadInputScript adds the reading of a file and leaves the script with InputSystem. From there
 * World::Frame plays it, and the tests read the outcome through Input's static functions after the
 * frame. An event is due by frame number, counted from 1, or by elapsed time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

using namespace ls;

namespace {

TEST(InputScriptTest, BadLineIsRefusedNamingItsLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    // The says column is a fragment of the expected message, so the wording around it is free to
    // change. 4294967296 is 2^32, whose low 32 bits are 0, so the range has to be checked on the
    // wide number before it is narrowed to an int.
    const Case cases[] = {
        {"{\"frame\": 3, \"key\": \"Space\"", "not valid JSON"},
        {"[1, 2]", "object"},
        {"{\"key\": \"Space\", \"down\": true}", "\"frame\" and \"time\""},
        {"{\"frame\": 1, \"time\": 1, \"key\": \"Space\", \"down\": true}", "exactly one"},
        {"{\"frame\": -1, \"key\": \"Space\", \"down\": true}", "\"frame\""},
        {"{\"time\": \"soon\", \"key\": \"Space\", \"down\": true}", "\"time\""},
        {"{\"frame\": 1}", "no event"},
        {"{\"frame\": 1, \"key\": \"Spacebar\", \"down\": true}", "unknown key \"Spacebar\""},
        {"{\"frame\": 1, \"key\": \"Space\"}", "\"down\""},
        {"{\"frame\": 1, \"key\": \"Space\", \"down\": true, \"button\": \"Fire1\"}", "one event per line"},
        {"{\"frame\": 1, \"button\": \"Fire7\", \"down\": true}", "unknown button \"Fire7\""},
        {"{\"frame\": 1, \"axis\": \"Horizontal\"}", "\"value\""},
        {"{\"frame\": 1, \"mouse\": [1]}", "[x, y]"},
        {"{\"frame\": 1, \"touch\": 0, \"phase\": \"Began\"}", "\"pos\""},
        {"{\"frame\": 1, \"touch\": 0, \"phase\": \"Lifted\", \"pos\": [1, 2]}", "unknown touch phase"},
        {"{\"frame\": 1, \"key\": \"Space\", \"down\": true, \"pos\": [1, 2]}", "unknown field \"pos\""},
        {"{\"frame\": 1, \"mouseButton\": 9, \"down\": true}", "0 to 6"},
        // Numbers past 32 bits once wrapped to a valid button or finger.
        {"{\"frame\": 1, \"mouseButton\": 4294967296, \"down\": true}", "0 to 6"},
        {"{\"frame\": 1, \"mouseButton\": -4294967296, \"down\": true}", "0 to 6"},
        {"{\"frame\": 1, \"gamepadButton\": 4294967296, \"down\": true}", "0 to 19"},
        {"{\"frame\": 1, \"touch\": 4294967296, \"phase\": \"Ended\"}", "0 to 2147483647"},
        {"{\"frame\": 1, \"touch\": -1, \"phase\": \"Ended\"}", "0 to 2147483647"},
        {"{\"frame\": 1, \"gamepadAxis\": \"Throttle\", \"value\": 1}", "LeftX"},
    };
    for (const Case& c : cases) {
        // Two good lines and a comment ahead of the bad one: the error names line 4.
        std::string text = "{\"frame\": 1, \"key\": \"A\", \"down\": true}\n# comment\n\n";
        // The comment and the blank line count as lines, which puts the bad one at number 4. The
        // good line after it must not rescue the parse.
        text += std::string(c.line) + "\n{\"frame\": 9, \"key\": \"A\", \"down\": false}\n";
        std::string error;
        EXPECT_EQ(InputScript::Parse(text, "moves.jsonl", error), nullptr) << c.line;
        // rfind with a start of 0 can match at position 0 alone, so this asks that the message
        // begins with the prefix.
        EXPECT_EQ(error.rfind("moves.jsonl:4: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(InputScriptTest, LoadingAMissingOrBadFileFailsWithOneLine) {
    std::string error;
    EXPECT_FALSE(LoadInputScript("/nonexistent/input.jsonl", error));
    EXPECT_NE(error.find("/nonexistent/input.jsonl"), std::string::npos);

    const std::string path = ::testing::TempDir() + "bad_input.jsonl";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path)
        << "{\"frame\": 2, \"key\": \"Space\", \"down\": true}\n{\"frame\": 3, \"wave\": 1}\n";
    error.clear();
    EXPECT_FALSE(LoadInputScript(path, error));
    EXPECT_EQ(error.rfind(path + ":2: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    std::remove(path.c_str());
}

TEST(InputScriptTest, OnlyARegularFileOfBoundedSizeIsRead) {
    const std::string dir = ::testing::TempDir() + "input_files";
    // A run that was cut off may have left its folder behind, and mkfifo fails on a path that
    // exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string fifo = dir + "/fifo.jsonl", big = dir + "/big.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);  // a plain open would wait for a writer
    // resize_file needs a file that exists, so an empty one is made first.
    std::ofstream(big).close();
    // One byte over is the smallest size that must be refused; the message gives the limit as
    // 16777216, which is 2^24.
    std::filesystem::resize_file(big, InputScript::kMaxBytes + 1);  // sparse: nothing is written
    const std::pair<std::string, const char*> cases[] = {
        {dir, "not a regular file"},
        {fifo, "not a regular file"},
        {big, "more than 16777216"},
    };
    for (const auto& [path, says] : cases) {
        std::string error;
        EXPECT_FALSE(LoadInputScript(path, error)) << path;
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(InputScriptTest, ScriptDrivesTheSameStateAsADevice) {
    const std::string path = ::testing::TempDir() + "play_input.jsonl";
    // Events need not stand in the order they play: the touch that ends in frame 9 is written
    // ahead of two events of frame 8.
    std::ofstream(path) << R"({"frame": 2, "key": "Space", "down": true}
{"frame": 3, "key": "Space", "down": false}
{"time": 0.05, "button": "Fire1", "down": true}
{"frame": 4, "mouse": [640, 360]}
{"frame": 5, "mouseDelta": [5, 0]}
{"frame": 6, "touch": 0, "phase": "Began", "pos": [100, 200]}
{"frame": 7, "touch": 0, "phase": "Moved", "pos": [110, 200]}
{"frame": 9, "touch": 0, "phase": "Ended"}
{"frame": 8, "axis": "Horizontal", "value": 1}
{"frame": 8, "gamepadButton": "A", "down": true}
)";
    World world;
    std::string error;
    ASSERT_TRUE(LoadInputScript(path, error)) << error;
    // The file goes before the first frame, so playing the script must not need it any more.
    std::remove(path.c_str());
    ASSERT_NE(InputSystem::Get()->script(), nullptr);
    EXPECT_EQ(InputSystem::Get()->script()->eventCount(), 10u);

    world.Frame();  // 1
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    world.Frame();  // 2
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // Two frames of 1/60 s make 0.033 s, short of the 0.05 s at which Fire1 is due.
    EXPECT_FALSE(Input::GetButton("Fire1"));
    world.Frame();  // 3: 0.05 s have passed
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    world.Frame();  // 4
    EXPECT_EQ(Input::mousePosition(), Vector3(640, 360, 0));
    world.Frame();  // 5
    // 5 units of movement times the look axis factor of 0.1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
    world.Frame();  // 6
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world.Frame();  // 7
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    world.Frame();  // 8
    // No event names the finger in this frame, so a touch that is down and at rest reads
    // Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // The end of the touch, due in frame 9, is still to come.
    EXPECT_FALSE(InputSystem::Get()->script()->finished());
    world.Frame();  // 9
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(InputSystem::Get()->script()->finished());
    EXPECT_TRUE(Input::GetButton("Fire1"));  // still held: nothing released it
}

TEST(InputScriptTest, ScriptLoadedBeforeTheWorldPlaysInIt) {
    const std::string path = ::testing::TempDir() + "early_input.jsonl";
    std::ofstream(path) << "{\"frame\": 1, \"key\": \"Escape\", \"down\": true}\n";
    std::string error;
    ASSERT_TRUE(LoadInputScript(path, error)) << error;
    std::remove(path.c_str());
    // No World is alive in this test when the script is loaded, so the script has to be kept until
    // this one runs; its frame 1 is then this world's first frame.
    World world;
    world.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

}  // namespace
