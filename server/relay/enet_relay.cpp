/*
 * Carries the core's messages over ENet. One service thread turns network events into calls on the
 * core, and the core answers through Send, Close and Queued, which look the connection up in
 * peers_. Connection numbers rather than peer pointers cross that boundary; a peer keeps its
 * number in its data field, where null means no connection. The thread's turns and WithCore share
 * mutex_, and Stop joins the thread before it frees the host.
 */
#include "server/relay/enet_relay.h"

#include <enet/enet.h>

#include "platform/net/enet_support.h"

namespace server::relay {

using namespace engine::net;

EnetRelayServer::EnetRelayServer(CallTable calls, TokenChecker& tokens, engine::Log& log, RelayServerOptions options)
    : options_(std::move(options)), log_(log), core_(std::move(calls), tokens, *this, log, options_.limits) {}

EnetRelayServer::~EnetRelayServer() { Stop(); }

bool EnetRelayServer::Start(std::string* error) {
  if (host_) return true;
  if (enet_initialize() != 0) {
    if (error) *error = "ENet could not start";
    return false;
  }
  // Set before the later steps can fail, so that Stop balances enet_initialize even when no host
  // was made.
  initialised_ = true;
  ENetAddress address{};
  if (enet_address_set_host(&address, options_.host.c_str()) != 0) {
    if (error) *error = "unknown relay host " + options_.host;
    return false;
  }
  address.port = static_cast<enet_uint16>(options_.port);
  host_ = enet_host_create(&address, options_.maxPeers, 1, 0, 0);
  if (!host_) {
    if (error) *error = "relay port " + std::to_string(options_.port) + " is taken";
    return false;
  }
  if (options_.transport.crcEnabled) host_->checksum = enet_crc32;
  ENetAddress bound{};
  // With port 0 the system picks the port, so the real one is read back from the socket.
  enet_socket_get_address(host_->socket, &bound);
  port_ = bound.port;
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
  log_.Info("relay: listening on UDP port " + std::to_string(port_));
  return true;
}

void EnetRelayServer::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (host_) {
    for (auto& [conn, peer] : peers_) enet_peer_reset(peer);
    peers_.clear();
    enet_host_destroy(host_);
    host_ = nullptr;
  }
  if (initialised_) {
    enet_deinitialize();
    initialised_ = false;
  }
}

void EnetRelayServer::WithCore(const std::function<void(RelayCore&)>& f) {
  std::lock_guard lock(mutex_);
  f(core_);
}

void EnetRelayServer::Run() {
  while (!stop_) {
    {
      std::lock_guard lock(mutex_);
      ENetEvent event;
      // Polls without waiting because the lock is held; the wait of at most 1 ms comes after the
      // lock is released, which lets WithCore in and bounds how late stop_ is noticed.
      int got = enet_host_service(host_, &event, 0);
      while (got > 0) {
        Dispatch(event);
        got = enet_host_check_events(host_, &event);
      }
      enet_host_flush(host_);
    }
    enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(host_->socket, &wait, 1);
  }
}

void EnetRelayServer::Dispatch(ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      if (event.data != kEnetProtocolTag) {
        enet_peer_reset(event.peer);
        break;
      }
      ConfigurePeer(event.peer, options_.transport);
      const ConnId conn = nextConn_++;
      event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(conn));
      peers_[conn] = event.peer;
      core_.OnConnected(conn);
      break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      const auto conn = static_cast<ConnId>(reinterpret_cast<uintptr_t>(event.peer->data));
      if (conn != 0 && peers_.count(conn))
        core_.OnReceived(conn, std::string_view(reinterpret_cast<const char*>(event.packet->data),
                                                event.packet->dataLength));
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      const auto conn = static_cast<ConnId>(reinterpret_cast<uintptr_t>(event.peer->data));
      event.peer->data = nullptr;
      // After Close the number is already gone from peers_, so the core does not hear of a
      // connection it ended itself.
      if (conn != 0 && peers_.erase(conn)) core_.OnDisconnected(conn);
      break;
    }
    default: break;
  }
}

void EnetRelayServer::Send(ConnId conn, std::string bytes) {
  auto it = peers_.find(conn);
  if (it == peers_.end()) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  // ENet owns the packet only once the send has succeeded; after a failure it must be freed here.
  if (enet_peer_send(it->second, 0, packet) != 0) enet_packet_destroy(packet);
}

void EnetRelayServer::Close(ConnId conn, DisconnectCause cause) {
  auto it = peers_.find(conn);
  if (it == peers_.end()) return;
  it->second->data = nullptr;
  // Packets already queued still go out before the disconnect, so a closing message sent just
  // before arrives. The cause is shifted by one: value 3 travels as 4.
  enet_peer_disconnect_later(it->second, 1 + static_cast<enet_uint32>(cause));
  peers_.erase(it);
}

size_t EnetRelayServer::Queued(ConnId conn) const {
  auto it = peers_.find(conn);
  if (it == peers_.end()) return 0;
  ENetPeer* peer = it->second;
  size_t total = peer->reliableDataInTransit;
  for (ENetListIterator i = enet_list_begin(&peer->outgoingCommands); i != enet_list_end(&peer->outgoingCommands);
       i = enet_list_next(i)) {
    // The cast works because the list node is the first member of ENetOutgoingCommand.
    const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(i);
    if (command->packet) total += command->packet->dataLength;
  }
  return total;
}

}  // namespace server::relay
