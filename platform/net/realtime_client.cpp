/*
 * Keeps one session with the relay and turns its public calls into binary messages and the relay's
 * messages into state changes and callbacks. Requests are checked against state_, written with
 * Writer and sent through the transport. Sink brings transport events back to OnConnected,
 * OnReceived and OnLost, and Handle decodes each message. Join and leave requests move state_ to a
 * waiting state at once, and the relay's answer settles it. room_ and views_ describe the current
 * room and are emptied together by ClearRoom.
 */
#include "platform/net/realtime_client.h"

#include <exception>
#include <stdexcept>

namespace engine::net {

namespace {
// Gives each actor its own block of view ids: actor 1 starts at 1001 and actor 2 at 2001. Blocks
// stay apart while an actor makes at most 1000 objects in one stay.
constexpr int kViewsPerActor = 1000;
}  // namespace

// Forwards transport events to the client's private handlers. It holds a plain reference, so it
// must not be called once the client is gone.
class RealtimeClient::Sink : public TransportSink {
 public:
  explicit Sink(RealtimeClient& client) : client_(client) {}
  void OnTransportConnected() override { client_.OnConnected(); }
  void OnTransportReceived(std::string bytes) override { client_.OnReceived(bytes); }
  void OnTransportLost(DisconnectCause cause) override { client_.OnLost(cause); }

 private:
  RealtimeClient& client_;
};

// client_ is null once the view has been removed, and the call then returns false without a log
// line.
bool NetworkView::Rpc(const std::string& name, std::vector<Argument> arguments) {
  return client_ && client_->SendCall(*this, name, std::move(arguments));
}

// log_ keeps a reference to logLevel, not a copy, so changing the level later takes effect at
// once.
RealtimeClient::RealtimeClient(TransportFactory makeTransport, const CallTable& calls, Log& log)
    : makeTransport_(std::move(makeTransport)), calls_(calls), log_{log, logLevel} {}

RealtimeClient::~RealtimeClient() {
  sink_.reset();
  transport_.reset();
  // Detached views refuse an Rpc made while they are being torn down. onDestroy is not called on
  // this path.
  for (auto& [id, view] : views_) view->client_ = nullptr;
}

// Returns true when the attempt has started; the outcome comes through the callbacks. The first
// message is built here but waits in connectMessage_ until OnConnected, when the transport can
// carry it.
bool RealtimeClient::Connect(const std::string& host, int port, const std::string& appId,
                             const std::string& gameVersion, const AuthenticationValues& auth) {
  if (state_ != State::Disconnected) {
    log_.Warning("realtime: connect while already connected");
    return false;
  }
  Writer w;
  w.U8(static_cast<uint8_t>(ClientMessage::Connect)).U16(kRelayProtocolVersion).Str(appId).Str(gameVersion);
  w.U8(static_cast<uint8_t>(auth.authType)).U8(static_cast<uint8_t>(auth.parameters.size()));
  for (const auto& [key, value] : auth.parameters) w.Str(key).Str(value);
  w.Str(auth.token).Str(auth.userId);
  connectMessage_ = w.Take();
  userId_ = auth.userId;
  // Clears what the previous session left, since OnLost uses these three to choose and fill its
  // report.
  established_ = false;
  closingCause_ = DisconnectCause::None;
  failMessage_.clear();
  sink_ = std::make_shared<Sink>(*this);
  // The previous transport is kept until this point, so Stats() can still read it after a
  // disconnect.
  transport_ = makeTransport_();
  state_ = State::Connecting;
  log_.Info("realtime: connecting to " + host + ":" + std::to_string(port));
  transport_->Open(host, port, settings, sink_);
  return true;
}

// Only starts the closing. The room is cleared and the callback made in OnLost, which recognises
// the Disconnecting state as the client's own wish.
void RealtimeClient::Disconnect() {
  if (state_ == State::Disconnected || state_ == State::Disconnecting) return;
  state_ = State::Disconnecting;
  transport_->Close();
}

void RealtimeClient::Post(std::string bytes) { transport_->Send(std::move(bytes)); }

// Also refuses a second join while one is pending, because state_ is then Joining.
bool RealtimeClient::Ready(const char* what) const {
  if (state_ == State::ConnectedToMaster) return true;
  log_.Warning(std::string("realtime: ") + what + " needs a connection outside a room");
  return false;
}

// True means the request was sent. The answer is either JoinedRoom or OperationFailed, which
// returns state_ to ConnectedToMaster.
bool RealtimeClient::CreateRoom(const std::string& name, const RoomOptions& options, const Lobby& lobby) {
  if (!Ready("create room")) return false;
  state_ = State::Joining;
  Writer w;
  w.U8(static_cast<uint8_t>(ClientMessage::CreateRoom)).Str(name).Str(lobby.name).U8(static_cast<uint8_t>(lobby.kind));
  Post(w.Options(options).Take());
  return true;
}

bool RealtimeClient::JoinRoom(const std::string& name) {
  if (!Ready("join room")) return false;
  state_ = State::Joining;
  Post(Writer().U8(static_cast<uint8_t>(ClientMessage::JoinRoom)).Str(name).Take());
  return true;
}

bool RealtimeClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const Lobby& lobby) {
  if (!Ready("join or create room")) return false;
  state_ = State::Joining;
  Writer w;
  w.U8(static_cast<uint8_t>(ClientMessage::JoinOrCreateRoom)).Str(name).Str(lobby.name);
  w.U8(static_cast<uint8_t>(lobby.kind));
  Post(w.Options(options).Take());
  return true;
}

