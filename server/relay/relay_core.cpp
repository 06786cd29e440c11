/*
 * Turns transport events into room state and replies. OnReceived decodes one message and passes it
 * to a handler, which checks it, changes the session or room and sends the answers. Instantiations
 * and calls go through the sender's stream, from which Pump forwards them to the other member,
 * holding everything behind a paired call until its counterpart has arrived. Sessions that
 * overflow their queue or are dropped by a fault are noted in toEnd_, and Flush ends them once the
 * handler has returned. There is no lock here, so callers must enter from one thread at a time.
 */
#include "server/relay/relay_core.h"

#include <algorithm>

#include "server/relay/filter.h"

namespace server::relay {

using namespace engine::net;

namespace {

constexpr size_t kMaxIdLength = 128;
constexpr size_t kMaxPropertyName = 32;
constexpr size_t kMaxProperties = 16;
constexpr int kViewsPerActor = 1000;
constexpr const char* kFriendlyLobby = "friendly";

// A client's text as it may appear in a log line.
std::string Printable(std::string_view text) {
  std::string out;
  // Control and non-ASCII bytes become question marks, so a client's text cannot start a new log
  // line.
  for (char c : text.substr(0, 64)) out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  if (text.size() > 64) out += "...";
  return out;
}

bool ValidResource(const std::string& name, size_t max) {
  if (name.empty() || name.size() > max) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

uint8_t FlagBits(bool visible, bool open, bool listed) {
  return static_cast<uint8_t>((visible ? kVisible : 0) | (open ? kOpen : 0) | (listed ? kListed : 0));
}

std::string Simple(RelayMessage type) {
  return Writer().U8(static_cast<uint8_t>(type)).Take();
}

}  // namespace

// One message of a sender's stream, already encoded for the other member. For a paired call `n` is
// its ordinal among the sender's calls of that name since it entered the room; `object` is set for
// an instantiation.
struct RelayCore::Pending {
  bool paired = false;
  std::string name;
  int n = 0;
  std::string bytes;
  std::optional<ObjectInfo> object;
};

struct RelayCore::Session {
  ConnId conn = 0;
  bool authed = false;
  std::string appId;
  std::string gameVersion;
  std::string playerId;
  // Null outside a room. Enter and Depart keep this pointer and the room's member list in step.
  Room* room = nullptr;
  int actor = 0;
  // What this member sent and the other has not been given yet (held behind a paired call).
  std::deque<Pending> stream;
  // Paired calls that arrived from this member in its room, by name.
  std::map<std::string, int> arrived;
  // Calls by name over the session's life (faults).
  std::map<std::string, int> calls;
  // View ids this member has instantiated since entering; calls on other views are refused.
  std::set<int32_t> views;
};

// Owned by rooms_ and erased when the last member departs. The member pointers do not own their
// sessions, so a session has to depart before it is destroyed.
struct RelayCore::Room {
  std::string key;
  std::string name;
  std::string lobby;
  LobbyKind kind = LobbyKind::Default;
  bool visible = true;
  bool open = true;
  bool listed = true;
  int maxPlayers = 2;
  bool cleanup = true;
  // As given at creation. The flags may have changed since, so Enter overlays the current ones
  // before sending the options to a newcomer.
  RoomOptions options;
  std::map<std::string, int32_t> listedProperties;
  // Creation order; random joins prefer the lower number among equally full rooms.
  uint64_t seq = 0;
  // Numbers are not reused: when actor 2 leaves, the next to enter is 3, so its view ids cannot
  // clash with objects left behind.
  int nextActor = 1;
  std::vector<Session*> members;
  std::vector<ObjectInfo> objects;

