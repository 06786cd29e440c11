#pragma once
// The game's single access point to the customer-support service: installs its client, tells it
// who the player is, opens the FAQ, one FAQ section or a conversation, and asks for a store
// review. Phones only: where the device has no support client every call does nothing.

#include <map>
#include <string>

namespace engine::services {
class SupportClient;
}

class HelpShiftHelper {
 public:
  // The device's instance, made (and the client installed) on the first call.
  static HelpShiftHelper& Instance();
  HelpShiftHelper();

  // The meta data of the signed-in player, then its backend id as the user identifier; called at
  // the end of each sign-in.
  void UpdateHelpshiftInfo();
  void OpenFAQ();
  void OpenConversation();
  // The parent guide: always the FAQ section "4"; the argument is not used.
  void OpenFAQ(int id);
  // The platform's store-review prompt (iOS only), then the support client's rate-the-app alert.
  void RequestReview();

  // {"PlayFabUserNameID", "Cups", "Tickets"} of the backend manager's player and owner profile.
  static std::map<std::string, std::string> MetaData();

  // The support client; none off Android and iOS.
  engine::services::SupportClient* help = nullptr;
};
