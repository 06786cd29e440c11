/*
 * Records what a game asks of the support service, so that a test can read it back. Each method
 * appends its name to one shared list, which keeps the order across methods, and stores its main
 * arguments in fields that the next such call overwrites.
 */
#include "platform/services/support.h"

#include "platform/engine/device.h"

namespace engine::services {

// Makes no default client: the result is null until one has been set, so callers must test it.
SupportClient* SupportClient::CurrentOrNull() { return Device::Current().Find<SupportClient>(); }

void RecordingSupportClient::Install(const std::string& key, const std::string& d, const std::string& id) {
  calls.push_back("Install");
  apiKey = key;
  domain = d;
  appId = id;
}

void RecordingSupportClient::SetMetaData(const std::map<std::string, std::string>& m) {
  calls.push_back("SetMetaData");
  // Replaces the earlier map as a whole; keys missing from the new one are gone.
  meta = m;
}

void RecordingSupportClient::SetUserIdentifier(const std::string& id) {
  calls.push_back("SetUserIdentifier");
  userIdentifier = id;
}

void RecordingSupportClient::ShowFAQs(const Config& config) {
  // The line tells only whether options were passed; the options themselves are not kept.
  calls.push_back(config.empty() ? "ShowFAQs" : "ShowFAQs with options");
}

void RecordingSupportClient::ShowSingleFAQSection(const std::string& s, const Config& config) {
  calls.push_back(config.empty() ? "ShowSingleFAQSection" : "ShowSingleFAQSection with options");
  section = s;
}

void RecordingSupportClient::ShowConversation(const Config& config) {
  calls.push_back(config.empty() ? "ShowConversation" : "ShowConversation with options");
}

void RecordingSupportClient::ShowAlertToRateApp(const std::string& url) {
  calls.push_back("ShowAlertToRateApp");
  storeUrl = url;
}

}  // namespace engine::services