  uint8_t flags() const { return FlagBits(visible, open, listed); }
  Session* Other(const Session* s) const {
    for (Session* m : members)
      if (m != s) return m;
    return nullptr;
  }
};

RelayCore::RelayCore(CallTable calls, TokenChecker& tokens, Output& output, engine::Log& log, RelayLimits limits)
    : calls_(std::move(calls)), tokens_(tokens), output_(output), log_(log), limits_(limits) {}

RelayCore::~RelayCore() = default;

// The separators keep "ab" with "c" apart from "a" with "bc". As a key prefix in an ordered map,
// the result also keeps a partition's rooms next to each other, which the random join relies on.
std::string RelayCore::Partition(const Session& s) const { return s.appId + '\x1f' + s.gameVersion + '\x1f'; }

void RelayCore::OnConnected(ConnId conn) {
  auto session = std::make_unique<Session>();
  session->conn = conn;
  sessions_[conn] = std::move(session);
}

void RelayCore::OnDisconnected(ConnId conn) {
  auto it = sessions_.find(conn);
  if (it == sessions_.end()) return;
  if (it->second->authed) log_.Info("relay: player " + it->second->playerId + " lost");
  // With cause None, End cleans up but neither sends to nor closes the connection, which is
  // already gone.
  End(conn, DisconnectCause::None, false);
  Flush();
}

void RelayCore::OnReceived(ConnId conn, std::string_view bytes) {
  auto it = sessions_.find(conn);
  if (it == sessions_.end()) return;
  Session& s = *it->second;
  try {
    Reader in(bytes);
    const auto type = static_cast<ClientMessage>(in.U8());
    if (!s.authed) {
      if (type != ClientMessage::Connect) throw ProtocolError("expected a connect message");
      HandleConnect(s, in);
    } else {
      switch (type) {
        case ClientMessage::CreateRoom: HandleCreate(s, in, false); break;
        case ClientMessage::JoinOrCreateRoom: HandleCreate(s, in, true); break;
        case ClientMessage::JoinRoom: HandleJoin(s, in); break;
        case ClientMessage::JoinRandomRoom: HandleJoinRandom(s, in); break;
        case ClientMessage::SetRoomFlags: HandleFlags(s, in); break;
        case ClientMessage::Instantiate: HandleInstantiate(s, in); break;
        case ClientMessage::Call: HandleCall(s, in); break;
        case ClientMessage::LeaveRoom:
          in.ExpectEnd();
          if (!s.room) {
            Reject(s, "leave outside a room");
          } else {
            Depart(s);
            Send(s.conn, Simple(RelayMessage::LeftRoom));
            Send(s.conn, Simple(RelayMessage::ConnectedToMaster));
          }
          break;
        default: throw ProtocolError("unknown message");
      }
    }
  } catch (const ProtocolError& e) {
    log_.Warning(std::string("relay: malformed message: ") + e.what());
    // Only malformed input costs a logged-in client its session here; a well-formed request that
    // is not allowed gets a Refused or OperationFailed reply. The connection number is used
    // because a handler may have destroyed `s`.
    End(conn, DisconnectCause::BadMessage, true);
  }
  Flush();
}

void RelayCore::HandleConnect(Session& s, Reader& in) {
  const uint16_t version = in.U16();
  // End destroys `s`, so every use returns at once. The client has just been told the cause, hence
  // no Closing message as well.
  auto fail = [&](DisconnectCause cause, const std::string& why) {
    log_.Warning(std::string("relay: connect refused: ") + why);
    Send(s.conn, Writer().U8(static_cast<uint8_t>(RelayMessage::ConnectFailed)).U8(static_cast<uint8_t>(cause)).Str(why).Take());
    End(s.conn, cause, false);
  };
  if (faults_.refuseConnect) return fail(*faults_.refuseConnect, "refused");
  // Checked before the rest is read, so a client of another version gets this reason even if its
  // message is laid out differently.
  if (version != kRelayProtocolVersion) return fail(DisconnectCause::ProtocolVersion, "protocol version");
  std::string appId = in.Str();
  std::string gameVersion = in.Str();
  const uint8_t authType = in.U8();
  std::map<std::string, std::string> params;
  for (int n = in.U8(); n > 0; --n) {
    std::string key = in.Str();
    params[key] = in.Str();
  }
  const std::string authToken = in.Str();
  std::string userId = in.Str();
  in.ExpectEnd();
  if (appId.empty() || appId.size() > kMaxIdLength || gameVersion.empty() || gameVersion.size() > kMaxIdLength)
    return fail(DisconnectCause::InvalidAuthentication, "application id or game version");
  // A missing parameter becomes an empty string, which the next test refuses. The reference
  // survives the lookup of "username" because inserting into a std::map does not move its other
  // elements.
  const std::string& token = params["token"];
  // The token lookup stands last, so it runs only for a request that is otherwise consistent. The
  // separate auth token may be empty, but if present it must equal the parameter.
  if (authType != 0 || userId.empty() || userId.size() > kMaxIdLength || params["username"] != userId ||
      token.empty() || (!authToken.empty() && authToken != token) || !tokens_.Check(appId, userId, token))
    return fail(DisconnectCause::InvalidAuthentication, "invalid authentication");

  // The key is the player id alone, so connecting with another game version replaces the older
  // session too. That happens only after the token has been accepted; a failed attempt leaves the
  // older session in place.
  auto previous = byPlayer_.find(userId);
  if (previous != byPlayer_.end() && previous->second != s.conn) {
    log_.Info("relay: player " + userId + " connected again; the older session ends");
    End(previous->second, DisconnectCause::Replaced, true);
  }
  s.authed = true;
  s.appId = std::move(appId);
  s.gameVersion = std::move(gameVersion);
  s.playerId = std::move(userId);
  byPlayer_[s.playerId] = s.conn;
  log_.Info("relay: player " + s.playerId + " connected");
  Send(s.conn, Simple(RelayMessage::ConnectedToMaster));
}

bool RelayCore::LobbyKindFits(Session& s, const std::string& lobby, LobbyKind kind) {
  // The first use of a lobby name in a partition, even by a random join, fixes its kind; emplace
  // leaves an existing entry as it is. MakeRoom counts on the entry being there.
  auto [it, added] = lobbies_.emplace(Partition(s) + lobby, kind);
  return added || it->second == kind;
}

bool RelayCore::Admitted(const Room& room, const Session& s) const {
  if (room.lobby != kFriendlyLobby) return true;
  const std::string& id = s.playerId;
  const std::string& name = room.name;
  // Besides refusing an empty id, which would match any name, this keeps the subtraction below
  // from wrapping. In the friendly lobby a room named "p1-p2" admits p1 and p2 but not p3.
  if (id.empty() || id.size() > name.size()) return false;
  return name.compare(0, id.size(), id) == 0 || name.compare(name.size() - id.size(), id.size(), id) == 0;
}

void RelayCore::Refuse(Session& s, Operation op, OperationError error, const std::string& why) {
  log_.Info("relay: player " + s.playerId + ": " + OperationErrorName(error) + ": " + why);
  Send(s.conn, Writer()
                   .U8(static_cast<uint8_t>(RelayMessage::OperationFailed))
                   .U8(static_cast<uint8_t>(op))
                   .U8(static_cast<uint8_t>(error))
                   .Str(why)
                   .Take());
}

void RelayCore::Reject(Session& s, const std::string& why) {
  log_.Warning("relay: refused from player " + s.playerId + ": " + why);
  Send(s.conn, Writer().U8(static_cast<uint8_t>(RelayMessage::Refused)).Str(why).Take());
}

RelayCore::Room& RelayCore::MakeRoom(Session& s, std::string name, const std::string& lobby,
                                     const RoomOptions& options) {
  const std::string partition = Partition(s);
  if (name.empty()) {
    // Generated names and creation numbers share one counter: a room named room7 gets the number 8
    // if the name was free. The loop steps over names that players chose themselves.
    do name = "room" + std::to_string(++roomSeq_);
    while (rooms_.count(partition + name));
  }
  auto room = std::make_unique<Room>();
  room->key = partition + name;
  room->name = std::move(name);
  room->lobby = lobby;
  room->kind = lobbies_.at(partition + lobby);
  room->visible = options.visible;
  room->open = options.open;
  room->listed = options.listed;
  room->maxPlayers = options.maxPlayers;
  room->cleanup = options.cleanupOnLeave;
  room->options = options;
  // Random joins see just the properties the creator named here. A named key without a value is
  // not listed, so comparisons on it fail.
  for (const std::string& key : options.lobbyProperties)
    for (const auto& [k, v] : options.properties)
      if (k == key) room->listedProperties[k] = v;
  room->seq = ++roomSeq_;
  Room& ref = *room;
  rooms_[ref.key] = std::move(room);
  return ref;
}

void RelayCore::HandleCreate(Session& s, Reader& in, bool joinOrCreate) {
  const Operation op = joinOrCreate ? Operation::JoinOrCreate : Operation::Create;
  std::string name = in.Str();
  const std::string lobby = in.Str();
  const auto kind = static_cast<LobbyKind>(in.U8());
  const RoomOptions options = in.Options();
  // The whole message is read before the first refusal, so a malformed one ends the session
  // instead of being answered as a bad request.
  in.ExpectEnd();
  if (s.room) return Refuse(s, op, OperationError::AlreadyInRoom, "already in a room");
  if (name.size() > kMaxIdLength || lobby.size() > kMaxIdLength || (kind != LobbyKind::Default && kind != LobbyKind::Filtered))
    return Refuse(s, op, OperationError::BadRequest, "room or lobby name");
  if (options.maxPlayers < 1 || options.maxPlayers > 2) return Refuse(s, op, OperationError::BadRequest, "max players");
  if (options.properties.size() > kMaxProperties) return Refuse(s, op, OperationError::BadRequest, "properties");
  for (const auto& [k, v] : options.properties)
    if (k.empty() || k.size() > kMaxPropertyName) return Refuse(s, op, OperationError::BadRequest, "property name");
  if (joinOrCreate && name.empty()) return Refuse(s, op, OperationError::BadRequest, "join-or-create needs a name");

  auto existing = rooms_.find(Partition(s) + name);
  if (existing != rooms_.end() && !name.empty()) {
    if (!joinOrCreate) return Refuse(s, op, OperationError::NameTaken, "room name taken");
    // A room that exists keeps its own lobby and options; those sent with the request are ignored.
    Room& room = *existing->second;
    if (!Admitted(room, s)) return Refuse(s, op, OperationError::NotAdmitted, "not a player of this room");
    if (!room.open) return Refuse(s, op, OperationError::Closed, "room closed");
    if (static_cast<int>(room.members.size()) >= room.maxPlayers) return Refuse(s, op, OperationError::Full, "room full");
    return Enter(s, room, false);
  }
  if (!LobbyKindFits(s, lobby, kind)) return Refuse(s, op, OperationError::BadRequest, "lobby of another kind");
  Room& room = MakeRoom(s, std::move(name), lobby, options);
  // The admission test needs the room's name and lobby, so the room is made first and erased again
  // on refusal, before a client has heard of it.
  if (!Admitted(room, s)) {
    rooms_.erase(room.key);
    return Refuse(s, op, OperationError::NotAdmitted, "not a player of this room");
  }
  Enter(s, room, true);
}

void RelayCore::HandleJoin(Session& s, Reader& in) {
  const std::string name = in.Str();
  in.ExpectEnd();
  if (s.room) return Refuse(s, Operation::Join, OperationError::AlreadyInRoom, "already in a room");
  auto it = rooms_.find(Partition(s) + name);
  if (name.empty() || it == rooms_.end()) return Refuse(s, Operation::Join, OperationError::NotFound, "no such room");
  Room& room = *it->second;
  if (!Admitted(room, s)) return Refuse(s, Operation::Join, OperationError::NotAdmitted, "not a player of this room");
  if (!room.open) return Refuse(s, Operation::Join, OperationError::Closed, "room closed");
  if (static_cast<int>(room.members.size()) >= room.maxPlayers)
    return Refuse(s, Operation::Join, OperationError::Full, "room full");
  Enter(s, room, false);
}

void RelayCore::HandleJoinRandom(Session& s, Reader& in) {
  const std::string lobby = in.Str();
  const auto kind = static_cast<LobbyKind>(in.U8());
  const int expectedMax = in.U8();
  in.U8();  // matching mode: fullest rooms first is the only one
  const std::string text = in.Str();
  in.ExpectEnd();
  const Operation op = Operation::JoinRandom;
  if (s.room) return Refuse(s, op, OperationError::AlreadyInRoom, "already in a room");
  std::optional<Filter> filter;
  // A filtered lobby requires a filter, so empty text is refused there; in a default lobby it
  // means no restriction.
  if (kind == LobbyKind::Filtered || !text.empty()) {
    std::string why;
    filter = ParseFilter(text, &why);
    if (!filter) return Refuse(s, op, OperationError::BadFilter, why);
  }
  if (!LobbyKindFits(s, lobby, kind)) return Refuse(s, op, OperationError::BadRequest, "lobby of another kind");
  // Placed after the checks, so a bad filter or lobby still gets its own error and does not use up
  // a planned failure.
  if (faults_.failRandomJoins > 0) {
    --faults_.failRandomJoins;
    return Refuse(s, op, OperationError::NoMatch, "no room matched");
  }
  const std::string partition = Partition(s);
  Room* best = nullptr;
  for (auto it = rooms_.lower_bound(partition); it != rooms_.end() && it->first.compare(0, partition.size(), partition) == 0;
       ++it) {
    Room& r = *it->second;
    const int count = static_cast<int>(r.members.size());
    if (r.lobby != lobby || !r.open || !r.visible || !r.listed || count >= r.maxPlayers) continue;
    if (expectedMax != 0 && r.maxPlayers != expectedMax) continue;
    if (filter && !filter->Matches(r.listedProperties)) continue;
    const int bestCount = best ? static_cast<int>(best->members.size()) : -1;
    // The fullest room wins, then the oldest: of two rooms with one member each and numbers 5 and
    // 3, number 3 is taken. The -1 lets the first candidate win.
    if (count > bestCount || (count == bestCount && r.seq < best->seq)) best = &r;
  }
  if (!best) return Refuse(s, op, OperationError::NoMatch, "no room matched");
  Enter(s, *best, false);
}

void RelayCore::HandleFlags(Session& s, Reader& in) {
  const uint8_t mask = in.U8();
  const uint8_t values = in.U8();
  in.ExpectEnd();
  if (!s.room) return Reject(s, "room flags outside a room");
  Room& room = *s.room;
  // The mask says which flags to change and the others keep their value: a mask of kOpen with
  // values 0 closes the room and leaves it visible. The reply carries the full resulting set and
  // goes to the sender as well.
  if (mask & kVisible) room.visible = values & kVisible;
  if (mask & kOpen) room.open = values & kOpen;
  if (mask & kListed) room.listed = values & kListed;
  const std::string ack = Writer().U8(static_cast<uint8_t>(RelayMessage::RoomFlags)).U8(room.flags()).Take();
  for (Session* m : room.members) Send(m->conn, ack);
}

void RelayCore::Enter(Session& s, Room& room, bool created) {
  s.room = &room;
  s.actor = room.nextActor++;
  // State left from an earlier room would let old view ids and paired-call counts apply here. The
  // `calls` counts stay, as they cover the whole session.
  s.stream.clear();
  s.arrived.clear();
  s.views.clear();
  const std::string joined =
      Writer().U8(static_cast<uint8_t>(RelayMessage::PlayerJoined)).I32(s.actor).Str(s.playerId).Take();
  // Sent before the newcomer is added, so it is not told of its own arrival; it finds itself in
  // the member list of JoinedRoom.
  for (Session* m : room.members) Send(m->conn, joined);
  room.members.push_back(&s);

  RoomOptions current = room.options;
  current.visible = room.visible;
  current.open = room.open;
  current.listed = room.listed;
  Writer w;
  w.U8(static_cast<uint8_t>(RelayMessage::JoinedRoom)).U8(created ? 1 : 0).Str(room.name).Str(room.lobby).U8(static_cast<uint8_t>(room.kind));
  w.Options(current).I32(s.actor);
  w.U8(static_cast<uint8_t>(room.members.size()));
  for (Session* m : room.members) w.I32(m->actor).Str(m->playerId);
  // Holds only objects already released from a stream. One still waiting behind a paired call
  // follows later as Instantiated, so the newcomer does not get it twice.
  w.U32(static_cast<uint32_t>(room.objects.size()));
  for (const ObjectInfo& o : room.objects) w.I32(o.viewId).I32(o.owner).Str(o.resource);
  Send(s.conn, w.Take());
  log_.Info("relay: player " + s.playerId + " in room " + Printable(room.name) + " as " + std::to_string(s.actor));
}

void RelayCore::Depart(Session& s) {
  Room* room = s.room;
  if (!room) return;
  // Whatever was still held behind a paired call is lost with the sender, including objects that
  // had not reached the room.
  s.stream.clear();
  room->members.erase(std::remove(room->members.begin(), room->members.end(), &s), room->members.end());
  if (room->cleanup)
    room->objects.erase(std::remove_if(room->objects.begin(), room->objects.end(),
                                       [&](const ObjectInfo& o) { return o.owner == s.actor; }),
                        room->objects.end());
  // Built while the actor number is still set; it is cleared below. The last byte tells the others
  // whether the leaver's objects were removed.
  const std::string left = Writer()
                               .U8(static_cast<uint8_t>(RelayMessage::PlayerLeft))
                               .I32(s.actor)
                               .Str(s.playerId)
                               .U8(room->cleanup ? 1 : 0)
                               .Take();
  for (Session* m : room->members) Send(m->conn, left);
  s.room = nullptr;
  s.actor = 0;
  s.views.clear();
  s.arrived.clear();
  if (room->members.empty()) {
    // Destroys the room, so `room` must not be used after this.
    rooms_.erase(room->key);
  } else {
    Pump(*room);
  }
}

void RelayCore::HandleInstantiate(Session& s, Reader& in) {
  const int32_t viewId = in.I32();
  std::string resource = in.Str();
  in.ExpectEnd();
  if (!s.room) return Reject(s, "object outside a room");
  if (!ValidResource(resource, limits_.maxResourceName)) return Reject(s, "resource name");
  // The owner is part of the id: actor 2 may use 2001 to 2999, while 2000, 3001 and an id it has
  // already used in this room are refused.
  if (viewId <= 0 || viewId / kViewsPerActor != s.actor || viewId % kViewsPerActor == 0 || s.views.count(viewId))
    return Reject(s, "view id");
  // Recorded at once, although the message may still wait in the stream: calls on the new view are
  // accepted and line up behind it.
  s.views.insert(viewId);
  ObjectInfo object{viewId, s.actor, resource};
  Pending p;
  p.object = object;
  p.bytes = Writer()
                .U8(static_cast<uint8_t>(RelayMessage::Instantiated))
                .I32(s.actor)
                .Str(s.playerId)
                .I32(viewId)
                .Str(resource)
                .Take();
  s.stream.push_back(std::move(p));
  Pump(*s.room);
}

void RelayCore::HandleCall(Session& s, Reader& in) {
  const int32_t viewId = in.I32();
  std::string name = in.Str();
  // The argument bytes as received. They are decoded below for checking, but this block is what
  // gets forwarded, unchanged.
  const std::string_view block = in.Rest();
  if (!s.room) return Reject(s, "call outside a room");
  if (block.size() > kMaxCallBytes) return Reject(s, "call larger than 64 KiB");
  const std::vector<Argument> arguments = in.Arguments();
  in.ExpectEnd();
  if (!s.views.count(viewId)) return Reject(s, "call on a view the sender does not own");
  const std::string why = calls_.Check(name, arguments);
  if (!why.empty()) return Reject(s, why + ": " + Printable(name));

  // Counts accepted calls over the session, swallowed ones included, so a drop with count 3
  // strikes at the third call of that name even after a change of room.
  const int count = ++s.calls[name];
  for (const auto& drop : faults_.dropAfterCall)
    if (drop.playerId == s.playerId && drop.call == name && drop.count == count) {
      log_.Info("relay: dropping player " + s.playerId + " (fault)");
      // Ending the session here would destroy `s` under this handler; Flush does it after the
      // handler returns.
      toEnd_.emplace_back(s.conn, DisconnectCause::ServerClosed);
      return;
    }
  // A swallowed call vanishes before onCall and the arrival count, so the other member's matching
  // paired call stays held.
  for (const auto& swallow : faults_.swallowCalls)
    if (swallow.playerId == s.playerId && std::find(swallow.calls.begin(), swallow.calls.end(), name) != swallow.calls.end())
      return;
  if (onCall) onCall(s.playerId, name, arguments);

  Pending p;
  // Dereferenced without a test, which relies on Check having refused names that are not in the
  // table.
  p.paired = calls_.Find(name)->paired;
  // Counted on arrival rather than on forwarding; otherwise two paired calls would wait for each
  // other forever.
  if (p.paired) p.n = ++s.arrived[name];
  p.bytes = Writer()
                .U8(static_cast<uint8_t>(RelayMessage::Call))
                .I32(s.actor)
                .Str(s.playerId)
                .I32(viewId)
                .Str(name)
                .Take();
  p.bytes.append(block);
  p.name = std::move(name);
  s.stream.push_back(std::move(p));
  Pump(*s.room);
}

// Forwards each member's stream in order until a paired call blocks it. If A sends paired X and
// then plain Y, both wait. When B sends its X, B's count reaches A's ordinal 1, so X and Y go to
// B, and B's X then goes to A.
void RelayCore::Pump(Room& room) {
  for (Session* m : std::vector<Session*>(room.members)) {
    while (!m->stream.empty()) {
      Pending& head = m->stream.front();
      Session* other = room.Other(m);
      if (head.paired) {
        if (!other) break;
        auto it = other->arrived.find(head.name);
        if (it == other->arrived.end() || it->second < head.n) break;
      }
      // An object enters the room when its message is released, even if nobody else is there, so a
      // later arrival finds it in the snapshot. A plain call with no other member is simply
      // discarded.
      if (head.object) room.objects.push_back(*head.object);
      if (other) Send(other->conn, std::move(head.bytes));
      m->stream.pop_front();
    }
  }
}

void RelayCore::Send(ConnId conn, std::string bytes) {
  output_.Send(conn, std::move(bytes));
  // The overflow is only noted, because callers may be walking a member list or holding a session.
  // The same connection can be noted several times; End ignores those already gone.
  if (output_.Queued(conn) > limits_.maxOutgoingQueue) toEnd_.emplace_back(conn, DisconnectCause::QueueOverflow);
}

void RelayCore::End(ConnId conn, DisconnectCause cause, bool tell) {
  auto it = sessions_.find(conn);
  if (it == sessions_.end()) return;
  // Taken out of the map first, so a repeated End for this connection finds nothing, while the
  // object lives on until this function returns. References held by callers dangle afterwards.
  std::unique_ptr<Session> s = std::move(it->second);
  sessions_.erase(it);
  Depart(*s);
  auto owner = byPlayer_.find(s->playerId);
  // The entry is removed only if it still names this connection, since the player may have been
  // registered under another one.
  if (owner != byPlayer_.end() && owner->second == conn) byPlayer_.erase(owner);
  if (cause == DisconnectCause::None) return;  // the transport already lost it
  // Goes straight to the output: the member Send could note the connection for ending again.
  if (tell) output_.Send(conn, Writer().U8(static_cast<uint8_t>(RelayMessage::Closing)).U8(static_cast<uint8_t>(cause)).Take());
  output_.Close(conn, cause);
}

void RelayCore::Flush() {
  // Ending one session sends PlayerLeft to the other member, which may overflow in turn, so the
  // loop runs until nothing is left. The entry is copied out because erasing it would invalidate a
  // reference.
  while (!toEnd_.empty()) {
    const auto [conn, cause] = toEnd_.front();
    toEnd_.erase(toEnd_.begin());
    if (sessions_.count(conn)) log_.Warning(std::string("relay: session closed: ") + DisconnectCauseName(cause));
    End(conn, cause, true);
  }
}

}  // namespace server::relay
