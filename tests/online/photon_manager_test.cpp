// The realtime manager's transport settings and their log, reached from the remote configuration.

#include <gtest/gtest.h>

#include "match/model/game_configuration.h"
#include "online/online_links.h"
#include "online/photon_manager.h"
#include "platform/engine/headless.h"
#include "platform/net/realtime_settings.h"

namespace {

// Feeds realtime settings through the remote configuration entry point, first with no manager
// present and then with one, and reads back both the stored settings and the log. The
// configuration call succeeds either way, but the "tweak" lines need a live manager, so the order
// of the steps is part of the check.
TEST(PhotonManagerTest, ARealtimeConfigurationIsAppliedThenLogged) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  InstallOnlineLinks();
  EXPECT_EQ(PhotonManager::Instance(), nullptr);
  EXPECT_TRUE(GameConfiguration::SetPhotonConfig(R"({"QuickResends": 4})")) << "no manager: nothing is logged";
  EXPECT_FALSE(h.capture().Contains("tweak"));

  auto* manager = engine::GameObject::Create("Photon")->AddComponent<PhotonManager>();
  ASSERT_EQ(PhotonManager::Instance(), manager);
  const auto& settings = engine::net::RealtimeSettings::Current();
  // The 4 sent before the manager existed is not in force here: once the manager is there, quick
  // resends read 3.
  EXPECT_EQ(settings.sentCountAllowance, 10);
  EXPECT_EQ(settings.quickResends, 3);
  EXPECT_TRUE(settings.crcEnabled);
  EXPECT_FALSE(settings.trafficStatsEnabled);

  // Drops what was logged so far, since the comparison below takes every Info line captured.
  h.capture().Clear();
  ASSERT_TRUE(GameConfiguration::SetPhotonConfig(
      R"({"QuickResends": 2, "MaxResendsBeforeDisconnect": 6, "DisconnectTimeout": 8000, "MaximumTransferUnit": 1100,
          "CrcCheckEnabled": 0, "SendRate": 30, "SendRateOnSerialize": 15, "NetworkStatisticsEnabled": 1})"));
  std::vector<std::string> lines;
  for (const auto& e : h.capture().Entries(engine::LogLevel::Info)) lines.push_back(e.message);
  // The whole list is compared, so order and count matter too. The protocol line appears although
  // the JSON names no protocol, and the flags 0 and 1 print as False and True.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "<color=black>tweak QuickResends:</color>2",
                       "<color=black>tweak SentCountAllowance / MaxResendsBeforeDisconnect :</color>6",
                       "<color=black>tweak DisconnectTimeout(udp only):</color>8000",
                       "<color=black>tweak MaximumTransferUnit:</color>1100",
                       "<color=black>tweak CRCEnbaled:</color>False",
                       "<color=black>tweak UsedProtocol:</color>Udp",
                       "<color=black>tweak sendRate:</color>30",
                       "<color=black>tweak sendRateOnSerialize:</color>15",
                       "<color=black>tweak TrafficStatsEnabled:</color>True",
                   }));
}

}  // namespace
