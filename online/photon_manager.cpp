#include "online/photon_manager.h"

#include <string>

#include "platform/engine/device.h"
#include "platform/net/realtime_settings.h"

namespace {
struct PhotonSlot {
  engine::Ref<PhotonManager> instance;
  bool useAI = false;
  bool leaving = false;
  bool joinRequested = false;
  CallbackList onLeavingGame;
};
PhotonSlot& Slot() { return engine::Device::Current().Get<PhotonSlot>(); }

std::string Flag(bool value) { return value ? "True" : "False"; }
}  // namespace

PhotonManager* PhotonManager::Instance() { return Slot().instance.Get(); }

void PhotonManager::Awake() {
  Slot().instance = engine::Ref<PhotonManager>(this);
  engine::net::RealtimeSettings& settings = engine::net::RealtimeSettings::Current();
  settings.sentCountAllowance = 10;
  settings.quickResends = 3;
  settings.crcEnabled = true;
  settings.networkStatisticsEnabled = false;
  settings.trafficStatsEnabled = false;
}

void PhotonManager::ShowConfiguration() const {
  const engine::net::RealtimeSettings& s = engine::net::RealtimeSettings::Current();
  engine::LogInfo("<color=black>tweak QuickResends:</color>" + std::to_string(s.quickResends));
  engine::LogInfo("<color=black>tweak SentCountAllowance / MaxResendsBeforeDisconnect :</color>" +
                  std::to_string(s.sentCountAllowance));
  engine::LogInfo("<color=black>tweak DisconnectTimeout(udp only):</color>" + std::to_string(s.disconnectTimeout));
  engine::LogInfo("<color=black>tweak MaximumTransferUnit:</color>" + std::to_string(s.maximumTransferUnit));
  engine::LogInfo("<color=black>tweak CRCEnbaled:</color>" + Flag(s.crcEnabled));
  engine::LogInfo("<color=black>tweak UsedProtocol:</color>" + s.usedProtocol);
  engine::LogInfo("<color=black>tweak sendRate:</color>" + std::to_string(s.sendRate));
  engine::LogInfo("<color=black>tweak sendRateOnSerialize:</color>" + std::to_string(s.sendRateOnSerialize));
  engine::LogInfo("<color=black>tweak TrafficStatsEnabled:</color>" + Flag(s.trafficStatsEnabled));
}

bool PhotonManager::useAI() { return Slot().useAI; }

void PhotonManager::setUseAI() {
  PhotonSlot& s = Slot();
  if (s.useAI) return;
  s.useAI = true;
  LeaveGame();
}

CallbackList& PhotonManager::OnLeavingGame() { return Slot().onLeavingGame; }
bool PhotonManager::isLeaving() { return Slot().leaving; }
bool PhotonManager::joinRequested() { return Slot().joinRequested; }

void PhotonManager::LeaveGame() {
  PhotonSlot& s = Slot();
  engine::LogInfo("PhotonManager LeaveGame");
  s.joinRequested = false;
  if (!s.useAI) {
    s.leaving = true;
    s.onLeavingGame.Run();
  }
}

void PhotonManager::JoinGame(const std::string& roomName, GameType gameType) {
  PhotonSlot& s = Slot();
  s.leaving = false;
  s.useAI = false;
  s.joinRequested = true;
  engine::LogInfo("JoinGame room:" + roomName + " gameType:" + std::to_string(static_cast<int>(gameType)));
}
