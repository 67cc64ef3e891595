// longshot-save: reads and writes the save file ("Saved GameData" in the data folder).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "app/SaveCheck.h"
#include "engine/core/Json.h"
#include "engine/platform/FileIO.h"
#include "game/state/GameDataJson.h"
#include "game/state/SaveFileCodec.h"

namespace {

// The raw string begins right after its opening parenthesis and ends with a line break, so main
// prints it with no blank line before it and adds none after. The ranges and defaults in it are
// typed out by hand; a change to the record's rules has to be made here too.
constexpr const char* kHelp = R"(Usage:
  longshot-save dump FILE          print the save in FILE as JSON
  longshot-save write JSON FILE    write the record in the file JSON ("-" for standard input) to FILE
  longshot-save check FILE         tell whether FILE is a readable save (exit 0) or not (exit 1), and
                                   list the values the game would repair when it loads it
  longshot-save check --repair FILE
                                   the same, and write those repairs into FILE, its original first
                                   copied aside as FILE.before-repair (.2, .3, ... when taken)
  longshot-save --help

The JSON is an object with GameData's field names; "carData" is an array of 5 objects with GunData's
field names. This is what `dump` prints, so `dump` then `write` reproduces a save.

For `write`, fields left out take the values of a new record (balance 100, Diamonds 1, levelsUnlocked 1,
the max...upgrade bounds 3, everything else 0, only rifle 0 unlocked); left-out fields of a rifle take
that rifle's new values. Refused: unknown fields, wrong types, negative numbers, numbers beyond 32 bits,
levelsUnlocked outside 1-30, equipedGun outside 0-4, carData that is not exactly 5 objects.
The file is replaced atomically, in the format the game reads and writes.

`check` reports each value out of the game's range as "field: old -> new": levelsUnlocked into 1-30,
equipedGun into 0-4 and onto an owned rifle (else 0), rifle 0 owned, the max...upgrade bounds into 0-3,
every rifle's upgrade counters into 0 to one past their bound, and no negative coins, diamonds or ad
counts. A save with nothing to repair is never rewritten.

A bad file or bad JSON prints one line on standard error and exits with 1; a bad command line exits with 2.
)";

// Returns the status as well as printing, so main can end with one return statement; 2 keeps a
// mistyped command apart from the 1 that Fail gives for a bad file.
int Usage(const std::string& problem) {
    std::cerr << "longshot-save: " << problem << " (see longshot-save --help)\n";
    return 2;
}

int Fail(const std::string& line) {
    std::cerr << "longshot-save: " << line << "\n";
    return 1;
}

// The JSON library's messages start with "[json.exception.parse_error.101] "; the rest is the useful part.
std::string JsonMessage(const std::exception& e) {
    std::string what = e.what();
    // Only a message that opens with a bracket is cut, and only if "] " follows. With the prefix
    // "[json.exception.parse_error.101] " the close is at index 31, so 33 characters go; any other
    // text is returned whole.
    if (!what.empty() && what[0] == '[') {
        auto close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    return what;
}

// Reads at most kMaxSaveFileBytes and decodes them. A length_error is turned into UnreadableSave,
// so an oversized file is reported as a bad save; other exceptions pass through to the caller.
ls::GameData ReadSave(const std::string& file) {
    try {
        return ls::DecodeSave(ls::ReadFileBytes(file, ls::kMaxSaveFileBytes));
    } catch (const std::length_error& e) {
        throw ls::UnreadableSave(ls::UnreadableSave::Kind::NotNrbf, "too large to be a save");
    }
}

int Dump(const std::string& file) {
    ls::GameData data;
    try {
        // The system_error handler must stay ahead of the std::exception one, its base class, or a
        // failed read would be reported as an unreadable save.
        data = ReadSave(file);
    } catch (const std::system_error& e) {
        return Fail(e.what());
    } catch (const std::exception& e) {
        return Fail(file + ": not a readable save: " + e.what());
    }
    // Reached only after the whole save has decoded, so a failure leaves standard output empty for
    // a script that redirects it.
    std::cout << ls::GameDataToJson(data).dump(2) << "\n";
    return 0;
}

int Check(const std::string& file, bool repair) {
    ls::app::SaveCheckResult r;
    try {
        r = ls::app::CheckSave(file, repair);
    } catch (const std::system_error& e) {
        return Fail(std::string("the repair was not written: ") + e.what());
    }
    // Tested before the repairs are looked at: the exit status tells only whether the save is
    // readable, so one with values out of range still ends in 0.
    if (!r.readable) return Fail(r.error);
    const std::string count =
        std::to_string(r.repairs.size()) + (r.repairs.size() == 1 ? " value" : " values");
    if (r.repairs.empty())
        std::cout << file << ": readable save, nothing to repair\n";
    else if (repair)
        std::cout << file << ": readable save; repaired " << count << ", the original is kept as "
                  << r.keptAs.string() << ":\n";
    else
        std::cout << file << ": readable save; the game would repair " << count << ":\n";
    for (const std::string& line : r.repairs) std::cout << "  " << line << "\n";
    return 0;
}

// Parses the whole record before it touches the target, so bad JSON or a refused field leaves an
// existing save as it was.
int Write(const std::string& jsonFile, const std::string& file) {
    std::string text;
    if (jsonFile == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        try {
            auto bytes = ls::ReadFileBytes(jsonFile, ls::kMaxSaveFileBytes);
            text.assign(bytes.begin(), bytes.end());
        } catch (const std::system_error& e) {
            return Fail(e.what());
        } catch (const std::length_error&) {
            return Fail(jsonFile + ": too large for a record");
        }
    }
    const std::string source = jsonFile == "-" ? "standard input" : jsonFile;
    ls::GameData data;
    try {
        // Two kinds of failure come out of this line: the JSON library's own exceptions, whose
        // prefix JsonMessage strips, and invalid_argument, whose text is shown unchanged.
        data = ls::GameDataFromJson(ls::Json::parse(text));
    } catch (const ls::Json::exception& e) {
        return Fail(source + ": " + JsonMessage(e));
    } catch (const std::invalid_argument& e) {
        return Fail(source + ": " + e.what());
    }
    // The game creates its data folder; this tool writes only where it is told to.
    const auto folder = std::filesystem::absolute(file).parent_path();
    // The path was made absolute first because a bare name such as "out.sav" has an empty parent,
    // which would fail this test even though the current folder exists.
    if (!std::filesystem::is_directory(folder)) return Fail("no such folder: " + folder.string());
    try {
        ls::WriteFileAtomically(file, ls::EncodeSave(data));
    } catch (const std::system_error& e) {
        return Fail(std::string(e.what()));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kHelp;
        return 0;
    }
    if (command == "dump") {
        // The command counts as an argument here, so 2 means "dump" and one FILE.
        if (args.size() != 2) return Usage("dump takes one FILE");
        return Dump(args[1]);
    }
    if (command == "check") {
        const bool repair = args.size() == 3 && args[1] == "--repair";
        if (args.size() != 2 && !repair) return Usage("check takes [--repair] and one FILE");
        // FILE is last in both forms: index 1 without --repair, index 2 with it.
        return Check(args.back(), repair);
    }
    if (command == "write") {
        if (args.size() != 3) return Usage("write takes JSON and FILE");
        return Write(args[1], args[2]);
    }
    return Usage("unknown command \"" + command + "\"");
}
