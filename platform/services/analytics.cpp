/*
 * Writes each event as one JSON line to the log and, when the device has a data folder, appends it
 * to a file there. Current installs this service only when the device has none.
 */
#include "platform/services/analytics.h"

#include <ctime>
#include <fstream>

#include "platform/engine/device.h"

namespace engine::services {

Analytics& Analytics::Current() {
  Device& device = Device::Current();
  if (Analytics* analytics = device.Find<Analytics>()) return *analytics;
  return device.Set<Analytics>(std::make_shared<FileAnalytics>());
}

void FileAnalytics::CustomEvent(const std::string& name, const Parameters& parameters) {
  Device& device = Device::Current();
  const int64_t ms = device.time().UtcNowMilliseconds();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
  char millis[8];
  // Zero-padded to three digits: 1700000005007 ms gives 1700000005 whole seconds and ".007Z".
  std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(ms % 1000));

  nlohmann::ordered_json line;
  line["time"] = std::string(stamp) + millis;
  line["event"] = name;
  line["parameters"] = nlohmann::json(parameters);
  // Invalid UTF-8 is replaced, where the default handler would throw; the indent of -1 keeps the
  // event on one line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  LogInfo("Analytics " + text);
  if (device.dataFolder().empty()) return;
  std::ofstream out(device.dataFolder() / kFileName, std::ios::binary | std::ios::app);
  out << text << '\n';
  if (!out) LogWarning(std::string("Analytics: ") + kFileName + " could not be written");
}

}  // namespace engine::services