bool RealtimeClient::JoinRandomRoom(const Lobby& lobby, int expectedMaxPlayers, const std::string& filter) {
  if (!Ready("random join")) return false;
  state_ = State::Joining;
  Writer w;
  w.U8(static_cast<uint8_t>(ClientMessage::JoinRandomRoom)).Str(lobby.name).U8(static_cast<uint8_t>(lobby.kind));
  w.U8(static_cast<uint8_t>(expectedMaxPlayers)).U8(0).Str(filter);
  Post(w.Take());
  return true;
}

// The room and its views stay until the relay confirms with LeftRoom, but inRoom() is false from
// here on, so calls are refused.
bool RealtimeClient::LeaveRoom() {
  if (state_ != State::InRoom) return false;
  state_ = State::Leaving;
  Post(Writer().U8(static_cast<uint8_t>(ClientMessage::LeaveRoom)).Take());
  return true;
}

bool RealtimeClient::SetRoomFlags(std::optional<bool> visible, std::optional<bool> open, std::optional<bool> listed) {
  if (state_ != State::InRoom) return false;
  // mask says which flags to change and values what to set them to. With visible true, open false
  // and listed empty, mask is kVisible | kOpen and values is kVisible.
  uint8_t mask = 0;
  uint8_t values = 0;
  auto set = [&](const std::optional<bool>& v, uint8_t bit) {
    if (!v) return;
    mask |= bit;
    if (*v) values |= bit;
  };
  set(visible, kVisible);
  set(open, kOpen);
  set(listed, kListed);
  Post(Writer().U8(static_cast<uint8_t>(ClientMessage::SetRoomFlags)).U8(mask).U8(values).Take());
  return true;
}

std::optional<Member> RealtimeClient::otherMember() const {
  if (!inRoom()) return std::nullopt;
  for (const Member& m : room_.members)
    if (m.actor != room_.actor) return m;
  return std::nullopt;
}

// Register before joining: an object that arrives without its template keeps an unbuilt view, and
// registering later does not build it. A repeated name replaces the template.
void RealtimeClient::RegisterTemplate(const std::string& resource, std::function<void(NetworkView&)> build) {
  templates_[resource] = std::move(build);
}

NetworkView* RealtimeClient::Instantiate(const std::string& resource) {
  if (state_ != State::InRoom) {
    log_.Warning("realtime: instantiate outside a room");
    return nullptr;
  }
  if (!templates_.count(resource)) {
    log_.Warning("realtime: no template named " + resource);
    return nullptr;
  }
  const int id = room_.actor * kViewsPerActor + nextView_++;
  // Sent before the local build, so any Rpc the template makes follows the message that announces
  // its view.
  Post(Writer().U8(static_cast<uint8_t>(ClientMessage::Instantiate)).I32(id).Str(resource).Take());
  AddObject(ObjectInfo{id, room_.actor, resource}, userId_);
  return View(id);
}

