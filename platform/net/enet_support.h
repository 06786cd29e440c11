#pragma once
// What both ends of an ENet connection to the relay share.

#include <enet/enet.h>

#include <algorithm>

#include "platform/net/realtime_settings.h"

namespace engine::net {

// Sent with the connect request; the relay drops any other.
constexpr enet_uint32 kEnetProtocolTag = 0x48524C31;  // "HRL1"

// enet_initialize and enet_deinitialize around the life of a host.
struct EnetLibrary {
  EnetLibrary() : ok(enet_initialize() == 0) {}
  ~EnetLibrary() {
    if (ok) enet_deinitialize();
  }
  EnetLibrary(const EnetLibrary&) = delete;
  EnetLibrary& operator=(const EnetLibrary&) = delete;
  bool ok;
};

// A peer that answers nothing for disconnectTimeout ms is lost; each resend doubles the wait, and
// the resends before disconnect bound how far (as a multiple of the round trip).
inline void ConfigurePeer(ENetPeer* peer, const RealtimeSettings& settings) {
  const int resends = std::clamp(settings.sentCountAllowance, 1, 16);
  const auto timeout = static_cast<enet_uint32>(std::max(settings.disconnectTimeout, 100));
  enet_peer_timeout(peer, 1u << resends, timeout, timeout);
  enet_peer_ping_interval(peer, std::min<enet_uint32>(500, timeout / 4));
}

}  // namespace engine::net
