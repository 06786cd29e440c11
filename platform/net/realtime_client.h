#pragma once
// The realtime client of a device: a session with the relay, lobbies and rooms of two, networked
// objects and remote calls between the two members. Every call and callback is on the device's
// main thread; the transport's events arrive through the main-thread queue, so callbacks come in
// the relay's order.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/net/realtime_transport.h"
#include "platform/net/relay_protocol.h"
#include "platform/net/remote_calls.h"

namespace engine::net {

struct AuthenticationValues {
  int authType = 0;  // custom
  std::vector<std::pair<std::string, std::string>> parameters;
  std::string token;
  std::string userId;
  void AddAuthParameter(std::string key, std::string value) { parameters.emplace_back(std::move(key), std::move(value)); }
};

struct Lobby {
  std::string name;
  LobbyKind kind = LobbyKind::Default;
};

// A received remote call as its handler sees it: the sender from the relay's stamp.
struct RemoteCall {
  std::string name;
  int senderActor = 0;
  std::string senderId;
  std::vector<Argument> arguments;
  // The decoded value of each custom argument, by its index.
  std::map<size_t, std::any> custom;
};

class RealtimeClient;

// A networked object's view: the same id on both devices, mine on the one that made it.
class NetworkView {
 public:
  using Handler = std::function<void(const RemoteCall&)>;

  int id() const { return id_; }
  int owner() const { return owner_; }
  const std::string& ownerId() const { return ownerId_; }
  bool mine() const { return mine_; }
  const std::string& resource() const { return resource_; }

  // The component's handler of a call that arrives on this view.
  void SetHandler(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }
  // Sends the call to the other member; false (and a log line) when it cannot go.
  bool Rpc(const std::string& name, std::vector<Argument> arguments);
  // Called when the object leaves this device (its owner left, or this device left the room).
  std::function<void()> onDestroy;

 private:
  friend class RealtimeClient;
  RealtimeClient* client_ = nullptr;
  int id_ = 0;
  int owner_ = 0;
  std::string ownerId_;
  bool mine_ = false;
  std::string resource_;
  std::map<std::string, Handler> handlers_;
};

// The service's reports, in the relay's order.
struct RealtimeCallbacks {
  std::function<void()> connectedToMaster;
  // The connection could not be established.
  std::function<void(DisconnectCause, const std::string&)> failedToConnect;
  // An established connection failed.
  std::function<void(DisconnectCause)> connectionFail;
  std::function<void(DisconnectCause)> disconnected;
  std::function<void()> createdRoom;
  std::function<void()> joinedRoom;
  std::function<void(OperationError, const std::string&)> createRoomFailed;
  std::function<void(OperationError, const std::string&)> joinRoomFailed;
  std::function<void(OperationError, const std::string&)> randomJoinFailed;
  std::function<void()> leftRoom;
  std::function<void(const Member&)> otherPlayerJoined;
  std::function<void(const Member&)> otherPlayerLeft;
  std::function<void(uint8_t)> roomFlagsChanged;
  // A call that could not be delivered here (unknown view, no handler, undecodable argument).
  std::function<void(const std::string& call, const std::string& why)> callDropped;
};

// What the client writes to the device log: errors only, or also its information and warnings.
enum class RealtimeLogLevel { ErrorsOnly = 0, Informational = 1, Full = 2 };

class RealtimeClient {
 public:
  enum class State { Disconnected, Connecting, ConnectedToMaster, Joining, InRoom, Leaving, Disconnecting };

  using TransportFactory = std::function<std::unique_ptr<RealtimeTransport>()>;

  // A new transport for each connection. Calls are checked against `calls` before they are sent;
  // it must outlive the client.
  RealtimeClient(TransportFactory makeTransport, const CallTable& calls, Log& log);
  ~RealtimeClient();
  RealtimeClient(const RealtimeClient&) = delete;
  RealtimeClient& operator=(const RealtimeClient&) = delete;

  RealtimeCallbacks callbacks;
  RealtimeSettings settings;
  // How long the connection may stay without the game's attention while in the background, in
  // seconds.
  double backgroundTimeout = 60;
  RealtimeLogLevel logLevel = RealtimeLogLevel::Full;

