#include "engine/platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace ls {

namespace {
BeforeRenameHook& Hook() {
    static BeforeRenameHook hook;
    return hook;
}

[[noreturn]] void Throw(int error, const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(error, std::generic_category(), what + " " + file.string());
}

// Closes on every path out, so an exception never leaks the descriptor.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

void SetBeforeRenameHook(BeforeRenameHook hook) {
    Hook() = std::move(hook);
}

void WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         Flush flush) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";

    Fd out;
    out.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out.fd < 0 && errno == ENOENT && file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        out.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (out.fd < 0) Throw(errno, "cannot create", temporary);

    auto fail = [&](const char* what) {
        int error = errno;
        ::close(out.fd);
        out.fd = -1;
        ::unlink(temporary.c_str());
        Throw(error, what, temporary);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot write");
        done += static_cast<std::size_t>(n);
    }
    if (flush == Flush::ToDisk && ::fdatasync(out.fd) != 0) fail("cannot flush");
    int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        Throw(error, "cannot close", temporary);
    }

    if (Hook()) Hook()(temporary);

    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        Throw(error, "cannot replace", file);
    }
}

std::filesystem::path MoveAside(const std::filesystem::path& file, const std::filesystem::path& target) {
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path name = target;
        if (n > 1) name += "." + std::to_string(n);
        // RENAME_NOREPLACE makes "is the name free" and the rename one step: no window to lose a copy in.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return name;
        if (errno != EEXIST) Throw(errno, "cannot move aside", file);
    }
    Throw(EEXIST, "no free name to move aside", file);
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes) {
    Fd in;
    // Non-blocking, so a FIFO or a device in the file's place cannot hold the open; it is refused below.
    in.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in.fd < 0) Throw(errno, "cannot open", file);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) Throw(errno, "cannot read", file);
    if (!S_ISREG(st.st_mode))
        throw std::system_error(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, std::generic_category(),
                                file.string() + " is not a regular file");
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        throw std::length_error(file.string() + " is " + std::to_string(st.st_size) + " bytes, more than " +
                                std::to_string(maxBytes));

    // Read to the end rather than trusting the size: the file may change while we read it.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() >= maxBytes + 1) break;
            bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
        }
        ssize_t n = ::read(in.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Throw(errno, "cannot read", file);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes)
        throw std::length_error(file.string() + " is more than " + std::to_string(maxBytes) + " bytes");
    bytes.resize(done);
    return bytes;
}

}  // namespace ls
