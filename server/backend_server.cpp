#include "server/backend_server.h"

#include <httplib.h>

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "server/accounts.h"
#include "server/context.h"
#include "server/operations.h"
#include "server/operator.h"

namespace server {

namespace {

struct InjectedFault : std::runtime_error {
  InjectedFault() : std::runtime_error("injected failure between two statements") {}
};

// Texts cut from a request may end inside a UTF-8 sequence; such bytes are replaced.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

Reply ErrorReply(const ApiError& error) { return Reply{error.httpCode(), Dump(ErrorEnvelope(error)), false}; }

// A request's path for the log: control characters and bytes past ASCII become '?'.
std::string Printable(const std::string& text) {
  std::string out = text.substr(0, 200);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return out;
}

}  // namespace

BackendServer::BackendServer(ServerOptions options) : options_(std::move(options)) {
  clock_ = options_.clock ? options_.clock : &systemClock_;
  for (auto& sink : options_.logSinks) log_.AddSink(sink);
}

BackendServer::~BackendServer() { Stop(); }

std::string BackendServer::baseUrl() const { return "http://" + options_.host + ":" + std::to_string(port_); }

bool BackendServer::Start(std::string* error) {
  auto fail = [&](const std::string& message) {
    log_.Error("server: " + message);
    if (error) *error = message;
    return false;
  };
  try {
    if (options_.database.has_parent_path()) std::filesystem::create_directories(options_.database.parent_path());
    settings_ = options_.settings ? *options_.settings : LoadOrCreateSettings(SettingsPathFor(options_.database));
    db_ = std::make_unique<Database>(options_.database, settings_.threads + 4);
    const int64_t now = clock_->UtcMilliseconds();
    PrepareDatabase(*db_, now, options_.dataDir, log_);
    db_->Write([&](sql::Connection& c) {
      c.Execute("DELETE FROM sessions WHERE last_used <= ?", now - settings_.sessionIdleSeconds * 1000);
    });
  } catch (const std::exception& e) {
    return fail(e.what());
  }

  http_ = std::make_unique<httplib::Server>();
  const int threads = settings_.threads;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http_->set_payload_max_length(static_cast<size_t>(settings_.maxBodyBytes));
  http_->set_keep_alive_timeout(settings_.keepAliveSeconds);
  // Headers and body go out as separate writes; without this each answer waits for a delayed ACK.
  http_->set_tcp_nodelay(true);
  // The library's default sets SO_REUSEPORT, which lets a second server listen on the same port
  // and take half of the connections. SO_REUSEADDR alone allows a restart over connections still
  // closing, and a port in use stays refused.
  http_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  http_->Post(R"(/Client/([A-Za-z0-9]+))", [this](const httplib::Request& req, httplib::Response& res) {
    Reply reply = Handle(req.matches[1].str(), req.body, req.get_header_value("X-Authorization"));
    if (reply.drop) {
      res.set_content_provider(reply.body.size(), "application/json",
                               [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
  });
  http_->Get("/health", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(Json{{"status", "ok"}, {"schemaVersion", db_->CurrentSchemaVersion()}}.dump(), "application/json");
  });
  // Answers of the HTTP layer itself (no such path, a body too large, a request it cannot read);
  // the operations' own errors are logged by Handle and come here with their body.
  http_->set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return;
    log_.Info("request " + Printable(req.path) + ": " + std::to_string(res.status) + " refused by the HTTP layer");
    const ErrorCode code = res.status == 404 ? ErrorCode::InvalidAPIEndpoint : ErrorCode::InvalidRequest;
    res.set_content(ErrorEnvelope(ApiError(res.status, code, "The request cannot be served.")).dump(),
                    "application/json");
  });

  errno = 0;
  if (options_.port == 0) {
    port_ = http_->bind_to_any_port(options_.host);
    if (port_ <= 0) return fail("cannot listen on " + options_.host + (errno ? std::string(": ") + std::strerror(errno) : ""));
  } else {
    if (!http_->bind_to_port(options_.host, options_.port))
      return fail("cannot listen on " + options_.host + ":" + std::to_string(options_.port) +
                  (errno == EADDRINUSE ? ": the port is in use (another server?)"
                   : errno            ? std::string(": ") + std::strerror(errno)
                                      : ""));
    port_ = options_.port;
  }
  auto ended = std::make_shared<std::atomic<bool>>(false);
  listener_ = std::thread([this, ended] {
    http_->listen_after_bind();
    *ended = true;
  });
  // stop() is lost on a server that has not begun its loop, so Start returns once it runs.
  while (!http_->is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (*ended) {
    listener_.join();
    return fail("the HTTP server ended at its start");
  }
  log_.Info("server: listening on " + options_.host + ":" + std::to_string(port_));
  return true;
}

void BackendServer::Stop() {
  if (!listener_.joinable()) return;
  http_->stop();
  listener_.join();
  log_.Info("server: stopped");
}

Reply BackendServer::Handle(std::string_view operationName, const std::string& body, const std::string& ticket) {
  const std::string name(operationName);
  auto refuse = [&](const ApiError& e) {
    log_.Info("request " + name + ": " + std::to_string(e.httpCode()) + " " + ErrorName(e.code()) + ": " + e.what());
    return ErrorReply(e);
  };
  if (const auto status = faults_.StatusFor(name))
    return refuse(ApiError(*status, ErrorCode::ServiceUnavailable, "The service is not available."));
  if (const double delay = faults_.DelayFor(name); delay > 0)
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));

