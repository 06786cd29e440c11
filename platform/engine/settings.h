#pragma once
// Stored settings of a device: int, float and string values by key, in one JSON file written
// atomically (temporary file, flush to disk, rename). A damaged file is set aside and reported.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
 public:
  // An empty path keeps the settings in memory only.
  explicit Settings(std::filesystem::path file = {});

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the file now; false (with an error line) when it could not be written.
  bool Save();
  // Saves when something changed since the last save; the frame loop calls it.
  void SaveIfDirty();
  bool dirty() const { return dirty_; }
  const std::filesystem::path& file() const { return file_; }

  // Reads the file again (start-up). Reports a damaged file and sets it aside.
  void Load();

 private:
  std::filesystem::path file_;
  nlohmann::json values_ = nlohmann::json::object();
  bool dirty_ = false;
  bool saveFailed_ = false;
};

}  // namespace engine
