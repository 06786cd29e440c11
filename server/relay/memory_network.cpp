/*
 * Simulates the network between the relay core and its clients. What either end sends becomes a
 * packet in its link's up or down queue, with a due time on the virtual clock and a global
 * sequence number. Pump takes due packets one by one, calling the core for those going up and
 * posting to the client's queue for those going down. Advancing the clock is what makes delays and
 * time-outs happen, and relayDone and clientDone record which end has already finished with a
 * link.
 */
#include "server/relay/memory_network.h"

#include <algorithm>

namespace server::relay {

using namespace engine::net;

class MemoryNetwork::Transport : public RealtimeTransport {
 public:
  Transport(MemoryNetwork& network, ConnId conn, std::shared_ptr<engine::MainThreadQueue> queue)
      : network_(network), conn_(conn) {
    // The link gets its queue before Open, since ToClient posts to it without a check.
    network_.links_[conn_].queue = std::move(queue);
  }
  void Open(const std::string&, int, const RealtimeSettings&, std::weak_ptr<TransportSink> sink) override {
    network_.ClientOpen(conn_, std::move(sink));
  }
  void Send(std::string bytes) override { network_.ClientSend(conn_, std::move(bytes)); }
  void Close() override { network_.ClientClose(conn_); }
  TransportStats Stats() const override { return {}; }

