#pragma once
// Devices of the game over the in-memory relay: each a headless device with its realtime session
// on the shared in-memory network, a manager of the realtime connection, and a token of the
// test's; stepping runs the network, then each device's frame.

#include <memory>
#include <string>
#include <vector>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "online/online_links.h"
#include "online/photon_manager.h"
#include "online/realtime/realtime_session.h"
#include "platform/engine/headless.h"
#include "platform/services/local_configuration.h"
#include "server/relay_support.h"

namespace onlinetest {

// Every OnPlayerLeft of a device.
struct LeftRecorder : MirellFramework::IEventHandler<OnPlayerLeft> {
  struct Entry {
    PlayerType side;
    OnPlayerLeftCause cause;
    std::string networkCause;
  };
  std::vector<Entry> heard;
  LeftRecorder() { MirellFramework::ApplicationController::Events().Subscribe<OnPlayerLeft>(this); }
  ~LeftRecorder() override { MirellFramework::ApplicationController::Events().Unsubscribe<OnPlayerLeft>(this); }
  void Handle(OnPlayerLeft& e) override { heard.push_back({e.playerType, e.onPlayerLeftCause, e.GetDisconnectedCause()}); }
};

inline engine::DeviceOptions Options(const std::string& name) {
  engine::DeviceOptions o;
  o.name = name;
  o.resourcesRoot = HOCKEY_DATA_DIR;
  return o;
}

struct Device {
  Device(server::relay::MemoryNetwork& net, std::string playerId)
      : id(std::move(playerId)), h(Options(id)) {
    engine::DeviceScope scope(h.device());
    InstallOnlineLinks();
    RealtimeSession::Current().UseTransport(net.Factory(h.device().mainThreadShared()));
    auto& config = engine::services::LocalConfiguration::Current();
    config.photonAppId = "app";
    config.relayAddress = "memory:1";
    manager = engine::GameObject::Create("PhotonManager")->AddComponent<PhotonManager>();
    left = std::make_unique<LeftRecorder>();
  }
  ~Device() {
    engine::DeviceScope scope(h.device());
    left.reset();
  }
  engine::net::RealtimeClient& client() { return RealtimeSession::Current().client(); }

  std::string id;
  engine::HeadlessDevice h;
  PhotonManager* manager = nullptr;
  std::unique_ptr<LeftRecorder> left;
};

struct Network {
  engine::Log log;
  relaytest::FakeTokens tokens;
  server::relay::MemoryNetwork net{relaytest::Calls(), tokens, log};

  void Connect(Device& d) {
    const std::string token = tokens.Issue(d.id);
    engine::DeviceScope scope(d.h.device());
    PhotonManager::ConnectToMaster(d.id, token);
  }
  // Runs the network and each device's frame, `frames` times (a frame is 1/60 s).
  void Step(const std::vector<Device*>& devices, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      net.Advance(16);
      for (Device* d : devices) d->h.StepFrame();
    }
  }
  // Both connected, both in one room of two.
  void Room(Device& a, Device& b, int frames = 30) {
    Connect(a);
    Connect(b);
    Step({&a, &b}, frames);
    for (Device* d : {&a, &b}) {
      engine::DeviceScope scope(d->h.device());
      d->client().JoinOrCreateRoom("match", relaytest::MatchRoom(0), relaytest::kGame);
      Step({&a, &b}, frames);
    }
  }
};

}  // namespace onlinetest
