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

// Like WriteFileAtomically without the flush, but the last step, the rename over `file`, is left to a
// background thread: ext4 makes replacing a file wait until the new bytes have their place on the disk
// (1-30 ms on a busy disk), too long for a frame. The temporary is complete when this returns and an
// error writing it is thrown here; a failed rename is logged when the thread comes to it. Writing or
// reading the file again through these functions waits for its rename, as does a fork; the program's
// exit waits for them all.
void WriteFileAtomicallyInBackground(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Until every rename of `file` left to the background is made (of every file when `file` is empty).
void WaitForBackgroundRenames(const std::filesystem::path& file = {});

// The whole file. Throws std::system_error when it cannot be read (EISDIR or EINVAL when it is not a
// regular file: a folder, FIFO or device is refused without waiting on it) and std::length_error when
// it is larger than maxBytes (read nothing then).
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes);

// Renames `file` to `target`, or to the first free one of "<target>.2", "<target>.3", ... (up to 1000)
// when that name is taken; an existing file is never replaced. Returns the name used; throws
// std::system_error when the rename fails or no name is free.
std::filesystem::path MoveAside(const std::filesystem::path& file, const std::filesystem::path& target);

// Fault injection for tests: called after the temporary is complete and before it is renamed.
using BeforeRenameHook = std::function<void(const std::filesystem::path& temporary)>;
void SetBeforeRenameHook(BeforeRenameHook hook);

}  // namespace ls