// The client owns the view; the pointer is good only until the object is removed.
NetworkView* RealtimeClient::View(int id) {
  auto it = views_.find(id);
  return it == views_.end() ? nullptr : it->second.get();
}

std::vector<NetworkView*> RealtimeClient::Views() {
  std::vector<NetworkView*> out;
  for (auto& [id, view] : views_) out.push_back(view.get());
  return out;
}

void RealtimeClient::RegisterType(uint8_t code, std::function<std::string(const std::any&)> serialize,
                                  std::function<std::any(const std::string&)> deserialize) {
  types_[code] = CustomType{std::move(serialize), std::move(deserialize)};
}

// Serialises at once, so the argument carries bytes and no reference to the value.
Argument RealtimeClient::Custom(uint8_t code, const std::any& value) const {
  auto it = types_.find(code);
  if (it == types_.end()) throw std::invalid_argument("unregistered custom type " + std::to_string(code));
  return CustomBytes{code, it->second.serialize(value)};
}

bool RealtimeClient::SendCall(NetworkView& view, const std::string& name, std::vector<Argument> arguments) {
  if (state_ != State::InRoom || !view.mine_) {
    log_.Warning("realtime: call " + name + " needs an own object in a room");
    return false;
  }
  const std::string why = calls_.Check(name, arguments);
  if (!why.empty()) {
    log_.Warning("realtime: call " + name + " not sent: " + why);
    return false;
  }
  Writer w;
  w.U8(static_cast<uint8_t>(ClientMessage::Call)).I32(view.id_).Str(name);
  // The limit covers the encoded arguments only, not the type, view id and name before this point.
  // Exactly kMaxCallBytes still goes.
  const size_t head = w.data().size();
  w.Arguments(arguments);
  if (w.data().size() - head > kMaxCallBytes) {
    log_.Warning("realtime: call " + name + " not sent: larger than 64 KiB");
    return false;
  }
  Post(w.Take());
  return true;
}

void RealtimeClient::AddObject(const ObjectInfo& info, const std::string& ownerId) {
  // The first view under an id wins, so a repeated announcement neither rebuilds the object nor
  // loses its handlers.
  if (views_.count(info.viewId)) return;
  auto view = std::make_unique<NetworkView>();
  view->client_ = this;
  view->id_ = info.viewId;
  view->owner_ = info.owner;
  view->ownerId_ = ownerId;
  // Needs room_.actor to be set already, so room_ must be filled before objects are added.
  view->mine_ = info.owner == room_.actor;
  view->resource_ = info.resource;
  NetworkView& ref = *view;
  // Stored before the template runs, so the build can find the view by id and use it. The
  // reference survives the move because only the pointer changes hands.
  views_[info.viewId] = std::move(view);
  auto it = templates_.find(info.resource);
  if (it == templates_.end()) {
    // The view stays registered without handlers, so calls to it are dropped as "no handler".
    log_.Warning("realtime: no template named " + info.resource);
    return;
  }
  it->second(ref);
}

