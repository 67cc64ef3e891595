#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace ls {

enum class Flush { No, ToDisk };

// Replaces `file` with `bytes` so that a crash of the program at any point leaves either the old or the
// new content: the bytes go to "<file>.tmp" beside it and the temporary is renamed over the file.
// Flush::ToDisk also waits for the data to reach the disk before the rename (milliseconds on most disks),
// for when a power cut must not lose the new content either; without it a power cut relies on the file
// system ordering a rename-over-replace after its data (ext4's default does).
// Creates missing parent folders. Throws std::system_error (naming the file) on failure.
void WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         Flush flush = Flush::No);

// The whole file. Throws std::system_error when it cannot be read and std::length_error when it is
// larger than maxBytes (read nothing then).
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes);

// Fault injection for tests: called after the temporary is complete and before it is renamed.
using BeforeRenameHook = std::function<void(const std::filesystem::path& temporary)>;
void SetBeforeRenameHook(BeforeRenameHook hook);

}  // namespace ls
