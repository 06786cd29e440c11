/*
 * Keeps the challenge texts handed over at sign-in on the device's one manager; two of them are
 * checked for JSON form, and all are stored as plain text.
 */
#include "progression/challenge_manager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/device.h"

ChallengeManager& ChallengeManager::Instance() { return engine::Device::Current().Get<ChallengeManager>(); }

void ChallengeManager::SetConfig(const std::string& json) {
  if (!nlohmann::json::accept(json)) {
    engine::LogError("ChallengeConfig is no JSON; the configuration stays");
    return;
  }
  config = json;
}

void ChallengeManager::HandleChallenges(const std::string& key, const std::string& json) { definitions[key] = json; }

void ChallengeManager::SetChallengeLoaded() { challengeLoaded = true; }

void ChallengeManager::LoadUserChallengeData(const std::string& json) {
  // This parse doesn't throw: broken text gives a discarded value, which is no array either, so
  // the one test below refuses both.
  auto list = nlohmann::json::parse(json, nullptr, false);
  if (!list.is_array()) {
    engine::LogError("UserChallengeData is no JSON list; the list stays");
    return;
  }
  userChallengeData = json;
}

void ChallengeManager::LoadUserChallengeDataDone() {
  userChallengeDataLoaded = true;
  active = true;
}
