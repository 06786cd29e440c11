#include "online/photon_manager.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/object_extensions.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "online/realtime/photon_game.h"
#include "online/realtime/realtime_session.h"
#include "platform/engine/device.h"
#include "platform/net/realtime_settings.h"
#include "platform/net/relay_endpoint.h"
#include "platform/services/local_configuration.h"

namespace {
struct PhotonSlot {
  engine::Ref<PhotonManager> instance;
  PhotonManager::Status status = PhotonManager::Status::None;
  bool joinRequested = false;
  std::string nameOfMyRoom;
  GameType gametype = GameType::ranked;
  engine::net::NetworkView* view = nullptr;
  CallbackList onLeavingGame;
};
PhotonSlot& Slot() { return engine::Device::Current().Get<PhotonSlot>(); }

std::string Flag(bool value) { return value ? "True" : "False"; }

void PublishLeft(const std::shared_ptr<OnPlayerLeft>& event) {
  PhotonManager* sender = PhotonManager::Instance();
  MirellFramework::ObjectExtensions::Publish<OnPlayerLeft>(sender, event);
}

// An integer member of the record; none when missing or not an integer of int's range.
bool ReadInt(const nlohmann::json& json, const char* name, int& out) {
  auto it = json.find(name);
  if (it == json.end() || !it->is_number_integer()) return false;
  const auto value = it->get<long long>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(value);
  return true;
}
bool ReadText(const nlohmann::json& json, const char* name, std::string& out) {
  auto it = json.find(name);
  if (it == json.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}
}  // namespace

PhotonManager* PhotonManager::Instance() { return Slot().instance.Get(); }

void PhotonManager::Awake() {
  Slot().instance = engine::Ref<PhotonManager>(this);
  AttachClient();
  engine::net::RealtimeClient& client = RealtimeSession::Current().client();
  engine::LogInfo("<color=black>BackgroundTimeout:</color>" + std::to_string(client.backgroundTimeout));
  engine::net::RealtimeSettings& settings = engine::net::RealtimeSettings::Current();
  settings.sentCountAllowance = 10;
  settings.quickResends = 3;
  settings.crcEnabled = true;
  settings.networkStatisticsEnabled = false;
  settings.trafficStatsEnabled = false;
}

void PhotonManager::OnDestroy() {
  engine::LogInfo("photomanager destroy");
  PhotonSlot& s = Slot();
  if (s.instance.Get() == this) s.instance = {};
}

void PhotonManager::Update() {
  const engine::net::RealtimeSettings& settings = engine::net::RealtimeSettings::Current();
  if (!settings.networkStatisticsEnabled) return;
  const bool report = Step % 1000 == 0;
  ++Step;
  if (!report) return;
  const engine::net::TransportStats stats = RealtimeSession::Current().client().Stats();
  engine::LogInfo("<color=black>time:" + std::to_string(engine::Device::Current().clock().UtcMilliseconds()) +
                  " ResentReliableCommands:" + std::to_string(stats.packetsLost) +
                  " PacketLossByCrcCheck:" + std::to_string(stats.packetLossByCrcCheck) +
                  " PacketLossByChallenge:" + std::to_string(stats.packetLossByChallenge) + "</color>");
  engine::LogInfo("<color=black>NetworkStatisticsToString:</color>rtt " + std::to_string(stats.roundTripMs) +
                  " sent " + std::to_string(stats.packetsSent));
  engine::LogInfo("<color=black>TrafficStatsEnabled incoming:</color>" + std::to_string(stats.bytesReceived));
  engine::LogInfo("<color=black>TrafficStatsEnabled outcoming:</color>" + std::to_string(stats.bytesSent));
}

void PhotonManager::AttachClient() {
  engine::net::RealtimeClient& client = RealtimeSession::Current().client();
  client.RegisterType(
      kFigureTypeCode,
      [](const std::any& value) {
        if (const auto* figure = std::any_cast<std::shared_ptr<Figure>>(&value)) return *figure ? SerializeFigure(**figure) : std::string();
        return SerializeFigure(std::any_cast<const Figure&>(value));
      },
      [](const std::string& bytes) { return std::any(DeserializeFigure(bytes)); });
  client.RegisterType(
      kUserTypeCode,
      [](const std::any& value) {
        if (const auto* user = std::any_cast<std::shared_ptr<User>>(&value)) return *user ? SerializeUser(**user) : std::string();
        return SerializeUser(std::any_cast<const User&>(value));
      },
      [](const std::string& bytes) { return std::any(DeserializeUser(bytes)); });
  PhotonGame::RegisterTemplate();

  engine::net::RealtimeCallbacks& c = client.callbacks;
  c.connectedToMaster = [] {
    engine::LogInfo("<color=green>OnConnectedToMaster</color>");
    JoinGame(Slot().nameOfMyRoom, Slot().gametype);
  };
  c.failedToConnect = [](engine::net::DisconnectCause cause, const std::string&) {
    const std::string name = engine::net::DisconnectCauseName(cause);
    engine::LogInfo("OnFailedToConnectToPhoton: " + name);
    PublishLeft(std::make_shared<OnPlayerLeft>(PlayerType::OWNER, OnPlayerLeftCause::OnFailedToConnectToPhoton, name));
  };
  c.connectionFail = [](engine::net::DisconnectCause cause) {
    const std::string name = engine::net::DisconnectCauseName(cause);
    engine::LogInfo("<color=red>OnConnectionFail:</color> " + name);
    PublishLeft(std::make_shared<OnPlayerLeft>(PlayerType::OWNER, OnPlayerLeftCause::OnConnectionFail, name));
  };
  c.disconnected = [](engine::net::DisconnectCause) {
    engine::LogInfo("<color=blue>Status:</color>" + std::to_string(static_cast<int>(Slot().status)));
    Slot().view = nullptr;
  };
  c.leftRoom = [] {
    engine::LogInfo("Player Left the room");
    Slot().view = nullptr;
  };
  c.otherPlayerLeft = [](const engine::net::Member& member) {
    engine::LogInfo("Other Player left room:" + std::to_string(member.actor));
    engine::net::RealtimeClient& self = RealtimeSession::Current().client();
    self.LeaveRoom();
    self.Disconnect();
    Slot().view = nullptr;
    PublishLeft(std::make_shared<OnPlayerLeft>(PlayerType::PROXY, OnPlayerLeftCause::OnPhotonPlayerDisconnected));
  };
  c.callDropped = [](const std::string& call, const std::string& why) {
    engine::LogError("<color=red>remote call dropped</color> " + call + ": " + why);
  };
}

void PhotonManager::ConnectToMaster(const std::string& id, const std::string& token) {
  const auto& configuration = engine::services::LocalConfiguration::Current();
  const auto endpoint = engine::net::ParseEndpoint(configuration.relayAddress);
  engine::net::AuthenticationValues auth;
  auth.authType = 0;
  auth.AddAuthParameter("username", id);
  auth.AddAuthParameter("token", token);
  auth.token = token;
  auth.userId = id;
  engine::net::RealtimeClient& client = RealtimeSession::Current().client();
  client.settings = engine::net::RealtimeSettings::Current();
  if (!endpoint) {
    engine::LogError("no relay address in the local configuration");
    if (client.callbacks.failedToConnect) client.callbacks.failedToConnect(engine::net::DisconnectCause::Unreachable, "");
    return;
  }
  client.Connect(endpoint->host, endpoint->port, configuration.photonAppId, kGameVersion, auth);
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

bool PhotonManager::useAI() { return Slot().status == Status::UseAI; }

void PhotonManager::setUseAI() {
  PhotonSlot& s = Slot();
  if (s.status == Status::UseAI) return;
  s.status = Status::UseAI;
  LeaveGame();
}

CallbackList& PhotonManager::OnLeavingGame() { return Slot().onLeavingGame; }
bool PhotonManager::isLeaving() { return Slot().status == Status::LeaveGameStatus; }
bool PhotonManager::joinRequested() { return Slot().joinRequested; }
PhotonManager::Status PhotonManager::status() { return Slot().status; }
void PhotonManager::setStatus(Status value) { Slot().status = value; }
std::string& PhotonManager::NameOfMyRoom() { return Slot().nameOfMyRoom; }
GameType PhotonManager::gametype() { return Slot().gametype; }
engine::net::NetworkView* PhotonManager::GetPhotonView() { return Slot().view; }
void PhotonManager::SetPhotonView(engine::net::NetworkView* view) { Slot().view = view; }

bool PhotonManager::Ingame() {
  RealtimeSession& session = RealtimeSession::Current();
  return session.started() && session.client().inRoom() && session.client().playerCount() > 1;
}

void PhotonManager::LeaveGame() {
  PhotonSlot& s = Slot();
  engine::LogInfo("LeaveGame:" + std::to_string(static_cast<int>(s.status)));
  s.joinRequested = false;
  if (s.status != Status::UseAI) {
    s.status = Status::LeaveGameStatus;
    s.onLeavingGame.Run();
  }
  RealtimeSession& session = RealtimeSession::Current();
  if (session.started()) {
    session.client().LeaveRoom();
    session.client().Disconnect();
  }
  s.view = nullptr;
}

void PhotonManager::JoinGame(const std::string& roomName, GameType gameType) {
  PhotonSlot& s = Slot();
  s.nameOfMyRoom = roomName;
  s.gametype = gameType;
  s.status = gameType == GameType::friendly ? Status::FriendlyGame : Status::StartLookingForMyLeague;
  s.joinRequested = true;
  engine::LogInfo("JoinGame room:" + roomName + " gameType:" + std::to_string(static_cast<int>(gameType)));
}

// ---- custom types

PhotonManager::LightUser PhotonManager::ToLightUser(const User& user) {
  LightUser light;
  // The sender's authenticated player id once connected: the receiver checks it against the
  // relay's stamp of the call.
  RealtimeSession& session = RealtimeSession::Current();
  const std::string playerId = session.started() && session.client().connected() ? session.client().userId() : "";
  light.username = playerId.empty() ? user.username.value_or("") : playerId;
  light.team = user.displayName();
  light.icon = static_cast<int>(user.icon());
  light.banner = static_cast<int>(user.banner());
  light.cups = user.cups();
  light.randomNumber = user.randomNumber;
  light.ownedFigures.reserve(user.ownedFigures.size());
  for (const FigurePtr& figure : user.ownedFigures)
    if (figure) light.ownedFigures.push_back(figure->id);
  return light;
}

std::string PhotonManager::SerializeUser(const User& user) {
  const LightUser light = ToLightUser(user);
  nlohmann::ordered_json json;
  json["username"] = light.username;
  json["team"] = light.team;
  json["icon"] = light.icon;
  json["banner"] = light.banner;
  json["league"] = light.league;
  json["cups"] = light.cups;
  json["ownedFigures"] = light.ownedFigures;
  json["randomNumber"] = light.randomNumber;
  return json.dump();
}

std::shared_ptr<User> PhotonManager::DeserializeUser(const std::string& bytes) {
  auto refuse = [](const std::string& why) -> std::shared_ptr<User> {
    engine::LogError("<color=red>profile refused:</color> " + why);
    return nullptr;
  };
  const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return refuse("not a JSON object");
  LightUser light;
  if (!ReadText(json, "username", light.username) || !ReadText(json, "team", light.team) ||
      !ReadInt(json, "icon", light.icon) || !ReadInt(json, "banner", light.banner) ||
      !ReadInt(json, "cups", light.cups) || !ReadInt(json, "randomNumber", light.randomNumber))
    return refuse("a member is missing or of the wrong kind");
  auto figures = json.find("ownedFigures");
  if (figures == json.end() || !figures->is_array()) return refuse("ownedFigures is not an array");
  auto user = std::make_shared<User>(light.username, "noname");
  user->isOwner = false;
  user->username = light.username;
  user->setDisplayName(light.team);
  if (auto logo = LogoFromValue(light.icon)) user->setIcon(*logo);
  if (light.banner >= 0 && light.banner <= static_cast<int>(Banner::gold)) user->setBanner(static_cast<Banner>(light.banner));
  user->setCups(light.cups);
  user->randomNumber = light.randomNumber;
  const FigureDictionary& catalogue = GameConfiguration::figuresInfos();
  user->ownedFigures.reserve(figures->size());
  for (const auto& id : *figures) {
    if (!id.is_number_unsigned() || id.get<unsigned long long>() > std::numeric_limits<uint32_t>::max())
      return refuse("an owned figure id is not a figure id");
    FigurePtr figure = catalogue.Find(static_cast<uint32_t>(id.get<unsigned long long>()));
    if (!figure) return refuse("owned figure " + id.dump() + " is not in the catalogue");
    user->ownedFigures.push_back(figure);
  }
  return user;
}

std::string PhotonManager::SerializeFigure(const Figure& figure) { return figure.ToJson().dump(); }

std::shared_ptr<Figure> PhotonManager::DeserializeFigure(const std::string& bytes) {
  const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
  std::string problem;
  std::optional<Figure> figure;
  if (!json.is_discarded() && json.is_object()) figure = Figure::FromJson(json, &problem);
  if (!figure) {
    engine::LogError("<color=red>figure refused:</color> " + (problem.empty() ? std::string("not a JSON object") : problem));
    return nullptr;
  }
  return std::make_shared<Figure>(*figure);
}
