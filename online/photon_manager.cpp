/*
 * Runs the matchmaking and the connection of a realtime two-player match. JoinGame starts or
 * resumes a search, SQLLobbyFilterFunction builds the room filter and moves the status on, and a
 * failed random join creates a room, widens the filter or falls back to the AI. Inside a room a
 * task waits for the second player and closes the room, then EndWait sends the local profile or
 * returns to searching. One PhotonSlot per device holds the state shared by the static methods and
 * the client callbacks, which Awake installs. The last functions turn figures and profiles into
 * JSON and back.
 */
#include "online/photon_manager.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "match/model/model_links.h"
#include "match/scene/game_scene_manager.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "online/jek_network_manager.h"
#include "online/realtime/photon_game.h"
#include "online/realtime/realtime_session.h"
#include "platform/engine/device.h"
#include "platform/net/realtime_settings.h"
#include "platform/net/relay_endpoint.h"
#include "platform/services/local_configuration.h"

namespace {
// Lives on the device and not in the manager, so static calls and client callbacks find the state
// even when no manager exists. The status says which search step comes next, while waiting,
// closing and exchanged describe the room joined last.
struct PhotonSlot {
  // Can yield null, so code that starts a task on the manager tests it first.
  engine::Ref<PhotonManager> instance;
  PhotonManager::Status status = PhotonManager::Status::None;
  bool joinRequested = false;
  std::string nameOfMyRoom;
  GameType gametype = GameType::ranked;
  engine::net::NetworkView* view = nullptr;
  CallbackList onLeavingGame;
  int cupsFilter = 0;
  UserPtr user;
  // The delayed search and the wait for the opponent, on the manager.
  engine::TaskHandle search;
  engine::TaskHandle wait;
  bool waiting = false;
  // The room's close was asked; the player count is read at the relay's acknowledgement.
  bool closing = false;
  // Set when SendOpponentData begins. Until then a player who leaves during the wait does not end
  // the match.
  bool exchanged = false;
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
// Leaves out untouched when the member is missing or not a string, so callers must test the
// result.
bool ReadText(const nlohmann::json& json, const char* name, std::string& out) {
  auto it = json.find(name);
  if (it == json.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}
}  // namespace

PhotonManager* PhotonManager::Instance() { return Slot().instance.Get(); }

// The newest manager takes over the slot. Clearing joinRequested matters when the client outlives
// a scene: connectedToMaster and joinedRoom then do nothing until JoinGame is called again.
void PhotonManager::Awake() {
  PhotonSlot& fresh = Slot();
  fresh.instance = engine::Ref<PhotonManager>(this);
  // Each match scene starts matchmaking afresh.
  fresh.status = Status::None;
  fresh.nameOfMyRoom.clear();
  fresh.gametype = GameType::ranked;
  fresh.joinRequested = false;
  fresh.cupsFilter = 0;
  fresh.user.reset();
  fresh.waiting = fresh.closing = fresh.exchanged = false;
  AttachClient();
  engine::net::RealtimeClient& client = RealtimeSession::Current().client();
  engine::LogInfo("<color=black>BackgroundTimeout:</color>" + std::to_string(client.backgroundTimeout));
  engine::net::RealtimeSettings& settings = engine::net::RealtimeSettings::Current();
  // ConnectToMaster hands these shared settings to the client, so they have to be written before
  // that call.
  settings.sentCountAllowance = 10;
  settings.quickResends = 3;
  settings.crcEnabled = true;
  settings.networkStatisticsEnabled = false;
  settings.trafficStatsEnabled = false;
}

void PhotonManager::OnDestroy() {
  engine::LogInfo("photomanager destroy");
  PhotonSlot& s = Slot();
  // A newer manager may already have taken the slot when the old one is destroyed. Without this
  // test the old one would stop the new one's search and clear its reference.
  if (s.instance.Get() != this) return;
  StopSearch();
  s.instance = {};
}

void PhotonManager::Update() {
  const engine::net::RealtimeSettings& settings = engine::net::RealtimeSettings::Current();
  if (!settings.networkStatisticsEnabled) return;
  // Step advances only while statistics are enabled, and a report is written when it is a multiple
  // of 1000, such as 0, 1000 and 2000.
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

// Registers the converters for the custom types and points the client's callbacks at the slot. The
// callbacks capture nothing, so they stay valid after this manager is destroyed and act on
// whatever the slot holds then.
void PhotonManager::AttachClient() {
  engine::net::RealtimeClient& client = RealtimeSession::Current().client();
  // A sender may pass either a shared pointer or the object itself. A null pointer becomes empty
  // bytes, which DeserializeFigure refuses, so the receiver gets a null pointer too. A value of
  // another type makes the last any_cast throw.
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
  // The resume point of a search: JoinGame returns false while the client is not connected, and
  // this handler repeats the request with the stored room name and game type.
  c.connectedToMaster = [] {
    engine::LogInfo("<color=green>OnConnectedToMaster</color>");
    // Only a search asked in this scene and not left goes on.
    if (Slot().joinRequested) JoinGame(Slot().nameOfMyRoom, Slot().gametype);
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
  // joinRequested is left as it is, so a search that was still wanted can go on at the next
  // connection. The wait must stop, because its room is gone.
  c.disconnected = [](engine::net::DisconnectCause) {
    engine::LogInfo("<color=blue>Status:</color>" + std::to_string(static_cast<int>(Slot().status)));
    StopWait();
    Slot().view = nullptr;
  };
  c.leftRoom = [] {
    engine::LogInfo("Player Left the room");
    StopWait();
    Slot().view = nullptr;
  };
  c.randomJoinFailed = [](engine::net::OperationError, const std::string&) { OnRandomJoinFailed(); };
  c.joinedRoom = [] {
    // A room joined outside a search (none asked in this scene) is not matchmaking's.
    if (Slot().joinRequested) OnJoinedRoom();
  };
  // The second half of closing a room. Flag changes are ignored unless WaitForPlayerForEver asked
  // for the close, and EndWait clears closing, so a repeated notice does not decide the match
  // twice.
  c.roomFlagsChanged = [](uint8_t flags) {
    if (Slot().closing && !(flags & engine::net::kOpen)) EndWait();
  };
  // What a departure means depends on the phase. During the wait it is only logged, and EndWait
  // counts the players later; after the exchange the match is over, so this side leaves,
  // disconnects and reports the opponent (PROXY) as gone.
  c.otherPlayerLeft = [](const engine::net::Member& member) {
    engine::LogInfo("Other Player left room:" + std::to_string(member.actor));
    if (Slot().waiting && !Slot().exchanged) {
      // No match yet: the wait goes on to its deadline, and someone else may still come.
      engine::LogInfo("left before the data exchange: the wait goes on");
      return;
    }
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

// Takes the relay address and application id from the local configuration and signs in with the
// given id and token. The id becomes the client's user id, which ToLightUser later sends as the
// username.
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
    // Without an address no connection is tried, so the failure callback is run by hand and
    // listeners get the same OnPlayerLeft event as after a real failure. It is empty until
    // AttachClient has run.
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
  // Set before LeaveGame, which keeps UseAI and skips the onLeavingGame callbacks when it finds
  // this status.
  s.status = Status::UseAI;
  LeaveGame();
}

// Returns a reference into the slot, so a caller can also change the width that SearchingEnd
// starts from.
int& PhotonManager::cupsFilter() { return Slot().cupsFilter; }
bool PhotonManager::waitingForOpponent() { return Slot().waiting; }
bool PhotonManager::dataExchanged() { return Slot().exchanged; }

CallbackList& PhotonManager::OnLeavingGame() { return Slot().onLeavingGame; }
bool PhotonManager::isLeaving() { return Slot().status == Status::LeaveGameStatus; }
bool PhotonManager::joinRequested() { return Slot().joinRequested; }
PhotonManager::Status PhotonManager::status() { return Slot().status; }
void PhotonManager::setStatus(Status value) { Slot().status = value; }
std::string& PhotonManager::NameOfMyRoom() { return Slot().nameOfMyRoom; }
GameType PhotonManager::gametype() { return Slot().gametype; }
engine::net::NetworkView* PhotonManager::GetPhotonView() { return Slot().view; }
void PhotonManager::SetPhotonView(engine::net::NetworkView* view) { Slot().view = view; }

// True only with a started session, a joined room and a second player in it. The started test
// comes first, so the client is not asked about a room before the session runs.
bool PhotonManager::Ingame() {
  RealtimeSession& session = RealtimeSession::Current();
  return session.started() && session.client().inRoom() && session.client().playerCount() > 1;
}

// Ends the search, the wait and the connection, whatever the status. Leaving for an AI game takes
// the same path, but the status stays UseAI and the leaving callbacks do not run.
void PhotonManager::LeaveGame() {
  PhotonSlot& s = Slot();
  engine::LogInfo("LeaveGame:" + std::to_string(static_cast<int>(s.status)));
  // Cleared first, so that a later connectedToMaster or joinedRoom does not take the search up
  // again.
  s.joinRequested = false;
  StopSearch();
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

// ---------------------------------------------------------------- matchmaking

namespace {

// Random joins and room creation must name the same lobby, or players would not find each other's
// rooms. Friendly rooms have a lobby of their own, so a ranked search does not meet them.
const engine::net::Lobby kGameLobby{"game", engine::net::LobbyKind::Filtered};
const engine::net::Lobby kFriendlyLobby{"friendly", engine::net::LobbyKind::Default};

std::string StatusText(PhotonManager::Status status) { return std::to_string(static_cast<int>(status)); }

// A whole number of seconds from 0 to gameMatchMakingRandom - 1 (0 when that is 1 or less).
int RandomExtra() {
  const int bound = GameConfiguration::gameMatchMakingRandom();
  return bound <= 1 ? 0 : engine::Device::Current().shuffleRandom().Range(0, bound);
}

// Looks the profile up once and keeps it in the slot, which also keeps the returned pointer alive.
// The result may be null, and callers then use default values.
User* LocalProfile() {
  PhotonSlot& s = Slot();
  if (!s.user) s.user = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  return s.user.get();
}

// An empty slot counts as 0 cups, so the league bounds mean something only once the model links
// are filled.
int MinCups(int league) {
  auto& min = ModelLinks::Current().minCupsOfLeague;
  return min ? min(league) : 0;
}
int MaxCups(int league) {
  auto& max = ModelLinks::Current().maxCupsOfLeague;
  return max ? max(league) : 0;
}

void JoinOrCreateFriendly(const std::string& name) {
  RealtimeSession::Current().client().JoinOrCreateRoom(name, PhotonManager::GetRoomPropertiesCustom(), kFriendlyLobby);
}

}  // namespace

// Not a plain query: a call also advances the status, so it must run once per join attempt. The
// new status tells OnRandomJoinFailed and EndWait what to do when this attempt finds nobody. C0 is
// the room's cups and C1 the mark that GetRoomProperties writes.
std::string PhotonManager::SQLLobbyFilterFunction() {
  PhotonSlot& s = Slot();
  User* user = LocalProfile();
  const int league = user ? user->league() : 8;
  const int cups = user ? user->cups() : 0;
  engine::LogInfo("<color=red>STATUS:</color>" + StatusText(s.status));
  std::string filter;
  switch (s.status) {
    case Status::None:
    case Status::StartLookingForMyLeague:
    case Status::UseAI:
    case Status::LeaveGameStatus:
      // A fresh search starts with the player's own league and resets the width used by the last
      // stage.
      s.cupsFilter = 0;
      if (league == 1)
        filter = "C0 >= " + std::to_string(MinCups(1)) + " AND C1 = 0";
      else
        filter = "C0 >= " + std::to_string(MinCups(league)) + " AND C0 < " + std::to_string(MaxCups(league)) + " AND C1 = 0";
      s.status = Status::TimeToCreateMyRoom;
      break;
    case Status::SearchingAgain: {
      engine::LogInfo("<color=green>SearchingAgain</color>");
      // The second try takes in the leagues on both sides. For league 5 it runs from MinCups(6) up
      // to MaxCups(4); for league 8 the lower bound stays at league 8, and for league 2 the upper
      // bound is dropped, since league 1 is open at the top.
      const int lower = MinCups(std::min(league + 1, 8));
      const int upperLeague = std::max(league - 1, 1);
      if (upperLeague == 1)
        filter = "C0 >= " + std::to_string(lower) + "  AND C1 = 0";
      else
        filter = "C0 >= " + std::to_string(lower) + " AND C0 < " + std::to_string(MaxCups(upperLeague)) + " AND C1 = 0";
      s.status = Status::TimeToCreateMyRoomSecondTime;
      break;
    }
    case Status::SearchingEnd:
      engine::LogInfo("<color=green>SearchingEnd</color>");
      // The window around the player's cups grows with each call: 30, 60, 90, 120, then doubled to
      // 240, 480, 960 and 1920. With 1000 cups the first filter accepts 970 up to 1029. The next
      // width, 3840, exceeds the limit and leads to the last attempt.
      s.cupsFilter = s.cupsFilter < 120 ? s.cupsFilter + 30 : s.cupsFilter * 2;
      if (s.cupsFilter < 2200) {
        filter = "C0 >= " + std::to_string(cups - s.cupsFilter) + " AND C0 < " + std::to_string(cups + s.cupsFilter) +
                 " AND C1 = 0";
      } else {
        filter = "C0 >= 0 AND C1 = 0";
        // One last search without cup limits; if it fails too, OnRandomJoinFailed starts the AI
        // game.
        s.status = Status::TimeToSetAI;
      }
      break;
    default:
      filter = "C1 = 2";
      break;
  }
  engine::LogInfo("<color=red>CUPS FILTER:</color>" + filter);
  engine::LogInfo("<color=red>NEXT STATUS:</color>" + StatusText(s.status));
  return filter;
}

// Describes a room that strangers can find. C0 and C1 are also listed as lobby properties because
// the lobby filter can test only properties published there.
engine::net::RoomOptions PhotonManager::GetRoomProperties() {
  engine::net::RoomOptions options;
  options.visible = true;
  options.open = true;
  options.maxPlayers = 2;
  options.cleanupOnLeave = true;
  User* user = LocalProfile();
  int c1 = 0;
  // A private setting other than 0 keeps the room out of the league and cup searches, which ask
  // for C1 = 0.
  if (GameConfiguration::matchMakingPrivate()) {
    c1 = GameConfiguration::matchMakingPrivateRoom();
    engine::LogInfo("C1:=" + std::to_string(c1));
  }
  options.properties = {{"C0", user ? user->cups() : 0}, {"C1", c1}};
  options.lobbyProperties = {"C0", "C1"};
  return options;
}

// A friendly room is hidden and unlisted and carries no cups, so the two players meet by using the
// same room name.
engine::net::RoomOptions PhotonManager::GetRoomPropertiesCustom() {
  engine::net::RoomOptions options;
  options.visible = false;
  options.listed = false;
  options.open = true;
  options.maxPlayers = 2;
  options.cleanupOnLeave = true;
  return options;
}

void PhotonManager::JoinRandomRoom() {
  const std::string filter = SQLLobbyFilterFunction();
  RealtimeSession::Current().client().JoinRandomRoom(kGameLobby, 2, filter);
}

engine::Task PhotonManager::WaitingStartLooking() {
  const int t = RandomExtra();
  engine::LogInfo("<color=red>WaitForSeconds for " + std::to_string(t) + " seconds</color>");
  co_await engine::WaitForSecondsRealtime{static_cast<double>(t)};
  // The handle is dropped before the join, so a StopSearch reached from that call does not stop
  // the task it is running in.
  Slot().search = {};
  JoinRandomRoom();
}

// Keeps at most one delayed search pending by stopping the earlier one. The task needs a live
// manager to run on; without one nothing is started.
void PhotonManager::StartDelayedSearch() {
  PhotonSlot& s = Slot();
  PhotonManager* manager = s.instance.Get();
  if (!manager) {
    engine::LogWarning("no PhotonManager: the search waits for none");
    return;
  }
  if (s.search) s.search.Stop();
  s.search = manager->StartTask(WaitingStartLooking());
}

// Starts or continues a search according to the status. The result tells whether the client was
// connected, not whether a room was found: false means a login was requested and the search
// resumes from connectedToMaster.
bool PhotonManager::JoinGame(const std::string& roomName, GameType gameType) {
  PhotonSlot& s = Slot();
  s.gametype = gameType;
  s.joinRequested = true;
  // Stored before the connection test, so the resumed call after a login still knows the friend's
  // room.
  if (gameType == GameType::friendly) {
    s.nameOfMyRoom = roomName;
    s.status = Status::FriendlyGame;
  }
  RealtimeSession& session = RealtimeSession::Current();
  if (!session.client().connected()) {
    PlayFabManager::Instance().LoginPhoton();
    return false;
  }
  engine::LogInfo("<color=red>JoinGame:</color>" + StatusText(s.status) + " name:" + roomName);
  engine::LogInfo("<color=red>gametype:</color>" + std::to_string(static_cast<int>(gameType)));
  switch (s.status) {
    case Status::None:
    case Status::UseAI:
    case Status::LeaveGameStatus:
      if (gameType == GameType::friendly) {
        s.nameOfMyRoom = roomName;
        JoinOrCreateFriendly(roomName);
        s.status = Status::FriendlyGame;
      } else if (gameType == GameType::ranked) {
        // Ranked searches start after a random delay, so that two players who press at the same
        // moment do not both fail to find a room and create one each.
        StartDelayedSearch();
      } else {
        JoinRandomRoom();
      }
      break;
    case Status::StartLookingForMyLeague:
      engine::LogInfo("<color=red>JoinRandomRoom:</color>");
      StartDelayedSearch();
      break;
    case Status::SearchingAgain:
    case Status::SearchingEnd: JoinRandomRoom(); break;
    case Status::FriendlyGame:
      s.nameOfMyRoom = roomName;
      JoinOrCreateFriendly(roomName);
      break;
    default: break;
  }
  LocalProfile();
  return true;
}

// No room matched the last filter. In the two create stages the player opens a room and waits in
// it; in SearchingEnd the next JoinRandomRoom widens the window, so repeated failures walk through
// the widths until TimeToSetAI.
void PhotonManager::OnRandomJoinFailed() {
  PhotonSlot& s = Slot();
  engine::LogInfo("<color=red>OnPhotonRandomJoinFailed:</color>" + StatusText(s.status));
  switch (s.status) {
    case Status::TimeToCreateMyRoom:
    case Status::TimeToCreateMyRoomSecondTime:
      engine::LogInfo("<color=blue>CreateRoom:</color>" + StatusText(s.status));
      RealtimeSession::Current().client().CreateRoom("", GetRoomProperties(), kGameLobby);
      break;
    case Status::TimeToSetAI:
      MirellFramework::ObjectExtensions::Publish(PhotonManager::Instance(), std::make_shared<OnPlayingGameWithAI>());
      // The status has to change before LeaveGame, or it would be overwritten with LeaveGameStatus
      // and the leaving callbacks would run.
      s.status = Status::UseAI;
      LeaveGame();
      break;
    case Status::SearchingAgain:
    case Status::SearchingEnd: JoinRandomRoom(); break;
    default: break;
  }
}

void PhotonManager::OnJoinedRoom() {
  PhotonSlot& s = Slot();
  engine::LogInfo("Join room started:" + StatusText(s.status));
  if (GameSceneManager* game = GameSceneManager::CurrentOrNull()) game->SetMessage("loading_message_room_joined");
  engine::LogInfo("Wait for Player:" + StatusText(s.status));
  // Ends a wait left from an earlier room. It also clears waiting, so the flags for this room are
  // set after it.
  StopWait();
  PhotonManager* manager = s.instance.Get();
  if (!manager) return;
  s.waiting = true;
  s.exchanged = false;
  s.wait = manager->StartTask(WaitForPlayerForEver());
}

// Checks the room every 0.2 seconds until a second player is there, the game is left or the
// deadline passes. A friendly game has no deadline and waits as long as needed.
engine::Task PhotonManager::WaitForPlayerForEver() {
  const GameType type = Slot().gametype;
  engine::LogInfo("type of game:" + std::to_string(static_cast<int>(type)));
  const bool friendly = type == GameType::friendly;
  engine::Time& time = engine::Device::Current().time();
  // With a base of 20 seconds and a random extra of 3, the wait ends about 23 seconds after
  // joining.
  const double deadline = time.realtimeSinceStartup() + GameConfiguration::gameBeforeAIStartInSeconds() + RandomExtra();
  for (;;) {
    const PhotonSlot& s = Slot();
    if (s.status == Status::LeaveGameStatus) break;
    if (RealtimeSession::Current().client().playerCount() == 2) break;
    if (!friendly && time.realtimeSinceStartup() >= deadline) break;
    co_await engine::WaitForSecondsRealtime{0.2};
  }
  // Closed first; the count that decides is the one at the relay's acknowledgement.
  Slot().closing = true;
  if (!RealtimeSession::Current().client().SetRoomFlags(false, false, false)) EndWait();
}

// Decides the outcome after the room is closed, when nobody new can join. A player who came in
// just before the close is still counted, and one who left meanwhile is not.
void PhotonManager::EndWait() {
  PhotonSlot& s = Slot();
  s.closing = false;
  s.waiting = false;
  // Only dropped, not stopped, as this may run inside the wait task itself. LeaveGame below then
  // finds no task to stop.
  s.wait = {};
  engine::net::RealtimeClient& client = RealtimeSession::Current().client();
  const int count = client.playerCount();
  if (s.status == Status::LeaveGameStatus || count < 2) {
    engine::LogInfo("Join room photon game playercount below 1" + std::to_string(count));
    if (s.status == Status::LeaveGameStatus) return;
    // An empty room leads to the next search stage: TimeToCreateMyRoom to SearchingAgain, the
    // second room to SearchingEnd. The status is set before LeaveRoom, so a JoinGame that follows
    // the return to the master reads the new stage.
    switch (s.status) {
      case Status::TimeToCreateMyRoom:
        s.status = Status::SearchingAgain;
        client.LeaveRoom();
        break;
      case Status::TimeToCreateMyRoomSecondTime:
        s.status = Status::SearchingEnd;
        client.LeaveRoom();
        break;
      case Status::SearchingAgain: client.LeaveRoom(); break;
      // The remaining statuses, SearchingEnd among them, have no further stage, so the player gets
      // an AI game.
      default:
        MirellFramework::ObjectExtensions::Publish(PhotonManager::Instance(), std::make_shared<OnPlayingGameWithAI>());
        s.status = Status::UseAI;
        LeaveGame();
        break;
    }
    return;
  }
  engine::LogInfo("Join room photon game playercount >2" + std::to_string(count));
  SendOpponentData();
}

// Looks the OWNER profile up again instead of using the cached one, so the opponent receives the
// profile registered now. Without a profile nothing is sent.
void PhotonManager::SendOpponentData() {
  PhotonSlot& s = Slot();
  engine::LogInfo("SendOpponentData HERE");
  s.exchanged = true;
  s.user = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  if (!s.user) {
    engine::LogError("SendOpponentData: no OWNER profile");
    return;
  }
  // Drawn anew for each match and set before the send, because the number travels inside the
  // serialized profile.
  s.user->randomNumber = engine::Device::Current().shuffleRandom().Range(0, 2147483647);
  PhotonGame::SendOpponentData(s.user);
}

// Can be called at any time, also with no wait running. Clearing closing makes a late
// acknowledgement of the close have no effect.
void PhotonManager::StopWait() {
  PhotonSlot& s = Slot();
  if (s.wait) s.wait.Stop();
  s.wait = {};
  s.waiting = false;
  s.closing = false;
}

// Stops the delayed search and the wait together, so neither can act after the game is left or the
// manager is destroyed.
void PhotonManager::StopSearch() {
  PhotonSlot& s = Slot();
  if (s.search) s.search.Stop();
  s.search = {};
  StopWait();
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
  // Figures travel as ids only; the receiver looks them up in its own catalogue. Null entries are
  // skipped.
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

// Rebuilds the opponent's profile from received text. A missing member, a wrong kind or an unknown
// figure refuses the whole profile and returns null, so callers must test the result.
std::shared_ptr<User> PhotonManager::DeserializeUser(const std::string& bytes) {
  auto refuse = [](const std::string& why) -> std::shared_ptr<User> {
    engine::LogError("<color=red>profile refused:</color> " + why);
    return nullptr;
  };
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests.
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
  // Unlike the members checked above, an unknown icon or banner value does not refuse the profile;
  // the new user keeps the one it was created with.
  if (auto logo = LogoFromValue(light.icon)) user->setIcon(*logo);
  if (light.banner >= 0 && light.banner <= static_cast<int>(Banner::gold)) user->setBanner(static_cast<Banner>(light.banner));
  user->setCups(light.cups);
  user->randomNumber = light.randomNumber;
  const FigureDictionary& catalogue = GameConfiguration::figuresInfos();
  user->ownedFigures.reserve(figures->size());
  // An id must be a non-negative whole number that fits 32 bits, so -1, 2.5 and 4294967296 are
  // refused before the catalogue is asked.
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

// Returns null, with the reason logged, when the text is not a JSON object or Figure::FromJson
// rejects it.
std::shared_ptr<Figure> PhotonManager::DeserializeFigure(const std::string& bytes) {
  const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
  std::string problem;
  std::optional<Figure> figure;
  if (!json.is_discarded() && json.is_object()) figure = Figure::FromJson(json, &problem);
  if (!figure) {
    // An empty problem text is reported as a parsing failure, since FromJson was then not reached
    // or gave no reason.
    engine::LogError("<color=red>figure refused:</color> " + (problem.empty() ? std::string("not a JSON object") : problem));
    return nullptr;
  }
  return std::make_shared<Figure>(*figure);
}
