#pragma once
// The customer-support service: installed with an API key, a domain and an app id; told who the
// player is (a user identifier and text meta data); shows its FAQ screen, one FAQ section, the
// conversation screen and its rate-the-app alert. It exists on phones only: the desktop has
// none, so a game there reaches no support client. The recording double stands in for a phone's
// client in tests.

#include <map>
#include <string>
#include <vector>

namespace engine::services {

class SupportClient {
 public:
  // Options of a support screen; the game passes them empty.
  using Config = std::map<std::string, std::string>;

  virtual ~SupportClient() = default;
  virtual void Install(const std::string& apiKey, const std::string& domain, const std::string& appId) = 0;
  virtual void SetMetaData(const std::map<std::string, std::string>& meta) = 0;
  virtual void SetUserIdentifier(const std::string& id) = 0;
  virtual void ShowFAQs(const Config& config) = 0;
  virtual void ShowSingleFAQSection(const std::string& section, const Config& config) = 0;
  virtual void ShowConversation(const Config& config) = 0;
  virtual void ShowAlertToRateApp(const std::string& storeUrl) = 0;
  // The platform's own store-review prompt, beside the support client (only iOS has one).
  virtual void RequestStoreReview() = 0;

  // The device's support client: the one set with Device::Set<SupportClient>, none otherwise
  // (the desktop has none).
  static SupportClient* CurrentOrNull();
};

// Test double: every call as one line ("Install", "SetMetaData", "ShowFAQs" and so on), the last
// meta data and user identifier, and the installation values.
class RecordingSupportClient : public SupportClient {
 public:
  std::vector<std::string> calls;
  std::map<std::string, std::string> meta;
  std::string userIdentifier;
  std::string apiKey, domain, appId;
  std::string section;
  std::string storeUrl;

  void Install(const std::string& key, const std::string& d, const std::string& id) override;
  void SetMetaData(const std::map<std::string, std::string>& m) override;
  void SetUserIdentifier(const std::string& id) override;
  void ShowFAQs(const Config& config) override;
  void ShowSingleFAQSection(const std::string& s, const Config& config) override;
  void ShowConversation(const Config& config) override;
  void ShowAlertToRateApp(const std::string& url) override;
  void RequestStoreReview() override { calls.push_back("RequestStoreReview"); }
};

}  // namespace engine::services