 private:
  MemoryNetwork& network_;
  ConnId conn_;
};

MemoryNetwork::MemoryNetwork(CallTable calls, TokenChecker& tokens, engine::Log& log, RelayLimits limits)
    : core_(std::move(calls), tokens, *this, log, limits) {}

MemoryNetwork::~MemoryNetwork() = default;

std::unique_ptr<RealtimeTransport> MemoryNetwork::MakeTransport(std::shared_ptr<engine::MainThreadQueue> queue) {
  return std::make_unique<Transport>(*this, nextConn_++, std::move(queue));
}

RealtimeClient::TransportFactory MemoryNetwork::Factory(std::shared_ptr<engine::MainThreadQueue> queue) {
  // The factory captures the network itself, which must therefore outlive it; each call takes a
  // new connection number.
  return [this, queue] { return MakeTransport(queue); };
}

int64_t MemoryNetwork::Delay(int64_t fixed) {
  if (randomMax_ <= 0) return fixed;
  // A linear congruential generator, so the same seed repeats the same delays. The upper bits are
  // used because the low ones have short periods. With a fixed delay of 20 and randomMax_ 50 the
  // result lies in 20 to 69.
  random_ = random_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return fixed + static_cast<int64_t>((random_ >> 33) % static_cast<uint64_t>(randomMax_));
}

void MemoryNetwork::Queue(Link& link, bool up, Packet packet) {
  int64_t& last = up ? link.lastUp : link.lastDown;
  // Never due before the packet ahead of it: if that one is due at 130 and this one works out at
  // 110, it waits until 130 too.
  packet.at = std::max(now_ + Delay(up ? link.upDelay : link.downDelay), last);
  last = packet.at;
  packet.seq = ++seq_;
  if (!up && packet.kind == Kind::Data) link.downBytes += packet.bytes.size();
  (up ? link.up : link.down).push_back(std::move(packet));
}

void MemoryNetwork::ToClient(Link& link, std::function<void(TransportSink&)> event) {
  if (link.clientDone) return;
  // The sink is locked only when the queue runs the event, so a client destroyed meanwhile misses
  // it.
  link.queue->Post([sink = link.sink, event = std::move(event)] {
    if (auto s = sink.lock()) event(*s);
  });
}

void MemoryNetwork::ClientOpen(ConnId conn, std::weak_ptr<TransportSink> sink) {
  Link& link = links_[conn];
  link.sink = std::move(sink);
  if (!reachable) {
    Packet lost;
    lost.kind = Kind::Lost;
    lost.cause = DisconnectCause::Unreachable;
    link.relayDone = true;
    // Queue never goes below lastDown, so raising it delays the loss by the whole time-out: opened
    // at 500 with 10000 ms, it is due no earlier than 10500.
    link.lastDown = now_ + peerTimeoutMs;
    Queue(link, false, std::move(lost));
    return;
  }
  Packet connect;
  connect.kind = Kind::Connect;
  Queue(link, true, std::move(connect));
}

void MemoryNetwork::ClientSend(ConnId conn, std::string bytes) {
  Link& link = links_[conn];
  if (link.clientDone || link.cut) return;
  Packet p;
  p.bytes = std::move(bytes);
  Queue(link, true, std::move(p));
}

void MemoryNetwork::ClientClose(ConnId conn) {
  Link& link = links_[conn];
  if (link.clientDone || link.cut) return;
  Packet p;
  p.kind = Kind::Close;
  Queue(link, true, std::move(p));
}

void MemoryNetwork::Send(ConnId conn, std::string bytes) {
  auto it = links_.find(conn);
  if (it == links_.end() || it->second.relayDone || it->second.cut) return;
  Packet p;
  p.bytes = std::move(bytes);
  Queue(it->second, false, std::move(p));
}

void MemoryNetwork::Close(ConnId conn, DisconnectCause) {
  auto it = links_.find(conn);
  if (it == links_.end() || it->second.relayDone) return;
  // Later sends from the core are dropped at once, while those already queued still reach the
  // client ahead of the loss. On a cut link the client learns of it by the time-out instead.
  it->second.relayDone = true;
  if (it->second.cut) return;
  Packet p;
  p.kind = Kind::Lost;
  p.cause = DisconnectCause::ServerClosed;
  Queue(it->second, false, std::move(p));
}

size_t MemoryNetwork::Queued(ConnId conn) const {
  auto it = links_.find(conn);
  return it == links_.end() ? 0 : it->second.downBytes;
}

void MemoryNetwork::SetDelay(ConnId conn, int64_t toRelayMs, int64_t toClientMs) {
  Link& link = links_[conn];
  link.upDelay = toRelayMs;
  link.downDelay = toClientMs;
}

void MemoryNetwork::SetRandomDelays(uint64_t seed, int64_t maxMs) {
  random_ = seed;
  randomMax_ = maxMs;
}

void MemoryNetwork::HoldToClient(ConnId conn, bool hold) { links_[conn].held = hold; }

void MemoryNetwork::Cut(ConnId conn) {
  Link& link = links_[conn];
  if (link.cut) return;
  link.cut = true;
  link.cutAt = now_;
  link.up.clear();
  link.down.clear();
  link.downBytes = 0;
}

void MemoryNetwork::Advance(int64_t ms) {
  now_ += ms;
  Pump();
}

void MemoryNetwork::Pump() {
  for (;;) {
    // Silent links time out on both ends.
    for (auto& [conn, link] : links_) {
      if (!link.cut || now_ < link.cutAt + peerTimeoutMs) continue;
      if (link.relayKnows && !link.relayDone) {
        // Marked first, so that anything the core sends to this connection while handling the loss
        // is dropped.
        link.relayDone = true;
        core_.OnDisconnected(conn);
      }
      if (!link.clientDone) {
        ToClient(link, [](TransportSink& s) { s.OnTransportLost(DisconnectCause::TimedOut); });
        link.clientDone = true;
      }
    }
    Link* best = nullptr;
    ConnId bestConn = 0;
    bool bestUp = false;
    for (auto& [conn, link] : links_) {
      if (link.cut) continue;
      for (bool up : {true, false}) {
        std::deque<Packet>& q = up ? link.up : link.down;
        if (q.empty() || q.front().at > now_ || (!up && link.held)) continue;
        // Among due packets the one queued first wins, whatever its due time: at 100, number 3 due
        // at 100 goes before number 4 due at 90. Only one is delivered per scan, as the core's
        // reaction may queue more.
        if (!best || q.front().seq < (bestUp ? best->up : best->down).front().seq) {
          best = &link;
          bestConn = conn;
          bestUp = up;
        }
      }
    }
    if (!best) return;
    Link& link = *best;
    std::deque<Packet>& q = bestUp ? link.up : link.down;
    Packet p = std::move(q.front());
    q.pop_front();
    if (bestUp) {
      if (link.relayDone) continue;
      switch (p.kind) {
        case Kind::Connect: {
          link.relayKnows = true;
          core_.OnConnected(bestConn);
          Packet connected;
          connected.kind = Kind::Connected;
          Queue(links_[bestConn], false, std::move(connected));
          break;
        }
        case Kind::Data: core_.OnReceived(bestConn, p.bytes); break;
        case Kind::Close: {
          Link& l = links_[bestConn];
          l.relayDone = true;
          core_.OnDisconnected(bestConn);
          Packet lost;
          lost.kind = Kind::Lost;
          lost.cause = DisconnectCause::ClientDisconnect;
          // The client's own close comes back as a loss, behind the data already on its way down.
          Queue(l, false, std::move(lost));
          break;
        }
        default: break;
      }
    } else {
      switch (p.kind) {
        case Kind::Connected: ToClient(link, [](TransportSink& s) { s.OnTransportConnected(); }); break;
        case Kind::Data:
          link.downBytes -= p.bytes.size();
          ToClient(link, [bytes = std::move(p.bytes)](TransportSink& s) { s.OnTransportReceived(bytes); });
          break;
        case Kind::Lost:
          ToClient(link, [cause = p.cause](TransportSink& s) { s.OnTransportLost(cause); });
          // Set after ToClient, which ignores a client that is done and would swallow this very
          // event.
          link.clientDone = true;
          break;
        default: break;
      }
    }
  }
}

}  // namespace server::relay
