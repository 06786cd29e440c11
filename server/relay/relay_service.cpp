/*
 * Runs an EnetRelayServer beside a backend. Start finds the table of calls, settles the port and
 * builds the server into relay_; one that fails to start is dropped again, so port() then reads 0.
 */
#include "server/relay/relay_service.h"

#include "platform/net/remote_calls.h"

namespace server::relay {

int RelayPortFor(int httpPort, int given) {
  if (given >= 0) return given;
  return httpPort == 0 ? 0 : httpPort + 1;
}

RelayService::RelayService(BackendServer& backend, std::vector<std::filesystem::path> dataDirs,
                           RelayServerOptions options)
    : backend_(backend), dataDirs_(std::move(dataDirs)), options_(std::move(options)), tokens_(backend.database(), clock_) {}

RelayService::~RelayService() { Stop(); }

bool RelayService::Start(std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path table;
  // The empty check makes the first folder win without a break. The ec overload turns a failed
  // lookup into "not there" instead of an exception.
  for (const fs::path& dir : dataDirs_)
    if (table.empty() && fs::is_regular_file(dir / "Realtime" / "Calls.json", ec)) table = dir / "Realtime" / "Calls.json";
  if (table.empty()) {
    if (error) *error = "no table of calls (Realtime/Calls.json) in the data folder";
    return false;
  }
  try {
    auto calls = engine::net::CallTable::FromFile(table.string());
    RelayServerOptions options = options_;
    // The backend's port is read now, not at construction: 8080 there gives 8081 here.
    if (options.port < 0) options.port = RelayPortFor(backend_.port());
    relay_ = std::make_unique<EnetRelayServer>(std::move(calls), tokens_, backend_.log(), options);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  if (relay_->Start(error)) return true;
  relay_.reset();
  return false;
}

void RelayService::Stop() {
  if (relay_) relay_->Stop();
  relay_.reset();
}

}  // namespace server::relay
