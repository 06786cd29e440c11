#pragma once
// A device with the achievements manager, a signed-in platform game service, the local profile
// and a backend client that records every request.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/flow/match_facts.h"
#include "match/model/user.h"
#include "platform/engine/headless.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/recording_backend_client.h"
#include "progression/achievements/achievements_manager.h"

namespace progressiontest {

using nlohmann::json;

// The facts of a match, as the match scene carries them.
class FactsCarrier : public engine::Behaviour, public MatchFactsRecord {
 public:
  const char* TypeName() const override { return "FactsCarrier"; }

 protected:
  void Awake() override { MatchFacts::Remember(this, this); }
};

class AchievementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.device().Set<engine::services::BackendClient>(client);
    platform->state = "CONNECTED";
    h.device().Set<engine::services::PlatformGameServices>(platform);
    PlayFabManager::Instance().dataTobeSavedOK = true;
    owner->isOwner = true;
    owner->SetTickets(100);
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    manager = engine::GameObject::Create("Application")->AddComponent<AchievementsManager>();
  }

  // Title data of every achievement, "Achievement<Name>" -> [kind, targets, tickets].
  static std::map<std::string, std::string> TitleData(const std::map<std::string, std::string>& configs) {
    std::map<std::string, std::string> data{{"AchievementVersion", "7"}};
    for (const auto& [name, text] : configs) data["Achievement" + name] = text;
    return data;
  }
  AchievementPtr Get(Achievements type) const { return manager->Find(type); }
  // The achievement pairs of every player-data write, in the order sent.
  std::vector<json> Saves() const {
    std::vector<json> saves;
    for (const auto& r : client->RequestsOf("UpdateUserData")) saves.push_back(r.body["Data"]);
    return saves;
  }
  size_t LastIndexOf(const std::string& operation) const {
    for (size_t i = client->requests().size(); i-- > 0;)
      if (client->requests()[i].operation == operation) return i;
    return SIZE_MAX;
  }

  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> client =
      std::make_shared<engine::services::RecordingBackendClient>();
  std::shared_ptr<engine::services::ScriptablePlatformGameServices> platform =
      std::make_shared<engine::services::ScriptablePlatformGameServices>();
  std::shared_ptr<User> owner = std::make_shared<User>();
  AchievementsManager* manager = nullptr;
};

}  // namespace progressiontest