// Removes one owner's views, or all of them when owner is empty. They leave the map first and are
// notified afterwards, so an onDestroy that looks up views does not disturb the loop and no longer
// finds these.
void RealtimeClient::RemoveObjects(std::optional<int> owner) {
  std::vector<std::unique_ptr<NetworkView>> gone;
  for (auto it = views_.begin(); it != views_.end();) {
    if (!owner || it->second->owner_ == *owner) {
      gone.push_back(std::move(it->second));
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& view : gone) {
    // Cleared before onDestroy, so an Rpc from there returns false.
    view->client_ = nullptr;
    if (view->onDestroy) view->onDestroy();
  }
}

void RealtimeClient::ClearRoom() {
  // Runs before room_ is reset, so onDestroy handlers can still read the room's name and actor.
  RemoveObjects(std::nullopt);
  room_ = RoomState{};
  nextView_ = 1;
}

void RealtimeClient::OnConnected() { Post(connectMessage_); }

// A malformed message is logged and dropped, and the session goes on.
void RealtimeClient::OnReceived(const std::string& bytes) {
  try {
    Reader in(bytes);
    Handle(in);
  } catch (const ProtocolError& e) {
    log_.Error(std::string("realtime: malformed message from the relay: ") + e.what());
  }
}

void RealtimeClient::Handle(Reader& in) {
  const auto type = static_cast<RelayMessage>(in.U8());
  switch (type) {
    case RelayMessage::ConnectedToMaster:
      // Recorded even while disconnecting; the callback is skipped then.
      established_ = true;
      if (state_ == State::Disconnecting) return;
      state_ = State::ConnectedToMaster;
      if (callbacks.connectedToMaster) callbacks.connectedToMaster();
      return;
    // Only notes the cause and text. OnLost reports them when the transport goes down.
    case RelayMessage::ConnectFailed:
      closingCause_ = static_cast<DisconnectCause>(in.U8());
      failMessage_ = in.Str();
      return;
    case RelayMessage::Closing:
      closingCause_ = static_cast<DisconnectCause>(in.U8());
      return;
    case RelayMessage::JoinedRoom: {
      if (state_ == State::Disconnecting) return;
      const bool created = in.U8() != 0;
      // Read into a local first, so a message that breaks off midway leaves the current room
      // untouched.
      RoomState room;
      room.name = in.Str();
      room.lobby = in.Str();
      in.U8();  // lobby kind
      const RoomOptions options = in.Options();
      room.maxPlayers = options.maxPlayers;
      room.flags = static_cast<uint8_t>((options.visible ? kVisible : 0) | (options.open ? kOpen : 0) |
                                        (options.listed ? kListed : 0));
      room.actor = in.I32();
      for (int n = in.U8(); n > 0; --n) {
        Member m;
        m.actor = in.I32();
        m.playerId = in.Str();
        room.members.push_back(std::move(m));
      }
      std::vector<ObjectInfo> objects(in.U32());
      for (ObjectInfo& o : objects) {
        o.viewId = in.I32();
        o.owner = in.I32();
        o.resource = in.Str();
      }
      // Must precede AddObject, which compares each owner with room_.actor.
      room_ = std::move(room);
      nextView_ = 1;
      state_ = State::InRoom;
      for (const ObjectInfo& o : objects) {
        // Stays empty when the object's owner is not among the members.
        std::string ownerId;
        for (const Member& m : room_.members)
          if (m.actor == o.owner) ownerId = m.playerId;
        AddObject(o, ownerId);
      }
      log_.Info("realtime: in room " + room_.name + " as " + std::to_string(room_.actor));
      // createdRoom comes before joinedRoom, and both come after the existing objects have been
      // built.
      if (created && callbacks.createdRoom) callbacks.createdRoom();
      if (callbacks.joinedRoom) callbacks.joinedRoom();
      return;
    }
    case RelayMessage::OperationFailed: {
      const auto op = static_cast<Operation>(in.U8());
      const auto error = static_cast<OperationError>(in.U8());
      const std::string why = in.Str();
      // Set before the callbacks, so a failure handler can try another room straight away and pass
      // Ready.
      if (state_ == State::Joining) state_ = State::ConnectedToMaster;
      if (op == Operation::JoinRandom) {
        log_.Info(std::string("realtime: random join failed: ") + OperationErrorName(error) + ": " + why);
        if (callbacks.randomJoinFailed) callbacks.randomJoinFailed(error, why);
      } else if (op == Operation::Create) {
        log_.Info(std::string("realtime: create room failed: ") + OperationErrorName(error));
        if (callbacks.createRoomFailed) callbacks.createRoomFailed(error, why);
      } else {
        log_.Info(std::string("realtime: join failed: ") + OperationErrorName(error));
        if (callbacks.joinRoomFailed) callbacks.joinRoomFailed(error, why);
      }
      return;
    }
    case RelayMessage::PlayerJoined: {
      Member m;
      m.actor = in.I32();
      m.playerId = in.Str();
      if (!inRoom()) return;
      room_.members.push_back(m);
      if (callbacks.otherPlayerJoined) callbacks.otherPlayerJoined(m);
      return;
    }
    case RelayMessage::PlayerLeft: {
      Member m;
      m.actor = in.I32();
      m.playerId = in.Str();
      const bool removed = in.U8() != 0;
      // Still handled while Leaving, because the room and its views exist until LeftRoom.
      if (!inRoom() && state_ != State::Leaving) return;
      std::erase_if(room_.members, [&](const Member& x) { return x.actor == m.actor; });
      // The relay decides whether the leaver's objects go; without the flag their views stay.
      if (removed) RemoveObjects(m.actor);
      if (callbacks.otherPlayerLeft) callbacks.otherPlayerLeft(m);
      return;
    }
    case RelayMessage::LeftRoom:
      ClearRoom();
      // Disconnecting is kept, so that OnLost still reports a disconnect the client asked for.
      if (state_ != State::Disconnecting) state_ = State::ConnectedToMaster;
      if (callbacks.leftRoom) callbacks.leftRoom();
      return;
    case RelayMessage::RoomFlags:
      // The relay's byte replaces all flags; this is where a SetRoomFlags request takes effect
      // locally.
      room_.flags = in.U8();
      if (callbacks.roomFlagsChanged) callbacks.roomFlagsChanged(room_.flags);
      return;
    case RelayMessage::Instantiated: {
      const int actor = in.I32();
      const std::string playerId = in.Str();
      const int viewId = in.I32();
      const std::string resource = in.Str();
      if (inRoom()) AddObject(ObjectInfo{viewId, actor, resource}, playerId);
      return;
    }
    case RelayMessage::Call: HandleCall(in); return;
    case RelayMessage::Refused: log_.Warning("realtime: the relay refused a message: " + in.Str()); return;
  }
  // Reached by a type byte that matches no case; OnReceived catches and logs it.
  throw ProtocolError("unknown message");
}

// Finds the view and its handler, decodes custom arguments, then runs the handler. Failures before
// the handler runs go through drop, which logs and reports them to callDropped.
void RealtimeClient::HandleCall(Reader& in) {
  RemoteCall call;
  call.senderActor = in.I32();
  call.senderId = in.Str();
  const int viewId = in.I32();
  call.name = in.Str();
  call.arguments = in.Arguments();
  auto drop = [&](const std::string& why) {
    log_.Warning("realtime: call " + call.name + " dropped: " + why);
    if (callbacks.callDropped) callbacks.callDropped(call.name, why);
  };
  NetworkView* view = View(viewId);
  if (!view) return drop("no view " + std::to_string(viewId) + " here");
  auto handler = view->handlers_.find(call.name);
  if (handler == view->handlers_.end()) return drop("no handler");
  for (size_t i = 0; i < call.arguments.size(); ++i) {
    const auto* custom = std::get_if<CustomBytes>(&call.arguments[i]);
    if (!custom) continue;
    auto type = types_.find(custom->code);
    if (type == types_.end()) return drop("unregistered custom type " + std::to_string(custom->code));
    try {
      // Keyed by argument position: a custom value in second place lands in custom[1], and plain
      // arguments have no entry. One failed decode drops the whole call before the handler sees
      // any of it.
      call.custom[i] = type->second.deserialize(custom->bytes);
    } catch (const std::exception& e) {
      return drop(std::string("custom type ") + std::to_string(custom->code) + " not decoded: " + e.what());
    }
  }
  try {
    handler->second(call);
  } catch (const std::exception& e) {
    log_.Error("realtime: handler of " + call.name + " failed: " + e.what());
  }
}

void RealtimeClient::OnLost(DisconnectCause cause) {
  // Saved because the state is overwritten below, and the report depends on how the session stood.
  const State before = state_;
  // A cause the relay announced beforehand is preferred to the transport's own.
  const DisconnectCause effective = closingCause_ != DisconnectCause::None ? closingCause_ : cause;
  ClearRoom();
  state_ = State::Disconnected;
  sink_.reset();
  if (before == State::Disconnecting) {
    log_.Info("realtime: disconnected");
    // Reported as ClientDisconnect whatever cause came in, with neither failure callback.
    if (callbacks.disconnected) callbacks.disconnected(DisconnectCause::ClientDisconnect);
    return;
  }
  // A session that never reached the master reports failedToConnect, a later loss connectionFail.
  // Both are followed by disconnected.
  if (!established_) {
    log_.Warning(std::string("realtime: could not connect: ") + DisconnectCauseName(effective));
    if (callbacks.failedToConnect) callbacks.failedToConnect(effective, failMessage_);
  } else {
    log_.Warning(std::string("realtime: established connection failed: ") + DisconnectCauseName(effective));
    if (callbacks.connectionFail) callbacks.connectionFail(effective);
  }
  if (callbacks.disconnected) callbacks.disconnected(effective);
}

}  // namespace engine::net
