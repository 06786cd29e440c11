/*
 * Builds the device's realtime client and its call table lazily and keeps both for later calls. A
 * transport factory or log level set earlier is held until client() constructs the client, which
 * also pulls in the table through calls().
 */
#include "online/realtime/realtime_session.h"

#include <stdexcept>

#include "platform/engine/device.h"

RealtimeSession& RealtimeSession::Current() { return engine::Device::Current().Get<RealtimeSession>(); }

// A missing or unreadable file leaves an empty table in the cache, so the error is logged once and
// later calls do not read the file again.
const engine::net::CallTable& RealtimeSession::calls() {
  if (!calls_) {
    engine::Device& device = engine::Device::Current();
    auto file = device.resources().Resolve("Realtime/Calls", {".json"});
    try {
      if (file) calls_ = std::make_unique<engine::net::CallTable>(engine::net::CallTable::FromFile(file->string()));
    } catch (const std::exception& e) {
      engine::LogError(std::string("the table of remote calls cannot be read: ") + e.what());
    }
    if (!calls_) {
      if (!file) engine::LogError("no table of remote calls (Realtime/Calls.json) in the data folder");
      calls_ = std::make_unique<engine::net::CallTable>(engine::net::CallTable::FromJson(R"({"calls": []})"));
    }
  }
  return *calls_;
}

engine::net::RealtimeClient& RealtimeSession::client() {
  if (!client_) {
    engine::Device& device = engine::Device::Current();
    auto factory = factory_;
    if (!factory) {
      // The factory holds the queue weakly, so a transport made later does not keep the device's
      // queue alive.
      std::weak_ptr<engine::MainThreadQueue> queue = device.mainThreadShared();
      factory = [queue] { return engine::net::MakeEnetTransport(queue.lock()); };
    }
    client_ = std::make_unique<engine::net::RealtimeClient>(std::move(factory), calls(), device.log());
    client_->logLevel = logLevel_;
  }
  return *client_;
}

void RealtimeSession::UseTransport(engine::net::RealtimeClient::TransportFactory factory) {
  // The factory is handed over when the client is constructed, so a later replacement would have
  // no effect.
  if (client_) throw std::logic_error("the realtime client is already made");
  factory_ = std::move(factory);
}

void RealtimeSession::SetLogLevel(engine::net::RealtimeLogLevel level) {
  logLevel_ = level;
  if (client_) client_->logLevel = level;
}
