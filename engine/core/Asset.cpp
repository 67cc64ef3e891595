/*
 * Turns relative asset paths into full ones, reads text files with a size cap, and keeps loaded
 * assets in a cache keyed by type and relative path. A load tries the cache first, then hands the
 * full path to the loader registered for the type and stores what comes back. The root, the cache
 * and the loader table are function-local statics, so each exists from its first use, even during
 * static initialization. No lock covers them, so calls must not overlap across threads.
 */
#include "engine/core/Asset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ls {

namespace {
// The environment is read once, on first use; a variable set to an empty string counts as unset.
std::string& RootStorage() {
    static std::string root = [] {
        const char* env = std::getenv("LONGSHOT_ASSETS");
        return std::string(env && *env ? env : LONGSHOT_DEFAULT_ASSET_DIR);
    }();
    return root;
}
// With the type in the key, one path loaded as two types gives two entries.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> c;
    return c;
}
}  // namespace

const std::string& Assets::Root() {
    return RootStorage();
}
// Cache keys are relative paths and would still match assets of the old folder, so a switch has to
// drop them.
void Assets::SetRoot(std::string root) {
    RootStorage() = std::move(root);
    ClearCache();
}

// With root "/data", "ui/a.txt" gives "/data/ui/a.txt"; a path starting with '/' skips the root.
std::string Assets::FullPath(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    return (std::filesystem::path(Root()) / relative).string();
}

// The error_code overload reports a failed lookup as false instead of throwing.
bool Assets::Exists(const std::string& relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(relative), ec);
}

// With root "/data", "/data/ui/a.txt" gives "ui/a.txt"; the root itself, or a path outside it,
// comes back whole.
std::string Assets::Label(const std::string& fullPath) {
    const std::string& root = Root();
    if (!root.empty() && fullPath.size() > root.size() && fullPath.compare(0, root.size(), root) == 0) {
        size_t start = root.size();
        while (start < fullPath.size() && fullPath[start] == '/') ++start;
        return fullPath.substr(start);
    }
    return fullPath;
}

bool Assets::ReadText(const std::string& relative, std::string& out, std::string& error) {
    // Opened without blocking and checked before reading: a FIFO or device in place of a scene would
    // otherwise wait for a writer forever, and a folder or a huge file is no text asset either.
    const std::string full = FullPath(relative);
    const std::string name = Label(full);  // errors name the file as under the asset folder
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = name + ": cannot open file (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    std::string text;
    std::string why;
    // Checking the open descriptor, not the path, means the file checked is the one read, even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > kMaxTextBytes) {
        why = "the file is " + std::to_string(st.st_size) + " bytes, more than " +
              std::to_string(kMaxTextBytes);
    } else {
        // Read to the end rather than trusting the size, but never past the cap.
        text.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        for (;;) {
            if (done == text.size()) {
                // The buffer may reach one byte past the cap, and that byte tells a file of
                // exactly the cap from a longer one. A 10-byte file fills the buffer, grows it to
                // 4106, then gets a read of 0 and ends.
                if (text.size() > kMaxTextBytes) break;
                text.resize(std::min<size_t>(kMaxTextBytes + 1, text.size() + 4096));
            }
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::string("cannot read file (") + std::strerror(errno) + ")";
                break;
            }
            if (n == 0) break;
            done += static_cast<size_t>(n);
        }
        if (why.empty() && done > kMaxTextBytes)
            why = "the file is more than " + std::to_string(kMaxTextBytes) + " bytes";
        // Cuts off the unused tail, also when the file shrank after its size was taken.
        text.resize(done);
    }
    ::close(fd);
    if (!why.empty()) {
        error = name + ": " + why;
        return false;
    }
    out = std::move(text);
    return true;
}

std::map<std::type_index, Assets::AnyLoader>& Assets::Loaders() {
    static std::map<std::type_index, AnyLoader> loaders;
    return loaders;
}

void Assets::ClearCache() {
    Cache().clear();
}

std::shared_ptr<Asset> Assets::LoadAny(std::type_index type, const std::string& relative,
                                       std::string& error) {
    auto key = std::make_pair(type, relative);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto lit = Loaders().find(type);
    if (lit == Loaders().end()) {
        error = relative + ": no loader for this kind of asset";
        return nullptr;
    }
    std::shared_ptr<Asset> a = lit->second(FullPath(relative), error);
    if (!a) {
        // A loader may fail without a message, but the caller is still owed one. Failures are not
        // cached, so the next call tries again.
        if (error.empty()) error = relative + ": cannot load";
        return nullptr;
    }
    a->path = relative;
    cache.emplace(key, a);
    return a;
}

}  // namespace ls
