#pragma once
// Resources by path below the data folder ("Languages/en", "Sound/menu/click"), with typed
// loaders and a cache. A path that leaves the data folder is refused.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Resources {
 public:
  using LoadFunction = std::function<std::shared_ptr<void>(const std::filesystem::path& file)>;

  explicit Resources(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  void SetRoot(std::filesystem::path root);

  // The file of a resource path, trying each extension when the path has none that exists.
  // None (with an error line) when the path is refused; none (silently) when nothing is there.
  std::optional<std::filesystem::path> Resolve(std::string_view path, const std::vector<std::string>& extensions) const;
  // Whether the path is a well-formed relative path that stays inside the data folder.
  bool IsAllowed(std::string_view path) const;

  // Loaders for a type: the file extensions tried in order and how to read the file.
  template <class T>
  void RegisterLoader(std::vector<std::string> extensions,
                      std::function<std::shared_ptr<T>(const std::filesystem::path&)> load) {
    loaders_[std::type_index(typeid(T))] =
        Loader{std::move(extensions), [load](const std::filesystem::path& f) -> std::shared_ptr<void> { return load(f); }};
  }

  // The cached resource, loading it on first use; none when missing or unreadable.
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadAny(std::type_index(typeid(T)), path));
  }

  // A resource made by code (templates, generated pictures), found by Load<T>(path) before any
  // file; kept until withdrawn, never released as unused.
  template <class T>
  void Provide(std::string path, std::shared_ptr<T> object) {
    provided_[{std::type_index(typeid(T)), std::move(path)}] =
        std::const_pointer_cast<void>(std::static_pointer_cast<const void>(std::move(object)));
  }
  template <class T>
  void Withdraw(const std::string& path) {
    provided_.erase({std::type_index(typeid(T)), path});
  }

  // The same, with the kind given at run time.
  std::shared_ptr<void> LoadUntyped(std::type_index type, std::string_view path) { return LoadAny(type, path); }

  // Built-in kinds.
  std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
  std::shared_ptr<const std::string> LoadText(std::string_view path);
  std::shared_ptr<const std::string> LoadBytes(std::string_view path);
  // Every JSON resource directly under a folder, by file name; the folder is checked as any path
  // (refused with an error line, none when missing), and a file that does not parse is skipped
  // with an error line.
  std::vector<std::pair<std::string, std::shared_ptr<const nlohmann::json>>> LoadAllJson(std::string_view folder);

  // Every path asked for of a kind with a file loader that resolved to no file (a provided
  // resource is never a miss), in the order first asked, with its kind's name.
  struct Miss {
    std::string kind;
    std::string path;
  };
  const std::vector<Miss>& misses() const { return misses_; }

  // Drops every cached entry nobody else holds.
  size_t ReleaseUnused();
  size_t cachedCount() const { return cache_.size(); }

 private:
  struct Loader {
    std::vector<std::string> extensions;
    LoadFunction load;
  };
  std::shared_ptr<void> LoadAny(std::type_index type, std::string_view path);

  std::filesystem::path root_;
  std::filesystem::path canonicalRoot_;
  std::map<std::type_index, Loader> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> provided_;
  std::vector<Miss> misses_;
  std::set<std::pair<std::type_index, std::string>> missed_;
};

// Raw bytes of a resource, kept apart from text so both kinds can be cached under one path.
struct ResourceBytes {
  std::string data;
};
struct ResourceText {
  std::string text;
};

// Reads a whole file; none when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace engine
