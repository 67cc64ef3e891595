#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace ls {

// Data loaded from the asset folder and shared by every user (sounds, textures, controllers, fonts).
class Asset {
public:
    virtual ~Asset() = default;
    std::string path;  // relative to the asset folder; empty for generated assets
};

// The asset folder and the loaders of each asset type. Loaded assets are cached by path.
class Assets {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& fullPath, std::string& error)>;

    // The folder holding scenes/, templates/ and the rest; from LONGSHOT_ASSETS, else the source tree's.
    static const std::string& Root();
    static void SetRoot(std::string root);
    static std::string FullPath(const std::string& relative);
    static bool Exists(const std::string& relative);
    // The whole of a regular file of at most kMaxTextBytes; a FIFO, device or folder is refused at once
    // (never waited on), with one line in `error` naming the file.
    static constexpr size_t kMaxTextBytes = 64u << 20;
    static bool ReadText(const std::string& relative, std::string& out, std::string& error);
    // A loader's full path back to the path under the asset folder, for error lines and names.
    static std::string Label(const std::string& fullPath);

    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        Loaders()[std::type_index(typeid(T))] = [loader](const std::string& p, std::string& e) {
            return std::static_pointer_cast<Asset>(loader(p, e));
        };
    }

    // The cached asset at `relative`, loading it on first use; null with `error` set when it cannot load.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& relative, std::string& error) {
        return std::dynamic_pointer_cast<T>(LoadAny(std::type_index(typeid(T)), relative, error));
    }
    // Forgets every cached asset (tests switch asset folders).
    static void ClearCache();

private:
    using AnyLoader = std::function<std::shared_ptr<Asset>(const std::string&, std::string&)>;
    static std::map<std::type_index, AnyLoader>& Loaders();
    static std::shared_ptr<Asset> LoadAny(std::type_index type, const std::string& relative,
                                          std::string& error);
};

}  // namespace ls
