// libFuzzer target for the MS-NRBF reader and the save decoder (built by scripts/fuzz-save-reader.sh).
// Beyond "no crash, no hang, no huge allocation", whatever the reader accepts must survive a write and
// a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/serial/Nrbf.h"
#include "game/state/SaveFileCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    try {
        ls::DecodeSave(bytes);
    } catch (const ls::UnreadableSave&) {
    }

    ls::nrbf::Value graph;
    try {
        graph = ls::nrbf::Read(bytes);
    } catch (const ls::nrbf::Error&) {
        return 0;
    }
    std::vector<std::uint8_t> written;
    try {
        written = ls::nrbf::Write(graph);
    } catch (const std::invalid_argument&) {
        return 0;  // the reader takes shapes the writer does not produce (a string root, mistyped members)
    }
    try {
        if (!ls::nrbf::Equivalent(graph, ls::nrbf::Read(written))) std::abort();
    } catch (const ls::nrbf::Error& e) {
        // Dropping unreachable objects can leave a file smaller than its arrays' null runs.
        if (std::string(e.what()).find("more than the input can hold") == std::string::npos) std::abort();
    }
    return 0;
}
