/*
 * Keeps one key and value, and separately a device id, in small files that are replaced as a
 * whole. Both go through WriteOwnerOnlyFile, which fills a temporary file and renames it over the
 * old one. SecureStore::Current registers a file store with the device on first use; with no data
 * folder that store falls back to a member variable. Store failures surface as exceptions, while
 * DeviceUniqueIdentifier catches them, logs and answers with the id from the device's facts.
 */
#include "platform/services/secure_store.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/device.h"

namespace engine::services {

namespace {

// A file that cannot be opened gives none, which callers take as nothing stored yet; an empty file
// gives an empty string.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw SecureStoreError("cannot read " + std::filesystem::path(path).filename().string());
  return text.str();
}

std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
    throw std::runtime_error("the system's random generator failed");
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : raw) {
    // High half first, so the byte 0xA7 becomes "a7" and 16 bytes give 32 digits.
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace

void WriteOwnerOnlyFile(const std::string& path, const std::string& content) {
  // The temporary file sits beside the target, so the rename stays within one file system and
  // replaces the old file in one step.
  const std::string temporary = path + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) throw SecureStoreError("cannot create " + std::filesystem::path(path).filename().string());
  // The mode given to open counts only when the file is created; this also sets it on a temporary
  // file left from an earlier run.
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  size_t written = 0;
  // One write may take only part of the content, so the loop goes on from the bytes already
  // written.
  while (ok && written < content.size()) {
    ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n <= 0) ok = false;
    else written += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that the final name does not come to stand for content still
  // waiting to reach the disk.
  ok = ok && ::fsync(fd) == 0;
  // Close comes first in the expression so that the descriptor is released even after an earlier
  // failure.
  ok = ::close(fd) == 0 && ok;
  // After any failure the rename is skipped or has not happened, so the previous file keeps its
  // content.
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw SecureStoreError("cannot write " + std::filesystem::path(path).filename().string());
  }
}

SecureStore& SecureStore::Current() {
  Device& device = Device::Current();
  if (SecureStore* store = device.Find<SecureStore>()) return *store;
  std::string folder = device.dataFolder().empty() ? std::string() : device.dataFolder().string();
  return device.Set<SecureStore>(std::make_shared<FileSecureStore>(folder));
}

// An empty file_ is the mark for memory mode that Read and Write test.
FileSecureStore::FileSecureStore(std::string folder)
    : file_(folder.empty() ? std::string() : (std::filesystem::path(folder) / kFileName).string()) {}

SecureStore::Entry FileSecureStore::Read() {
  if (file_.empty()) return memory_;
  auto text = ReadFile(file_);
  if (!text) return {};
  // Parsing without exceptions turns bad text into a discarded value, which fails the object test
  // below like any other wrong shape.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.value("key", nlohmann::json()).is_string() || !j.value("value", nlohmann::json()).is_string())
    throw SecureStoreError("the secure store's file is damaged");
  return Entry{j["key"].get<std::string>(), j["value"].get<std::string>()};
}

void FileSecureStore::Write(const std::string& key, const std::string& value) {
  if (file_.empty()) {
    memory_ = Entry{key, value};
    return;
  }
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
  WriteOwnerOnlyFile(file_, nlohmann::json{{"key", key}, {"value", value}}.dump());
}

SecureStore::Entry ScriptableSecureStore::Read() {
  // Counted before the failure check, so failed attempts show in the count as well.
  ++reads;
  if (failRead) throw SecureStoreError("the store is locked");
  return entry;
}

void ScriptableSecureStore::Write(const std::string& key, const std::string& value) {
  ++writes;
  if (failWrite) throw SecureStoreError("the store is read-only");
  entry = Entry{key, value};
}

std::string DeviceUniqueIdentifier() {
  Device& device = Device::Current();
  if (device.dataFolder().empty()) return device.facts().deviceId;
  const std::string file = (device.dataFolder() / "device-id").string();
  try {
    // An empty file counts as no id, and a new one is made.
    if (auto text = ReadFile(file); text && !text->empty()) return *text;
    std::string id = RandomHex(16);
    std::filesystem::create_directories(device.dataFolder());
    // The new id is returned only once it is on disk; otherwise the next start would give a
    // different one.
    WriteOwnerOnlyFile(file, id);
    return id;
  } catch (const std::exception& e) {
    LogError(std::string("The device id could not be kept: ") + e.what());
    return device.facts().deviceId;
  }
}

}  // namespace engine::services
