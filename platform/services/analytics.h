#pragma once
// The analytics service: named custom events, each with a dictionary of named values (whole
// numbers or texts). The local stand-in writes each event as one JSON line to "analytics.jsonl"
// in the device's data folder and to the log; the recording double keeps them for tests.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::services {

class Analytics {
 public:
  // A value is a whole number or a text.
  using Parameters = std::map<std::string, nlohmann::json>;

  virtual ~Analytics() = default;
  // Sends one custom event; nothing comes back.
  virtual void CustomEvent(const std::string& name, const Parameters& parameters) = 0;

  // The device's service, made on first use (set another with Device::Set<Analytics>).
  static Analytics& Current();
};

// The local stand-in: {"time": UTC time, "event": name, "parameters": {...}} per line.
class FileAnalytics : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  void CustomEvent(const std::string& name, const Parameters& parameters) override;
};

// Test double: keeps every event in the order sent.
class RecordingAnalytics : public Analytics {
 public:
  struct Sent {
    std::string name;
    Parameters parameters;
  };
  std::vector<Sent> sent;
  void CustomEvent(const std::string& name, const Parameters& parameters) override { sent.push_back({name, parameters}); }
};

}  // namespace engine::services
