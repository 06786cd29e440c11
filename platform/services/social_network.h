#pragma once
// The social network as the game sees it: its client's start, a sign-in with read permissions
// and its access token, the player's first name from a graph request, app invitations and the
// sign-out. Off by default: the client starts, and a sign-in or a graph request answers an error.
// The scriptable stand-in has a configurable user and first name, and signs its access tokens
// with a key, as the local backend checks them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::services {

struct SocialLoginResult {
  bool answered = true;
  bool cancelled = false;
  std::string error;
  // The answer carried nothing.
  bool empty = false;
};

class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;
  virtual bool IsInitialized() const = 0;
  // Starts the client; IsInitialized turns true when it is ready (in a later frame or at once).
  virtual void Init() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogIn(const std::vector<std::string>& permissions, std::function<void(const SocialLoginResult&)> done) = 0;
  // The access token of the signed-in user; none when there is none.
  virtual std::optional<std::string> CurrentAccessToken() const = 0;
  // A graph request ("/me?fields=first_name"); error empty on success.
  virtual void GraphGet(const std::string& query, std::function<void(const std::string& error, const nlohmann::json&)> done) = 0;
  virtual void AppInvite(const std::string& appLink, const std::string& pictureUrl,
                         std::function<void(const std::string& answer)> done) = 0;
  virtual void LogOut() = 0;

  // The device's client, made on first use (set another with Device::Set<SocialNetwork>).
  static SocialNetwork& Current();
};

// No social network on this device.
class NoSocialNetwork : public SocialNetwork {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Init() override { initialized_ = true; }
  bool IsLoggedIn() const override { return false; }
  void LogIn(const std::vector<std::string>&, std::function<void(const SocialLoginResult&)> done) override;
  std::optional<std::string> CurrentAccessToken() const override { return std::nullopt; }
  void GraphGet(const std::string&, std::function<void(const std::string&, const nlohmann::json&)> done) override;
  void AppInvite(const std::string&, const std::string&, std::function<void(const std::string&)> done) override;
  void LogOut() override {}

 private:
  bool initialized_ = false;
};

// Stand-in: a user with an id and a first name; tokens signed with `key`, valid for
// tokenLifetimeMs.
class ScriptableSocialNetwork : public SocialNetwork {
 public:
  std::string key;
  std::string userId = "social-user-1";
  std::string firstName = "Robin";
  bool loginSucceeds = true;
  // A successful sign-in holds an access token.
  bool givesToken = true;
  // Init makes the client ready at once.
  bool initializesAtOnce = true;
  int64_t tokenLifetimeMs = 30LL * 24 * 3600 * 1000;
  int logins = 0;
  int graphRequests = 0;
  bool initialized = false;
  bool loggedIn = false;

  bool IsInitialized() const override { return initialized; }
  void Init() override {
    if (initializesAtOnce) initialized = true;
  }
  bool IsLoggedIn() const override { return loggedIn; }
  void LogIn(const std::vector<std::string>& permissions, std::function<void(const SocialLoginResult&)> done) override;
  std::optional<std::string> CurrentAccessToken() const override;
  void GraphGet(const std::string& query, std::function<void(const std::string&, const nlohmann::json&)> done) override;
  void AppInvite(const std::string&, const std::string&, std::function<void(const std::string&)> done) override;
  void LogOut() override { loggedIn = false; }

 private:
  std::string token_;
};

}  // namespace engine::services
