/*
 * Holds the settings as one JSON object in memory and mirrors it to a file. The constructor loads
 * it, setters change memory and mark it dirty, and Save writes the whole object and clears the
 * mark. Getters are strict about the stored type and fall back to the caller's default.
 */
#include "platform/engine/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Writes, flushes to disk, then renames over the target, so a crash leaves the old or the new file.
bool WriteAtomically(const fs::path& target, const std::string& text) {
  std::error_code ec;
  // An error here is not examined, since opening the temporary file then fails.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Kept beside the target so that both are in one folder, as rename cannot move a file across
  // file systems.
  fs::path temp = target;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < text.size()) {
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when the flush failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok) return false;
  if (std::rename(temp.c_str(), target.c_str()) != 0) return false;
  if (target.has_parent_path()) {
    // Flushing the folder makes the rename itself durable; the result does not affect the return
    // value.
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}
}  // namespace

Settings::Settings(fs::path file) : file_(std::move(file)) { Load(); }

void Settings::Load() {
  // Changes not yet saved are dropped.
  values_ = nlohmann::json::object();
  dirty_ = false;
  if (file_.empty()) return;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  std::optional<std::string> text = ReadFile(file_);
  nlohmann::json parsed;
  bool good = false;
  if (text) {
    parsed = nlohmann::json::parse(*text, nullptr, false);
    good = !parsed.is_discarded() && parsed.is_object();
  }
  if (good) {
    values_ = std::move(parsed);
    return;
  }
  // Also reached when the file cannot be read or holds valid JSON that is not an object, such as
  // [1].
  fs::path aside = file_;
  aside += ".damaged";
  fs::rename(file_, aside, ec);
  LogError("Settings file " + file_.filename().string() + " is damaged and was set aside as " +
           aside.filename().string() + "; starting with empty settings");
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return defaultValue;
  return it->get<int>();
}

float Settings::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  // A bare 3 in the file counts as an integer and gives the default. SetFloat stores a double,
  // written as 3.0, so its values are read back.
  if (it == values_.end() || !it->is_number_float()) return defaultValue;
  return it->get<float>();
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

void Settings::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

void Settings::SetFloat(const std::string& key, float value) {
  values_[key] = static_cast<double>(value);
  dirty_ = true;
}

void Settings::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}

bool Settings::HasKey(const std::string& key) const { return values_.contains(key); }

void Settings::DeleteKey(const std::string& key) {
  // Deleting an absent key causes no write.
  if (values_.erase(key) > 0) dirty_ = true;
}

void Settings::DeleteAll() {
  values_ = nlohmann::json::object();
  dirty_ = true;
}

bool Settings::Save() {
  if (file_.empty()) {
    // Cleared so that SaveIfDirty does not come back every frame.
    dirty_ = false;
    return true;
  }
  if (!WriteAtomically(file_, values_.dump(1))) {
    // Kept dirty so that the next frame tries again; reported once until a write succeeds.
    if (!saveFailed_) LogError("Settings could not be written to " + file_.filename().string());
    saveFailed_ = true;
    return false;
  }
  saveFailed_ = false;
  dirty_ = false;
  return true;
}

void Settings::SaveIfDirty() {
  if (dirty_) Save();
}

}  // namespace engine
