#pragma once
// Transport settings of the realtime client, one set per device. The online layer sets them when
// it starts and the remote configuration may change them; the realtime client reads them when it
// connects.

#include <string>

namespace engine::net {

struct RealtimeSettings {
  // Reliable commands resent at once, before the normal resend delay.
  int quickResends = 0;
  // Resends of a reliable command before the connection counts as lost.
  int sentCountAllowance = 7;
  // Milliseconds without an answer before the connection counts as lost.
  int disconnectTimeout = 10000;
  // Largest datagram, in bytes.
  int maximumTransferUnit = 1200;
  // Every datagram carries a checksum and a damaged one is dropped.
  bool crcEnabled = false;
  std::string usedProtocol = "Udp";
  // Outgoing datagrams per second, and serialisation passes per second.
  int sendRate = 20;
  int sendRateOnSerialize = 10;
  // Counters of resends and losses, and of the bytes sent and received.
  bool networkStatisticsEnabled = false;
  bool trafficStatsEnabled = false;

  // The settings of the current device.
  static RealtimeSettings& Current();
};

}  // namespace engine::net
