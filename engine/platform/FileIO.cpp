#include "engine/platform/FileIO.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/core/Debug.h"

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

namespace {
// The bytes in "<file>.tmp", complete and closed; returns the temporary's name.
std::filesystem::path WriteTemporary(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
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
    return temporary;
}

void ReplaceWith(const std::filesystem::path& temporary, const std::filesystem::path& file) {
    if (Hook()) Hook()(temporary);

    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        Throw(error, "cannot replace", file);
    }
}

// The renames left to the background, made in order by one thread. Every entry point of a forked child
// (a process other than the one that made the thread) works at once instead: the thread is not there.
class RenameQueue {
public:
    static RenameQueue& Get() {
        static RenameQueue queue;
        made = true;
        return queue;
    }
    // Whether this process has one to wait for (a program that never writes in the background makes none).
    static bool Made() { return made && Get().owned(); }
    bool owned() const { return ::getpid() == owner_; }
    void Push(std::filesystem::path temporary, std::filesystem::path file) {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({std::move(temporary), std::move(file)});
        wake_.notify_one();
    }
    // Until no rename of `file` (of every file when empty) is waiting or under way.
    void Wait(const std::filesystem::path& file) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return !Pending(file); });
    }
    ~RenameQueue() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            wake_.notify_one();
        }
        if (worker_.joinable()) worker_.join();
    }

private:
    struct Job {
        std::filesystem::path temporary, file;
    };
    RenameQueue() : owner_(::getpid()) {
        // The log's own statics are made before this queue, so they outlive the thread's last line.
        Debug::SetSink(Debug::SetSink({}));
        // A fork waits for the renames under way: the child must not find a temporary the parent's
        // thread is about to rename over the file.
        ::pthread_atfork([] { Get().LockForFork(); }, [] { Get().mutex_.unlock(); }, nullptr);
        worker_ = std::thread([this] { Run(); });
    }
    void LockForFork() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return jobs_.empty(); });
        lock.release();  // held across the fork; the parent's handler lets go
    }
    bool Pending(const std::filesystem::path& file) const {
        if (file.empty()) return !jobs_.empty();
        for (const Job& j : jobs_)
            if (j.file == file) return true;
        return false;
    }
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            const Job job = jobs_.front();
            lock.unlock();
            try {
                ReplaceWith(job.temporary, job.file);
            } catch (const std::exception& e) {
                Debug::LogError(e.what());
            }
            lock.lock();
            jobs_.pop_front();  // only now: a wait for this file lasts until it is in place
            done_.notify_all();
        }
    }

    static inline std::atomic<bool> made{false};
    const pid_t owner_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread worker_;
};
}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         Flush flush) {
    if (RenameQueue::Made()) RenameQueue::Get().Wait(file);  // its temporary is about to be reused
    ReplaceWith(WriteTemporary(file, bytes, flush), file);
}

void WriteFileAtomicallyInBackground(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    RenameQueue& queue = RenameQueue::Get();
    if (!queue.owned()) {
        ReplaceWith(WriteTemporary(file, bytes, Flush::No), file);
        return;
    }
    queue.Wait(file);
    queue.Push(WriteTemporary(file, bytes, Flush::No), file);
}

void WaitForBackgroundRenames(const std::filesystem::path& file) {
    if (RenameQueue::Made()) RenameQueue::Get().Wait(file);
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
    WaitForBackgroundRenames(file);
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
