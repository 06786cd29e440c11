#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/net/enet_support.h"
#include "platform/net/realtime_transport.h"

namespace engine::net {

namespace {

class EnetTransport : public RealtimeTransport {
 public:
  explicit EnetTransport(std::shared_ptr<MainThreadQueue> queue) : queue_(std::move(queue)) {}
  ~EnetTransport() override {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
  }

  void Open(const std::string& host, int port, const RealtimeSettings& settings,
            std::weak_ptr<TransportSink> sink) override {
    if (worker_.joinable()) return;
    worker_ = std::thread([this, host, port, settings, sink = std::move(sink)] { Run(host, port, settings, sink); });
  }

  void Send(std::string bytes) override {
    std::lock_guard lock(mutex_);
    outbox_.push_back(std::move(bytes));
  }

  void Close() override {
    std::lock_guard lock(mutex_);
    closeAsked_ = true;
  }

  TransportStats Stats() const override {
    std::lock_guard lock(statsMutex_);
    return stats_;
  }

 private:
  void Post(const std::weak_ptr<TransportSink>& sink, std::function<void(TransportSink&)> event) {
    queue_->Post([sink, event = std::move(event)] {
      if (auto s = sink.lock()) event(*s);
    });
  }

  void Run(const std::string& hostName, int port, RealtimeSettings settings, std::weak_ptr<TransportSink> sink) {
    EnetLibrary library;
    ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetAddress address{};
    ENetPeer* peer = nullptr;
    if (host && enet_address_set_host(&address, hostName.c_str()) == 0) {
      if (settings.crcEnabled) host->checksum = enet_crc32;
      address.port = static_cast<enet_uint16>(port);
      peer = enet_host_connect(host, &address, 1, kEnetProtocolTag);
    }
    if (!peer) {
      Post(sink, [](TransportSink& s) { s.OnTransportLost(DisconnectCause::Unreachable); });
      if (host) enet_host_destroy(host);
      return;
    }
    ConfigurePeer(peer, settings);
    bool connected = false;
    bool closing = false;
    bool done = false;
    while (!stop_ && !done) {
      {
        std::lock_guard lock(mutex_);
        if (connected) {
          while (!outbox_.empty()) {
            const std::string& bytes = outbox_.front();
            ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
            enet_peer_send(peer, 0, packet);
            outbox_.pop_front();
          }
        }
        if (closeAsked_ && !closing) {
          closing = true;
          if (connected) enet_peer_disconnect_later(peer, 0);
          else done = true;
        }
      }
      if (done) {
        enet_peer_reset(peer);
        Post(sink, [](TransportSink& s) { s.OnTransportLost(DisconnectCause::ClientDisconnect); });
        break;
      }
      ENetEvent event;
      int got = enet_host_service(host, &event, 1);
      while (got > 0) {
        switch (event.type) {
          case ENET_EVENT_TYPE_CONNECT:
            connected = true;
            Post(sink, [](TransportSink& s) { s.OnTransportConnected(); });
            break;
          case ENET_EVENT_TYPE_RECEIVE: {
            std::string bytes(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
            enet_packet_destroy(event.packet);
            Post(sink, [bytes = std::move(bytes)](TransportSink& s) mutable { s.OnTransportReceived(std::move(bytes)); });
            break;
          }
          case ENET_EVENT_TYPE_DISCONNECT: {
            DisconnectCause cause = DisconnectCause::TimedOut;
            if (!connected) cause = DisconnectCause::Unreachable;
            else if (closing) cause = DisconnectCause::ClientDisconnect;
            else if (event.data != 0) cause = DisconnectCause::ServerClosed;
            Post(sink, [cause](TransportSink& s) { s.OnTransportLost(cause); });
            done = true;
            break;
          }
          default: break;
        }
        if (done) break;
        got = enet_host_check_events(host, &event);
      }
      if (settings.trafficStatsEnabled || settings.networkStatisticsEnabled) {
        std::lock_guard lock(statsMutex_);
        stats_.bytesSent = host->totalSentData;
        stats_.bytesReceived = host->totalReceivedData;
        stats_.packetsSent = host->totalSentPackets;
        stats_.packetsLost = peer->packetsLost;
        stats_.roundTripMs = peer->roundTripTime;
      }
    }
    if (!done) enet_peer_reset(peer);
    enet_host_destroy(host);
  }

  std::shared_ptr<MainThreadQueue> queue_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::deque<std::string> outbox_;
  bool closeAsked_ = false;
  mutable std::mutex statsMutex_;
  TransportStats stats_;
};

}  // namespace

std::unique_ptr<RealtimeTransport> MakeEnetTransport(std::shared_ptr<MainThreadQueue> mainThread) {
  return std::make_unique<EnetTransport>(std::move(mainThread));
}

}  // namespace engine::net
