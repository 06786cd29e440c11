/*
 * Turns a type and a path into a shared object. LoadAny looks among the objects provided by code,
 * then in the cache, and last lets Resolve find a file for the type's loader to read. LoadJson,
 * LoadText and LoadBytes register their loader when first needed and then take the same route.
 * Both maps are keyed by type and path together, so one path can hold several kinds at once.
 */
#include "platform/engine/resources.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/log.h"

namespace engine {

namespace fs = std::filesystem;

// An empty file gives an empty string, not none: inserting no characters marks out as failed, but
// only in is checked.
std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

Resources::Resources(fs::path root) { SetRoot(std::move(root)); }

void Resources::SetRoot(fs::path root) {
  root_ = std::move(root);
  std::error_code ec;
  // Resolve compares link-free paths with this one, so the root must be made link-free too. The
  // weak form also accepts a root that does not exist yet.
  canonicalRoot_ = fs::weakly_canonical(fs::absolute(root_, ec), ec);
  // Cached objects came from the old root; provided objects and loaders stay.
  cache_.clear();
}

// Judges the text alone and never touches the disk, so links are left to Resolve. Any ".." part is
// refused, even in "Sound/../Languages/en", which would end up inside the folder.
bool Resources::IsAllowed(std::string_view path) const {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  if (path.size() >= 2 && path[1] == ':') return false;
  fs::path p{std::string(path)};
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path, const std::vector<std::string>& extensions) const {
  if (!IsAllowed(path)) {
    LogError("Resource path refused (it must stay inside the data folder): " + std::string(path));
    return std::nullopt;
  }
  std::error_code ec;
  std::vector<fs::path> candidates;
  fs::path base = root_ / std::string(path);
  for (const auto& ext : extensions) {
    fs::path c = base;
    // Appends plain text without a separator: "Languages/en" and ".json" give "Languages/en.json".
    c += ext;
    candidates.push_back(c);
  }
  // The path as written is tried last, so "en.json" still resolves after "en.json.json" was not
  // found.
  candidates.push_back(base);
  for (const auto& c : candidates) {
    if (!fs::is_regular_file(c, ec)) continue;
    // A link may not lead out of the data folder.
    fs::path real = fs::canonical(c, ec);
    if (ec) continue;
    // Compared part by part, not as text, so a neighbour folder "data2" does not pass as lying in
    // "data". The file is inside when the whole root was matched.
    auto [rootEnd, realIt] = std::mismatch(canonicalRoot_.begin(), canonicalRoot_.end(), real.begin(), real.end());
    if (rootEnd != canonicalRoot_.end()) {
      LogError("Resource path refused (it leads outside the data folder): " + std::string(path));
      return std::nullopt;
    }
    return c;
  }
  return std::nullopt;
}

namespace {
std::string ReadableName(std::type_index type) {
  int status = 0;
  // The demangled name is allocated with malloc, so it must be released with free.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

std::shared_ptr<void> Resources::LoadAny(std::type_index type, std::string_view path) {
  auto key = std::make_pair(type, std::string(path));
  if (auto it = provided_.find(key); it != provided_.end()) return it->second;
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto loader = loaders_.find(type);
  // A kind with no file loader exists only where code provided it.
  if (loader == loaders_.end()) return nullptr;
  std::optional<fs::path> file = Resolve(path, loader->second.extensions);
  if (!file) {
    // The insert succeeds once per type and path, so asking again every frame adds no second
    // entry. A refused path is recorded here too.
    if (missed_.insert(key).second) misses_.push_back({ReadableName(type), std::string(path)});
    return nullptr;
  }
  std::shared_ptr<void> loaded = loader->second.load(*file);
  // A failure is not cached, so the next request reads the file again and a repaired file is
  // picked up.
  if (!loaded) {
    LogError("Resource could not be read: " + std::string(path));
    return nullptr;
  }
  cache_[key] = loaded;
  return loaded;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
  // A loader registered earlier for this type is kept.
  if (!loaders_.count(std::type_index(typeid(nlohmann::json))))
    RegisterLoader<nlohmann::json>({".json"}, [](const fs::path& f) -> std::shared_ptr<nlohmann::json> {
      auto text = ReadFile(f);
      if (!text) return nullptr;
      // With exceptions turned off, a syntax error comes back as a discarded value.
      auto j = nlohmann::json::parse(*text, nullptr, false);
      if (j.is_discarded()) return nullptr;
      return std::make_shared<nlohmann::json>(std::move(j));
    });
  return Load<nlohmann::json>(path);
}

std::vector<std::pair<std::string, std::shared_ptr<const nlohmann::json>>> Resources::LoadAllJson(std::string_view folder) {
  std::vector<std::pair<std::string, std::shared_ptr<const nlohmann::json>>> out;
  if (!IsAllowed(folder)) {
    LogError("Resource path refused (it must stay inside the data folder): " + std::string(folder));
    return out;
  }
  std::error_code ec;
  fs::path dir = root_ / std::string(folder);
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting gives the same result on every run.
  std::sort(names.begin(), names.end());
  // Trailing slashes go, so that "Languages/" leads to the same cache keys as "Languages".
  std::string base(folder);
  while (!base.empty() && base.back() == '/') base.pop_back();
  for (const std::string& name : names) {
    std::string path = base + "/" + name;
    // Resolve checks that a link does not lead out of the data folder.
    if (!Resolve(path, {".json"})) continue;
    // LoadJson reports a file that does not parse.
    if (auto json = LoadJson(path)) out.emplace_back(name, std::move(json));
  }
  return out;
}

std::shared_ptr<const std::string> Resources::LoadText(std::string_view path) {
  if (!loaders_.count(std::type_index(typeid(ResourceText))))
    RegisterLoader<ResourceText>({".json", ".txt"}, [](const fs::path& f) -> std::shared_ptr<ResourceText> {
      auto text = ReadFile(f);
      if (!text) return nullptr;
      return std::make_shared<ResourceText>(ResourceText{std::move(*text)});
    });
  auto t = Load<ResourceText>(path);
  if (!t) return nullptr;
  // Points at the text but shares ownership of the whole ResourceText, so a caller holding the
  // string keeps the cache entry in use.
  return std::shared_ptr<const std::string>(t, &t->text);
}

std::shared_ptr<const std::string> Resources::LoadBytes(std::string_view path) {
  if (!loaders_.count(std::type_index(typeid(ResourceBytes))))
    RegisterLoader<ResourceBytes>({".bytes", ".bin"}, [](const fs::path& f) -> std::shared_ptr<ResourceBytes> {
      auto data = ReadFile(f);
      if (!data) return nullptr;
      return std::make_shared<ResourceBytes>(ResourceBytes{std::move(*data)});
    });
  auto b = Load<ResourceBytes>(path);
  if (!b) return nullptr;
  return std::shared_ptr<const std::string>(b, &b->data);
}

size_t Resources::ReleaseUnused() {
  size_t released = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A count of 1 is the cache's own reference. An entry held by another cached resource may
    // therefore need a second call, after its holder has gone.
    if (it->second.use_count() == 1) {
      it = cache_.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

}  // namespace engine
