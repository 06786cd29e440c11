#pragma once
// What an operation sees of its request: the open transaction, the settings, the time of the
// request and the session's player.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/log.h"
#include "server/errors.h"
#include "server/live_state.h"
#include "server/settings.h"
#include "server/sqlite.h"

namespace server {

// Thrown by a request running in a read transaction when it has to write; the request is then
// run again from the start in a write transaction.
struct NeedsWrite {};

struct Session {
  std::string ticketHash;
  std::string playerId;
};

class Context {
 public:
  Context(sql::Connection& db, const Settings& settings, engine::Log& log, int64_t now, bool writable)
      : db(db), settings(settings), log(log), now(now), writable_(writable) {}

  sql::Connection& db;
  const Settings& settings;
  engine::Log& log;
  const int64_t now;  // UTC milliseconds, one reading for the whole request
  std::optional<Session> session;
  std::string baseUrl;  // "http://host:port" of this service
  LiveState* live = nullptr;  // presence and rate limits; absent outside a running server
  // Set by an operation whose work must not be kept although it answers (a refused script).
  bool discard = false;

  bool writable() const { return writable_; }
  void RequireWrite() const {
    if (!writable_) throw NeedsWrite{};
  }
  const std::string& player() const { return session->playerId; }

 private:
  bool writable_;
};

}  // namespace server