  bool Connect(const std::string& host, int port, const std::string& appId, const std::string& gameVersion,
               const AuthenticationValues& auth);
  // Leaves any room and ends the session; no "connected to master" follows.
  void Disconnect();

  bool CreateRoom(const std::string& name, const RoomOptions& options, const Lobby& lobby);
  bool JoinRoom(const std::string& name);
  bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const Lobby& lobby);
  // Fullest rooms first: the only matching mode.
  bool JoinRandomRoom(const Lobby& lobby, int expectedMaxPlayers, const std::string& filter);
  bool LeaveRoom();
  // Changes the room's flags; the relay's acknowledgement updates them here.
  bool SetRoomFlags(std::optional<bool> visible, std::optional<bool> open, std::optional<bool> listed);

  State state() const { return state_; }
  bool connected() const { return state_ != State::Disconnected && state_ != State::Connecting; }
  bool inRoom() const { return state_ == State::InRoom; }
  const std::string& roomName() const { return room_.name; }
  int playerCount() const { return inRoom() ? static_cast<int>(room_.members.size()) : 0; }
  int maxPlayers() const { return room_.maxPlayers; }
  bool roomVisible() const { return room_.flags & kVisible; }
  bool roomOpen() const { return room_.flags & kOpen; }
  bool roomListed() const { return room_.flags & kListed; }
  int actor() const { return room_.actor; }
  std::optional<Member> otherMember() const;
  const std::string& userId() const { return userId_; }

  // Networked objects: a template builds the local copy under its resource name on both devices.
  void RegisterTemplate(const std::string& resource, std::function<void(NetworkView&)> build);
  // The new own object, none when not in a room or the resource has no template.
  NetworkView* Instantiate(const std::string& resource);
  NetworkView* View(int id);
  std::vector<NetworkView*> Views();

  // Custom serialised types by type code.
  void RegisterType(uint8_t code, std::function<std::string(const std::any&)> serialize,
                    std::function<std::any(const std::string&)> deserialize);
  // A custom argument; throws std::invalid_argument for an unregistered code.
  Argument Custom(uint8_t code, const std::any& value) const;

  TransportStats Stats() const { return transport_ ? transport_->Stats() : TransportStats{}; }

 private:
  class Sink;
  friend class NetworkView;
  friend class Sink;

  struct RoomState {
    std::string name;
    std::string lobby;
    int maxPlayers = 0;
    uint8_t flags = 0;
    int actor = 0;
    std::vector<Member> members;
  };

  void OnConnected();
  void OnReceived(const std::string& bytes);
  void OnLost(DisconnectCause cause);
  void Handle(Reader& in);
  void HandleCall(Reader& in);
  void AddObject(const ObjectInfo& info, const std::string& ownerId);
  void RemoveObjects(std::optional<int> owner);
  void ClearRoom();
  bool SendCall(NetworkView& view, const std::string& name, std::vector<Argument> arguments);
  void Post(std::string bytes);
  bool Ready(const char* what) const;

  TransportFactory makeTransport_;
  std::unique_ptr<RealtimeTransport> transport_;
  std::shared_ptr<Sink> sink_;
  std::string failMessage_;
  const CallTable& calls_;
  // The device log through the client's level.
  struct LevelledLog {
    Log& log;
    const RealtimeLogLevel& level;
    void Info(std::string_view message) const {
      if (level != RealtimeLogLevel::ErrorsOnly) log.Info(message);
    }
    void Warning(std::string_view message) const {
      if (level != RealtimeLogLevel::ErrorsOnly) log.Warning(message);
    }
    void Error(std::string_view message) const { log.Error(message); }
  };
  LevelledLog log_;
  State state_ = State::Disconnected;
  std::string userId_;
  std::string connectMessage_;
  RoomState room_;
  bool established_ = false;
  DisconnectCause closingCause_ = DisconnectCause::None;
  int nextView_ = 1;
  std::map<std::string, std::function<void(NetworkView&)>> templates_;
  std::map<int, std::unique_ptr<NetworkView>> views_;
  struct CustomType {
    std::function<std::string(const std::any&)> serialize;
    std::function<std::any(const std::string&)> deserialize;
  };
  std::map<uint8_t, CustomType> types_;
};

}  // namespace engine::net
