#include "engine/core/Asset.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ls {

namespace {
std::string& RootStorage() {
    static std::string root = [] {
        const char* env = std::getenv("LONGSHOT_ASSETS");
        return std::string(env && *env ? env : LONGSHOT_DEFAULT_ASSET_DIR);
    }();
    return root;
}
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> c;
    return c;
}
}  // namespace

const std::string& Assets::Root() {
    return RootStorage();
}
void Assets::SetRoot(std::string root) {
    RootStorage() = std::move(root);
    ClearCache();
}

std::string Assets::FullPath(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    return (std::filesystem::path(Root()) / relative).string();
}

bool Assets::Exists(const std::string& relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(relative), ec);
}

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
    std::ifstream in(FullPath(relative), std::ios::binary);
    if (!in) {
        error = relative + ": cannot open file";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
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
        if (error.empty()) error = relative + ": cannot load";
        return nullptr;
    }
    a->path = relative;
    cache.emplace(key, a);
    return a;
}

}  // namespace ls
