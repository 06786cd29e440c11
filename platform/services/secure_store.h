#pragma once
// The device's secure key-value store, which the game uses for one entry: its custom id under
// the application's bundle identifier. On the desktop it is a file in the device's data folder,
// readable and writable by its owner only; without a data folder it lives in memory.
//
// Also the device's unique identifier: on the desktop a random id made once per data folder
// (so once per profile), without a data folder the device's facts.

#include <stdexcept>
#include <string>

namespace engine::services {

class SecureStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SecureStore {
 public:
  struct Entry {
    std::string key;  // empty: nothing stored
    std::string value;
  };
  virtual ~SecureStore() = default;

  // The stored entry; throws SecureStoreError when the store cannot be read.
  virtual Entry Read() = 0;
  // Replaces the entry; throws SecureStoreError when it cannot be kept.
  virtual void Write(const std::string& key, const std::string& value) = 0;

  // The device's store, made on first use (set another with Device::Set<SecureStore>).
  static SecureStore& Current();
};

// The file "secure-store.json" of a folder, mode 0600, written atomically; an empty folder
// keeps the entry in memory.
class FileSecureStore : public SecureStore {
 public:
  static constexpr const char* kFileName = "secure-store.json";
  explicit FileSecureStore(std::string folder = {});
  Entry Read() override;
  void Write(const std::string& key, const std::string& value) override;

 private:
  std::string file_;
  Entry memory_;
};

// Test double: an entry in memory, with failures on demand and counts of the calls.
class ScriptableSecureStore : public SecureStore {
 public:
  Entry entry;
  bool failRead = false;
  bool failWrite = false;
  int reads = 0;
  int writes = 0;
  Entry Read() override;
  void Write(const std::string& key, const std::string& value) override;
};

// The device's unique identifier (see above).
std::string DeviceUniqueIdentifier();

// Writes a file readable and writable by its owner only: temporary file, flush, rename.
void WriteOwnerOnlyFile(const std::string& path, const std::string& content);

}  // namespace engine::services
