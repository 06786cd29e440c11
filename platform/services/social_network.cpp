/*
 * Supplies two social network clients that answer their callbacks before the call returns. Current
 * looks up the client registered with the device and registers NoSocialNetwork when there is none.
 * That one reports an error to each sign-in, graph request and invitation. The scriptable one
 * signs a token during LogIn from its public fields and hands it out through CurrentAccessToken
 * while the user is signed in.
 */
#include "platform/services/social_network.h"

#include "platform/engine/device.h"
#include "platform/services/identity_token.h"

namespace engine::services {

SocialNetwork& SocialNetwork::Current() {
  Device& device = Device::Current();
  if (SocialNetwork* network = device.Find<SocialNetwork>()) return *network;
  return device.Set<SocialNetwork>(std::make_shared<NoSocialNetwork>());
}

void NoSocialNetwork::LogIn(const std::vector<std::string>&, std::function<void(const SocialLoginResult&)> done) {
  SocialLoginResult result;
  result.error = "no social network on this device";
  if (done) done(result);
}

void NoSocialNetwork::GraphGet(const std::string&, std::function<void(const std::string&, const nlohmann::json&)> done) {
  if (done) done("no social network on this device", nullptr);
}

void NoSocialNetwork::AppInvite(const std::string&, const std::string&, std::function<void(const std::string&)> done) {
  if (done) done("no social network on this device");
}

void ScriptableSocialNetwork::LogIn(const std::vector<std::string>&, std::function<void(const SocialLoginResult&)> done) {
  ++logins;
  SocialLoginResult result;
  if (!loginSucceeds) {
    // A refused sign-in is reported as cancelled with no error text, and leaves an earlier sign-in
    // and its token as they were.
    result.cancelled = true;
  } else {
    loggedIn = true;
    // Without a key nothing can be signed, so the user ends up signed in but without a token, as
    // when givesToken is off.
    if (givesToken && !key.empty()) {
      const int64_t now = Device::Current().time().UtcNowMilliseconds();
      IdentityClaims claims;
      claims.provider = IdentityProvider::Facebook;
      claims.subject = userId;
      claims.name = firstName;
      claims.issuedAtMs = now;
      claims.expiresAtMs = now + tokenLifetimeMs;
      // The claims are fixed at this moment: changing userId, firstName or key later shows in the
      // token only after another LogIn.
      token_ = SignIdentityToken(claims, key);
    } else {
      token_.clear();
    }
  }
  if (done) done(result);
}

std::optional<std::string> ScriptableSocialNetwork::CurrentAccessToken() const {
  // LogOut clears only the flag, so the flag must be tested here to hide the token that is still
  // held.
  if (!loggedIn || token_.empty()) return std::nullopt;
  return token_;
}

void ScriptableSocialNetwork::GraphGet(const std::string& query,
                                       std::function<void(const std::string&, const nlohmann::json&)> done) {
  ++graphRequests;
  if (!done) return;
  if (!loggedIn) {
    done("not signed in", nullptr);
    return;
  }
  // A prefix test: "/me?fields=first_name" matches, and the fields asked for are not looked at, so
  // name and id both come back.
  if (query.rfind("/me", 0) == 0) {
    done("", nlohmann::json{{"first_name", firstName}, {"id", userId}});
    return;
  }
  done("unknown request", nullptr);
}

void ScriptableSocialNetwork::AppInvite(const std::string&, const std::string&, std::function<void(const std::string&)> done) {
  if (done) done(loggedIn ? "sent" : "not signed in");
}

}  // namespace engine::services
