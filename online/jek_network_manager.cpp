#include "online/jek_network_manager.h"

#include <memory>
#include <vector>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/services/game_logger.h"
#include "match/flow/monitor_debug.h"
#include "match/scene/dices_controller.h"
#include "online/photon_manager.h"
#include "platform/engine/device.h"
#include "platform/services/local_configuration.h"

JekNetworkManager& JekNetworkManager::Instance() { return engine::Device::Current().Get<JekNetworkManager>(); }

JekNetworkManager::JekNetworkManager() { PlayFabManager::Instance().Setup(); }

std::string JekNetworkManager::PlayFabTitleId() { return engine::services::LocalConfiguration::Current().playfabTitleId; }

std::string JekNetworkManager::PhotonId() { return engine::services::LocalConfiguration::Current().photonAppId; }

void JekNetworkManager::Login() {
  engine::LogInfo("REQUESTED LOGIN ASKED");
  PlayFabManager& backend = PlayFabManager::Instance();
  if (backend.IsConnected()) return;
  engine::LogInfo("REQUESTED LOGIN ASKED PlayFabManager.Instance.Login");
  backend.Login(PlayFabTitleId());
}

void JekNetworkDataPull::Start() {
  InvokeRepeating("PullData", 0, JekNetworkManager::kPullSeconds, [] { JekNetworkManager::Instance().PullData(); });
}

void JekNetworkManager::PlayStreamConfig(const std::string& json) {
  engine::LogInfo("PlayStreamConfig conbfig Found:" + json);
}

void JekNetworkManager::PullData() {
  engine::Scene* scene = engine::Device::Current().scenes().activeScene();
  if (!PlayFabManager::Instance().IsConnected() || !scene || scene->name() != "Menu") return;
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> keys;
  for (const char* key : {"LookingForInvitation", "LookingForAcceptation", "AcceptedTrades"})
    keys.emplace_back(key, [this, key = std::string(key)](const std::string& value) {
      auto event = std::make_shared<OnPullEvent>(key, value);
      event->sender = this;
      MirellFramework::ApplicationController::Events().Publish(event);
    });
  PlayFabManager::Instance().GetData(keys);
}

std::function<void(const UserPtr&)>& JekNetworkManager::OnLogin() { return PlayFabManager::Instance().OnLogin; }

namespace {
struct PieceUpload {
  std::string label;
  std::vector<std::string> pieces;
  size_t next = 0;
  bool allWritten = true;
  std::function<void(bool)> done;
};

void SendNext(const std::shared_ptr<PieceUpload>& upload) {
  if (upload->next >= upload->pieces.size()) {
    if (upload->done) upload->done(upload->allWritten && !upload->pieces.empty());
    return;
  }
  const size_t index = upload->next++;
  const std::string subject = "Update_Part " + upload->label + ": " + std::to_string(index + 1) + "/" +
                              std::to_string(upload->pieces.size());
  PlayFabManager::Instance().WriteEvent(
      "GameLogger", subject, upload->pieces[index], [upload] { SendNext(upload); },
      [upload] {
        upload->allWritten = false;
        SendNext(upload);
      });
}
}  // namespace

void JekNetworkManager::WriteEvent(const std::string& label, const std::string& text, std::function<void(bool)> done) {
  auto upload = std::make_shared<PieceUpload>();
  upload->label = label;
  upload->done = std::move(done);
  for (size_t at = 0; at < text.size(); at += kPieceLength) upload->pieces.push_back(text.substr(at, kPieceLength));
  SendNext(upload);
}

void JekNetworkManager::StartMonitor() {
  if (!DebugMonitor || Monitor) return;
  engine::GameObject* g = engine::GameObject::Create("MonitorDebug");
  engine::DontDestroyOnLoad(g);
  Monitor = engine::Ref<MonitorDebug>(g->AddComponent<MonitorDebug>());
  MirellFramework::GameLogger::SetEnable(true);
}

// ---------------------------------------------------------------- the match

void JekNetworkManager::MenuEnded() { inactivityWatchRunning = false; }

void JekNetworkManager::EnterGame(const std::string& roomName, GameType gameType) {
  realtimeNeeded = true;
  if (!PlayFabManager::Instance().IsConnected()) return;
  inactivityWatchRunning = false;
  PhotonManager::JoinGame(roomName, gameType);
}

void JekNetworkManager::GameStarted() { inactivityWatchRunning = inactivityLimitSeconds > 0; }

void JekNetworkManager::LeaveGame() {
  inactivityWatchRunning = false;
  PhotonManager::LeaveGame();
}

int JekNetworkManager::AddOpponentFound(std::function<void(const std::shared_ptr<User>&)> receiver) {
  int id = nextReceiverId_++;
  opponentFound_.emplace_back(id, std::move(receiver));
  return id;
}

void JekNetworkManager::RemoveOpponentFound(int id) {
  std::erase_if(opponentFound_, [id](const auto& entry) { return entry.first == id; });
}

void JekNetworkManager::OpponentFound(const std::shared_ptr<User>& user) {
  // A receiver may remove itself.
  auto receivers = opponentFound_;
  for (auto& [id, receiver] : receivers)
    if (receiver) receiver(user);
}

bool JekNetworkManager::AutoCorrection() { return DiceAutoCorrection::Current().AutoCorrection; }
void JekNetworkManager::AutoCorrection(bool value) { DiceAutoCorrection::Current().AutoCorrection = value; }
float JekNetworkManager::SpeedOfCorrection() { return DiceAutoCorrection::Current().SpeedOfCorrection; }
void JekNetworkManager::SpeedOfCorrection(float seconds) { DiceAutoCorrection::Current().SpeedOfCorrection = seconds; }
bool JekNetworkManager::AutoCorrectionOnTutorial() { return DiceAutoCorrection::Current().AutoCorrectionOnTutorial; }
void JekNetworkManager::AutoCorrectionOnTutorial(bool value) { DiceAutoCorrection::Current().AutoCorrectionOnTutorial = value; }
