/*
 * Carries reliable messages over one ENet connection that a worker thread serves. Open starts the
 * worker, whose Run connects and then alternates Turn, which handles sends, closing and events
 * under the mutex, with Sleep, which waits without it. Send uses ENet from the calling thread once
 * connected and fills the outbox before that. Events go through the main-thread queue to the sink,
 * which is held weakly, so those for a sink that has gone are dropped.
 */
#include <enet/enet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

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
  explicit EnetTransport(std::shared_ptr<MainThreadQueue> queue)
      : queue_(std::move(queue)), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~EnetTransport() override {
    // The order matters: the flag is set before the wake-up so the worker sees it, and the
    // descriptor is closed only after the join, because the worker polls it until then.
    stop_ = true;
    Wake();
    if (worker_.joinable()) worker_.join();
    if (wake_ >= 0) close(wake_);
  }

  void Open(const std::string& host, int port, const RealtimeSettings& settings,
            std::weak_ptr<TransportSink> sink) override {
    // A worker that has ended stays joinable until it is joined, so one transport serves a single
    // Open and later ones do nothing.
    if (worker_.joinable()) return;
    worker_ = std::thread([this, host, port, settings, sink = std::move(sink)] { Run(host, port, settings, sink); });
  }

  // Once connected, a send goes out from the calling thread at once; before, it waits for the
  // connection in the outbox.
  void Send(std::string bytes) override {
    std::lock_guard lock(mutex_);
    if (connected_ && !closing_) {
      SendNow(bytes);
      // Pushes the packet out now instead of leaving it for the worker's next turn.
      enet_host_flush(host_);
    } else {
      outbox_.push_back(std::move(bytes));
    }
  }

  // Only leaves a request; the worker does the closing in its next turn and reports the end to the
  // sink.
  void Close() override {
    {
      std::lock_guard lock(mutex_);
      closeAsked_ = true;
    }
    Wake();
  }

  TransportStats Stats() const override {
    std::lock_guard lock(statsMutex_);
    return stats_;
  }

 private:
  // The worker sleeps on its socket and on this counter, so a send goes out at once.
  void Wake() {
    // Without an eventfd the worker still notices requests, since its sleep lasts about 1 ms at
    // most.
    if (wake_ < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
  }

  void Sleep(ENetHost* host) {
    pollfd fds[2] = {{host->socket, POLLIN, 0}, {wake_, POLLIN, 0}};
    // The timeout of 1 ms keeps turns coming on a quiet socket, so ENet can do its resends, pings
    // and timeouts.
    poll(fds, wake_ >= 0 ? 2 : 1, 1);
    if (wake_ >= 0 && (fds[1].revents & POLLIN)) {
      // Reading resets the counter to 0; otherwise every later poll would return at once.
      uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = read(wake_, &count, sizeof count);
    }
  }

  void Post(const std::weak_ptr<TransportSink>& sink, std::function<void(TransportSink&)> event) {
    queue_->Post([sink, event = std::move(event)] {
      // The sink is locked when the queue runs the event, not when the worker posts it.
      if (auto s = sink.lock()) event(*s);
    });
  }

  void SendNow(const std::string& bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet only when the send succeeds; after a failure it is still ours to
    // free.
    if (enet_peer_send(peer_, 0, packet) != 0) enet_packet_destroy(packet);
  }

  void Run(const std::string& hostName, int port, RealtimeSettings settings, std::weak_ptr<TransportSink> sink) {
    // Declared first so that it is destroyed last, after the host is gone on each way out.
    EnetLibrary library;
    {
      std::lock_guard lock(mutex_);
      host_ = enet_host_create(nullptr, 1, 1, 0, 0);
      ENetAddress address{};
      if (host_ && enet_address_set_host(&address, hostName.c_str()) == 0) {
        // Set before the connect, so the connect request already carries the checksum.
        if (settings.crcEnabled) host_->checksum = enet_crc32;
        address.port = static_cast<enet_uint16>(port);
        peer_ = enet_host_connect(host_, &address, 1, kEnetProtocolTag);
      }
      if (!peer_) {
        Post(sink, [](TransportSink& s) { s.OnTransportLost(DisconnectCause::Unreachable); });
        if (host_) enet_host_destroy(host_);
        host_ = nullptr;
        return;
      }
      ConfigurePeer(peer_, settings);
    }
    bool done = false;
    while (!stop_ && !done) {
      {
        std::lock_guard lock(mutex_);
        done = Turn(settings, sink);
      }
      // Sleeps without the lock, so Send and Close can take it meanwhile.
      if (!done) Sleep(host_);
    }
    std::lock_guard lock(mutex_);
    // Reached when the destructor stops a live connection: the peer is dropped at once, without
    // notice to the other end. A connection that ended by itself needs no reset.
    if (!done) enet_peer_reset(peer_);
    enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    connected_ = false;
  }

  // One turn of the worker under the lock; true when the connection has ended.
  bool Turn(const RealtimeSettings& settings, const std::weak_ptr<TransportSink>& sink) {
    if (connected_) {
      for (const std::string& bytes : outbox_) SendNow(bytes);
      outbox_.clear();
    }
    if (closeAsked_ && !closing_) {
      closing_ = true;
      // With no connection yet there is nothing to wind down, so the end is reported right away
      // and the outbox is not sent.
      if (!connected_) {
        enet_peer_reset(peer_);
        Post(sink, [](TransportSink& s) { s.OnTransportLost(DisconnectCause::ClientDisconnect); });
        return true;
      }
      // Lets packets already queued go out first; the disconnect event that follows ends the
      // worker's loop.
      enet_peer_disconnect_later(peer_, 0);
    }
    bool done = false;
    ENetEvent event;
    // A timeout of 0 keeps the lock short. Further events of this turn come from
    // enet_host_check_events, which does no socket work.
    int got = enet_host_service(host_, &event, 0);
    while (got > 0 && !done) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          connected_ = true;
          // Sent under the same lock that sets connected_, so messages queued earlier leave before
          // any direct send.
          for (const std::string& bytes : outbox_) SendNow(bytes);
          outbox_.clear();
          Post(sink, [](TransportSink& s) { s.OnTransportConnected(); });
          break;
        case ENET_EVENT_TYPE_RECEIVE: {
          std::string bytes(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
          enet_packet_destroy(event.packet);
          Post(sink, [bytes = std::move(bytes)](TransportSink& s) mutable { s.OnTransportReceived(std::move(bytes)); });
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
          // The tests go in order: never connected gives Unreachable, our own close gives
          // ClientDisconnect, and nonzero data from the other end gives ServerClosed. What
          // remains, with data 0, counts as TimedOut.
          DisconnectCause cause = DisconnectCause::TimedOut;
          if (!connected_) cause = DisconnectCause::Unreachable;
          else if (closing_) cause = DisconnectCause::ClientDisconnect;
          else if (event.data != 0) cause = DisconnectCause::ServerClosed;
          connected_ = false;
          Post(sink, [cause](TransportSink& s) { s.OnTransportLost(cause); });
          done = true;
          break;
        }
        default: break;
      }
      if (!done) got = enet_host_check_events(host_, &event);
    }
    if (settings.trafficStatsEnabled || settings.networkStatisticsEnabled) {
      // Stats takes only this mutex, so a reader does not wait for a whole turn. Here it is taken
      // inside mutex_, and that order must stay.
      std::lock_guard statsLock(statsMutex_);
      stats_.bytesSent = host_->totalSentData;
      stats_.bytesReceived = host_->totalReceivedData;
      stats_.packetsSent = host_->totalSentPackets;
      stats_.packetsLost = peer_->packetsLost;
      stats_.roundTripMs = peer_->roundTripTime;
    }
    if (!done) enet_host_flush(host_);
    return done;
  }

  std::shared_ptr<MainThreadQueue> queue_;
  std::thread worker_;
  // Atomic because the loop reads it outside mutex_.
  std::atomic<bool> stop_{false};
  int wake_ = -1;
  // Guards the host, the peer and the flags below; ENet is not thread-safe.
  std::mutex mutex_;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  bool closing_ = false;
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
