#pragma once
// The realtime relay as one state machine: sessions, lobbies, rooms of two, networked objects and
// the routing of remote calls. A transport feeds it connections, messages and losses and carries
// out what it sends; the same core runs behind ENet and behind the in-memory network of tests.
// Not thread-safe: one thread drives it.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/net/relay_protocol.h"
#include "platform/net/remote_calls.h"

namespace server::relay {

using ConnId = uint64_t;
using engine::net::DisconnectCause;

// What the core asks of its transport.
class Output {
 public:
  virtual ~Output() = default;
  // One reliable message to the connection, after those sent before.
  virtual void Send(ConnId conn, std::string bytes) = 0;
  // Ends the connection once what was sent before has gone out; the core forgets it at once.
  virtual void Close(ConnId conn, DisconnectCause cause) = 0;
  // Bytes sent to the connection and not yet delivered.
  virtual size_t Queued(ConnId conn) const = 0;
};

// The backend's check of a realtime token.
class TokenChecker {
 public:
  virtual ~TokenChecker() = default;
  // True when the token is valid, unexpired and issued to that player for that application id.
  virtual bool Check(const std::string& appId, const std::string& playerId, const std::string& token) = 0;
};

// Faults for tests; none by default.
struct RelayFaults {
  // Every connect is refused with this cause.
  std::optional<DisconnectCause> refuseConnect;
  // This many coming random joins fail as if no room matched.
  int failRandomJoins = 0;
  // The player's session is dropped after its n-th call of that name (the call is not routed).
  struct DropAfterCall {
    std::string playerId;
    std::string call;
    int count = 1;
  };
  std::vector<DropAfterCall> dropAfterCall;
  // Calls of these names from this player are accepted and never routed (a peer whose messages
  // are lost while its connection stays).
  struct SwallowCalls {
    std::string playerId;
    std::vector<std::string> calls;
  };
  std::vector<SwallowCalls> swallowCalls;
};

struct RelayLimits {
  size_t maxOutgoingQueue = 256 * 1024;
  size_t maxResourceName = 64;
};

class RelayCore {
 public:
  RelayCore(engine::net::CallTable calls, TokenChecker& tokens, Output& output, engine::Log& log,
            RelayLimits limits = {});
  ~RelayCore();
  RelayCore(const RelayCore&) = delete;
  RelayCore& operator=(const RelayCore&) = delete;

  void OnConnected(ConnId conn);
  void OnReceived(ConnId conn, std::string_view bytes);
  // The transport lost the connection (the peer disconnected or went silent).
  void OnDisconnected(ConnId conn);

  RelayFaults& faults() { return faults_; }
  // Sees each call the relay accepts for delivery, in arrival order (traces and tests).
  std::function<void(const std::string& playerId, const std::string& name, const std::vector<engine::net::Argument>&)>
      onCall;
  size_t roomCount() const { return rooms_.size(); }
  size_t sessionCount() const { return sessions_.size(); }

 private:
  struct Session;
  struct Room;
  struct Pending;

  void HandleConnect(Session& s, engine::net::Reader& in);
  void HandleCreate(Session& s, engine::net::Reader& in, bool joinOrCreate);
  void HandleJoin(Session& s, engine::net::Reader& in);
  void HandleJoinRandom(Session& s, engine::net::Reader& in);
  void HandleFlags(Session& s, engine::net::Reader& in);
  void HandleInstantiate(Session& s, engine::net::Reader& in);
  void HandleCall(Session& s, engine::net::Reader& in);

  bool LobbyKindFits(Session& s, const std::string& lobby, engine::net::LobbyKind kind);
  bool Admitted(const Room& room, const Session& s) const;
  Room& MakeRoom(Session& s, std::string name, const std::string& lobby, const engine::net::RoomOptions& options);
  void Enter(Session& s, Room& room, bool created);
  // Takes the session out of its room; tells the others and deletes an empty room.
  void Depart(Session& s);
  void Pump(Room& room);
  void Refuse(Session& s, engine::net::Operation op, engine::net::OperationError error, const std::string& why);
  void Reject(Session& s, const std::string& why);
  void Send(ConnId conn, std::string bytes);
  void End(ConnId conn, DisconnectCause cause, bool tell);
  void Flush();
  std::string Partition(const Session& s) const;

  engine::net::CallTable calls_;
  TokenChecker& tokens_;
  Output& output_;
  engine::Log& log_;
  RelayLimits limits_;
  RelayFaults faults_;
  std::unordered_map<ConnId, std::unique_ptr<Session>> sessions_;
  std::unordered_map<std::string, ConnId> byPlayer_;
  // partition + '\n' + name
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::map<std::string, engine::net::LobbyKind> lobbies_;
  std::vector<std::pair<ConnId, DisconnectCause>> toEnd_;
  uint64_t roomSeq_ = 0;
};

}  // namespace server::relay
