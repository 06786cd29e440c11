/*
 * Wraps the support client behind one pointer, help, which the constructor sets on phones and
 * leaves null elsewhere. The calls that reach the client test that pointer first, so callers need
 * no platform check. The player's data is read from the backend manager whenever it is sent, not
 * stored here.
 */
#include "backend/help_shift_helper.h"

#include "backend/play_fab_manager.h"
#include "platform/engine/device.h"
#include "platform/services/local_configuration.h"
#include "platform/services/support.h"

namespace {

bool OnPhone() {
  const std::string& platform = engine::Device::Current().facts().platform;
  return platform == "android" || platform == "ios";
}

}  // namespace

HelpShiftHelper& HelpShiftHelper::Instance() { return engine::Device::Current().Get<HelpShiftHelper>(); }

// Returning early leaves help null, which turns the later calls into no-ops. Install runs once per
// instance, before any other use of the client.
HelpShiftHelper::HelpShiftHelper() {
  if (!OnPhone()) return;
  help = engine::services::SupportClient::CurrentOrNull();
  if (!help) return;
  const auto& config = engine::services::LocalConfiguration::Current();
  help->Install(config.supportApiKey, config.supportDomain, config.supportAppId);
}

std::map<std::string, std::string> HelpShiftHelper::MetaData() {
  PlayFabManager& manager = PlayFabManager::Instance();
  std::map<std::string, std::string> meta{{"PlayFabUserNameID", manager.PlayFabUserNameID}};
  // Before a profile is there, the map holds just the user name id; Cups and Tickets are left out
  // rather than sent as 0.
  if (const UserPtr& user = manager._user) {
    meta["Cups"] = std::to_string(user->cups());
    meta["Tickets"] = std::to_string(user->tickets());
  }
  return meta;
}

void HelpShiftHelper::UpdateHelpshiftInfo() {
  if (!help) return;
  help->SetMetaData(MetaData());
  help->SetUserIdentifier(PlayFabManager::Instance().PlayFabUserNameID);
}

void HelpShiftHelper::OpenFAQ() {
  if (help) help->ShowFAQs({});
}

void HelpShiftHelper::OpenConversation() {
  if (help) help->ShowConversation({});
}

void HelpShiftHelper::OpenFAQ(int) {
  if (help) help->ShowSingleFAQSection("4", {});
}

void HelpShiftHelper::RequestReview() {
  if (!help) return;
  // On iOS both prompts are requested, one after the other; Android gets the alert alone.
  if (engine::Device::Current().facts().platform == "ios") help->RequestStoreReview();
  help->ShowAlertToRateApp(engine::services::LocalConfiguration::Current().storePageUrl);
}
