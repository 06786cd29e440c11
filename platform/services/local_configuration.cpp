#include "platform/services/local_configuration.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/device.h"

namespace engine::services {

namespace {

using nlohmann::json;

void WrongKind(const std::string& name, const char* kind) {
  LogError("Local configuration \"" + name + "\" ignored: it needs " + kind);
}

}  // namespace

LocalConfiguration& LocalConfiguration::Current() {
  Device& device = Device::Current();
  if (LocalConfiguration* config = device.Find<LocalConfiguration>()) return *config;
  LocalConfiguration read =
      device.dataFolder().empty() ? LocalConfiguration{} : Read(device.dataFolder() / kFileName);
  return device.Set<LocalConfiguration>(std::make_shared<LocalConfiguration>(std::move(read)));
}

LocalConfiguration LocalConfiguration::Read(const std::filesystem::path& file) {
  LocalConfiguration config;
  std::ifstream in(file, std::ios::binary);
  if (!in) return config;
  std::ostringstream text;
  text << in.rdbuf();
  json values = json::parse(text.str(), nullptr, false);
  if (!values.is_object()) {
    LogError("Local configuration " + file.filename().string() + " is no JSON object; the defaults are used");
    return config;
  }
  for (auto it = values.begin(); it != values.end(); ++it) {
    const std::string& name = it.key();
    const json& v = *it;
    auto text = [&](std::string& field) { v.is_string() ? void(field = v.get<std::string>()) : WrongKind(name, "a text"); };
    if (name == "backendUrl") text(config.backendUrl);
    else if (name == "playfabTitleId") text(config.playfabTitleId);
    else if (name == "photonAppId") text(config.photonAppId);
    else if (name == "relayAddress") text(config.relayAddress);
    else if (name == "playfabCustomAccount") text(config.playfabCustomAccount);
    else if (name == "supportApiKey") text(config.supportApiKey);
    else if (name == "supportDomain") text(config.supportDomain);
    else if (name == "supportAppId") text(config.supportAppId);
    else if (name == "storePageUrl") text(config.storePageUrl);
    else if (name == "storeReceiptKey") text(config.storeReceiptKey);
    else if (name == "diceStatisticsFile") text(config.diceStatisticsFile);
    else if (name == "playfabUseCustomAccount") {
      v.is_boolean() ? void(config.playfabUseCustomAccount = v.get<bool>()) : WrongKind(name, "true or false");
    } else if (name == "backendTimeoutSeconds") {
      v.is_number() && v.get<double>() > 0 ? void(config.backendTimeoutSeconds = v.get<double>())
                                           : WrongKind(name, "a number above 0");
    } else if (name == "signInTimeoutSeconds") {
      v.is_number() && v.get<double>() > 0 ? void(config.signInTimeoutSeconds = v.get<double>())
                                           : WrongKind(name, "a number above 0");
    } else {
      LogWarning("Local configuration \"" + name + "\" is not a setting of the game");
    }
  }
  return config;
}

}  // namespace engine::services
