/*
 * Picks the folder to read data from and the per-profile folder for user data. An explicit path or
 * environment variable wins outright; otherwise candidates are tried in order until one holds the
 * marker file.
 */
#include "platform/engine/paths.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An unreadable link gives an empty path, which drops the executable-based candidates from the
  // search.
  return ec ? fs::path() : exe.parent_path();
}
}  // namespace

bool IsResourcesFolder(const fs::path& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_regular_file(folder / "data.marker", ec);
}

std::vector<fs::path> ResourcesSearchPath(const fs::path& builtFrom) {
  std::vector<fs::path> out;
  const fs::path exe = ExecutableFolder();
  for (fs::path p = exe; !p.empty(); p = p.parent_path()) {
    out.push_back(p / "data");
    // The root is its own parent, so the walk must stop here; /opt/bin yields /opt/bin/data,
    // /opt/data, /data.
    if (p == p.parent_path()) break;
  }
  if (!builtFrom.empty()) out.push_back(builtFrom);
  if (!exe.empty()) out.push_back(exe.parent_path() / "share" / "hockey" / "data");
  return out;
}

fs::path FindResourcesFolder(const std::string& given, const fs::path& builtFrom) {
  // Returned without the marker check, so a wrong path gets no fallback.
  if (!given.empty()) return given;
  if (const char* env = std::getenv("HOCKEY_DATA"); env && *env) return env;
  for (const fs::path& p : ResourcesSearchPath(builtFrom))
    if (IsResourcesFolder(p)) return p;
  return {};
}

std::string ProfileFileName(const std::string& profile) {
  std::string clean;
  // Dropping dots and slashes keeps the name one path component: "../a b" becomes "ab".
  for (char c : profile)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') clean += c;
  return clean.empty() ? "default" : clean;
}

fs::path UserDataFolder(const std::string& profile) {
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::temp_directory_path();
  }
  return base / "hockey" / ProfileFileName(profile);
}

}  // namespace engine