  const Operation* operation = FindOperation(name);
  if (!operation) return refuse(ApiError(404, ErrorCode::InvalidAPIEndpoint, "No operation " + name + " here."));
  Json request = body.empty() ? Json::object() : Json::parse(body, nullptr, false);
  if (request.is_discarded() || !request.is_object())
    return refuse(BadRequest(ErrorCode::InvalidRequest, "The body is not a JSON object."));

  const auto started = std::chrono::steady_clock::now();
  const int64_t now = clock_->UtcMilliseconds();
  const auto midTransaction = faults_.MidTransactionFor(name);
  bool writable = !operation->startsAsRead;
  Reply reply;
  for (;;) {
    try {
      Json data;
      {
        Database::Lease lease = db_->Acquire();
        std::unique_lock writeLock(db_->writeMutex(), std::defer_lock);
        if (writable) writeLock.lock();
        if (midTransaction)
          lease->SetWriteHook([fault = *midTransaction](int statements) {
            if (statements != fault.afterStatements) return;
            if (fault.action == MidTransactionAction::Crash) std::raise(SIGKILL);
            throw InjectedFault();
          });
        sql::Transaction transaction(*lease, writable ? sql::TransactionKind::Write : sql::TransactionKind::Read);
        Context ctx(*lease, settings_, log_, now, writable);
        ctx.baseUrl = baseUrl();
        if (operation->needsSession) ctx.session = Authenticate(ctx, ticket);
        data = operation->handler(ctx, request);
        if (ctx.discard) transaction.Rollback();
        else transaction.Commit();
      }  // the writer lock and the connection are free from here
      reply = Reply{200, Dump(SuccessEnvelope(std::move(data))), faults_.DropsAnswer(name)};
      break;
    } catch (const NeedsWrite&) {
      writable = true;
    } catch (const ApiError& e) {
      reply = refuse(e);
      break;
    } catch (const std::exception& e) {
      log_.Error("request " + name + " failed: " + e.what());
      reply = ErrorReply(ApiError(500, ErrorCode::InternalServerError, "The request failed on the server."));
      break;
    }
  }
  if (settings_.logRequests) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    log_.Info("request " + name + ": " + std::to_string(reply.status) + " in " + std::to_string(ms) + " ms");
  }
  return reply;
}

}  // namespace server
