#include "platform/engine/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

bool IsResources(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p / "data.marker", ec);
}
}  // namespace

fs::path FindResourcesFolder(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("HOCKEY_DATA"); env && *env) return env;
  std::error_code ec;
  for (fs::path start : {ExecutableFolder(), fs::current_path(ec)}) {
    for (fs::path p = start; !p.empty(); p = p.parent_path()) {
      if (IsResources(p / "data")) return p / "data";
      if (p == p.parent_path()) break;
    }
  }
  return "data";
}

fs::path UserDataFolder(const std::string& profile) {
  std::string clean;
  for (char c : profile)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') clean += c;
  if (clean.empty()) clean = "default";
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::temp_directory_path();
  }
  return base / "hockey" / clean;
}

}  // namespace engine
