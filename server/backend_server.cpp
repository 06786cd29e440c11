/*
 * Serves the operations over HTTP, each as one database transaction. Start prepares the settings,
 * the database and its keys before it opens the port, so no request meets a half-made schema.
 * Serve sorts requests by method and path; POST operations go through Handle and GET /Redeem
 * through ServeRedeem, and both end in Run. Run checks the body, signs the player in when the
 * operation needs it, calls the handler and wraps its result or error in the JSON envelope. A
 * request begun in a read transaction is run again as a writer when its handler asks to write.
 */
#include "server/backend_server.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "server/accounts.h"
#include "server/context.h"
#include "server/fields.h"
#include "server/http_server.h"
#include "server/operations.h"
#include "server/operator.h"

namespace server {

namespace {

// Thrown from the write hook that Run installs. Being a std::runtime_error, it reaches Run's
// general handler and is answered as a 500, like a real failure between two statements.
struct InjectedFault : std::runtime_error {
  InjectedFault() : std::runtime_error("injected failure between two statements") {}
};

// Texts cut from a request may end inside a UTF-8 sequence; such bytes are replaced.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

Reply ErrorReply(const ApiError& error) { return Reply{error.httpCode(), Dump(ErrorEnvelope(error)), false}; }

// A request's path for the log: control characters and bytes past ASCII become '?'.
std::string PrintablePath(const std::string& text) {
  // Cut by bytes before the replacement, so one log line holds at most 200 characters of the path.
  // A two-byte UTF-8 letter turns into two question marks.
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
  // Logs the message, copies it out if the caller gave a place for it, and returns false, so each
  // failing step can end with "return fail(...)".
  auto fail = [&](const std::string& message) {
    log_.Error("server: " + message);
    if (error) *error = message;
    return false;
  };
  try {
    if (options_.database.has_parent_path()) std::filesystem::create_directories(options_.database.parent_path());
    const bool fromFile = !options_.settings;
    const auto settingsFile = SettingsPathFor(options_.database);
    settings_ = fromFile ? LoadOrCreateSettings(settingsFile) : *options_.settings;
    // Four connections more than there are worker threads: with 8 threads the limit is 12, so four
    // are left even while every worker holds one.
    db_ = std::make_unique<Database>(options_.database, settings_.threads + 4);
    const int64_t now = clock_->UtcMilliseconds();
    PrepareDatabase(*db_, now, options_.dataDir, log_);
    // The path is empty when the settings came with the options, because no settings file was read
    // in that case.
    SettleKeys(*db_, settings_, fromFile ? settingsFile : std::filesystem::path(), log_);
    ApplySeasonSchedule(*db_, settings_.seasonSchedule);
    db_->Write([&](sql::Connection& c) {
      // Drops the sessions that went idle while the server was down. With an idle limit of 3600
      // seconds and now at 10,000,000 ms, rows last used at 6,400,000 or earlier go.
      c.Execute("DELETE FROM sessions WHERE last_used <= ?", now - settings_.sessionIdleSeconds * 1000);
    });
  } catch (const std::exception& e) {
    return fail(e.what());
  }

  http::Limits limits;
  limits.threads = settings_.threads;
  limits.backlog = settings_.listenBacklog;
  limits.maxConnections = settings_.maxConnections;
  limits.maxBodyBytes = settings_.maxBodyBytes;
  // Widened before the multiplication, so that a long timeout in seconds cannot overflow a 32-bit
  // int once it is in milliseconds.
  limits.requestTimeoutMs = int64_t{settings_.requestTimeoutSeconds} * 1000;
  limits.keepAliveIdleMs = int64_t{settings_.keepAliveSeconds} * 1000;
  // The front's own refusals (a body too large or encoded, a head it cannot read, a deadline)
  // are logged here; the operations' errors by Handle.
  http_ = std::make_unique<http::Server>(
      limits, [this](const http::Request& request) { return Serve(request); },
      [this](int status, const std::string& message, const std::string& path) {
        log_.Info("request " + (path.empty() ? std::string("-") : PrintablePath(path)) + ": " + std::to_string(status) +
                  " refused by the HTTP layer: " + message);
        // Any status but 404 and 500 counts as the client's mistake, so a 413 is sent with the
        // InvalidRequest code while its HTTP status stays 413.
        const ErrorCode code = status == 404 ? ErrorCode::InvalidAPIEndpoint
                               : status == 500 ? ErrorCode::InternalServerError
                                               : ErrorCode::InvalidRequest;
        return Dump(ErrorEnvelope(ApiError(status, code, message)));
      });
  std::string why;
  if (!http_->Listen(options_.host, options_.port, &why)) {
    http_.reset();
    return fail(why);
  }
  // Read back from the listener, because with port 0 in the options the system picks the number,
  // and baseUrl() needs the real one.
  port_ = http_->port();
  http_->Start();
  running_ = true;
  log_.Info("server: listening on " + options_.host + ":" + std::to_string(port_));
  return true;
}

void BackendServer::Stop() {
  // Makes a second call harmless: the destructor calls Stop again after an explicit one, and http_
  // is null if Start never got as far as listening.
  if (!running_) return;
  http_->Stop();
  running_ = false;
  log_.Info("server: stopped");
}

http::Response BackendServer::Serve(const http::Request& request) {
  constexpr std::string_view kPrefix = "/Client/";
  const std::string_view path = request.path;
  if (request.method == "POST" && path.substr(0, kPrefix.size()) == kPrefix) {
    const std::string_view name = path.substr(kPrefix.size());
    // Only 1 to 64 ASCII letters and digits pass as an operation name, so the name can go into the
    // log as it is. "/Client/a/b" fails on its slash and falls through to the 404 below.
    const bool plainName = !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (plainName) {
      Reply reply = Handle(name, request.body, std::string(request.Header("x-authorization")));
      return http::Response{reply.status, std::move(reply.body), "application/json", reply.drop};
    }
  }
  if (request.method == "GET" && path == "/Redeem") return ServeRedeem(request);
  if (request.method == "GET" && path == "/health")
    return http::Response{200, Json{{"status", "ok"}, {"schemaVersion", db_->CurrentSchemaVersion()}}.dump(),
                          "application/json", false};
  log_.Info("request " + PrintablePath(request.path) + ": 404 refused by the HTTP layer");
  return http::Response{404, Dump(ErrorEnvelope(ApiError(404, ErrorCode::InvalidAPIEndpoint, "The request cannot be served."))),
                        "application/json", false};
}

http::Response BackendServer::ServeRedeem(const http::Request& request) {
  // "used" and any other parameter are not read: a code is marked whatever the client asks.
  const bool validation = request.QueryValue("validated") == std::optional<std::string>("true");
  const auto code = request.QueryValue("code");
  // The query is rebuilt as a JSON body so that the code runs through the same checks, session and
  // transaction as a POST operation. Without a code the body is {}, and the refusal is left to the
  // operation.
  const Json body = code ? Json{{"code", *code}} : Json::object();
  const Operation& operation = RedeemOperation(validation);
  Reply reply = Run(operation.name, operation, Dump(body), std::string(request.Header("x-authorization")));
  if (reply.status == 200) {
    // Run answers with the whole envelope, but this route sends only what is inside "data": the
    // full object for a validation, or the bare Reward number as text for a check, with 0 when
    // there is none.
    const Json envelope = Json::parse(reply.body, nullptr, false);
    const Json& data = envelope.is_object() ? envelope["data"] : Json();
    reply.body = validation ? Dump(data) : std::to_string(data.value("Reward", int64_t{0}));
    return http::Response{200, std::move(reply.body), validation ? "application/json" : "text/plain", reply.drop};
  }
  return http::Response{reply.status, std::move(reply.body), "application/json", reply.drop};
}

Reply BackendServer::Handle(std::string_view operationName, const std::string& body, const std::string& ticket) {
  // Stands in for a name that is not found. Its null handler makes Run answer 404, so unknown
  // names still pass through the injected faults and the log.
  static constexpr Operation kUnknown{"", nullptr, false, true};
  const std::string name(operationName);
  const Operation* operation = FindOperation(name);
  return Run(name, operation ? *operation : kUnknown, body, ticket);
}

Reply BackendServer::Run(const std::string& name, const Operation& op, const std::string& body,
                         const std::string& ticket) {
  const Operation* operation = &op;
  auto refuse = [&](const ApiError& e) {
    log_.Info("request " + name + ": " + std::to_string(e.httpCode()) + " " + ErrorName(e.code()) + ": " +
              Printable(e.what(), 1024));
    return ErrorReply(e);
  };
  // The faults come first, before the operation is known to exist or the body is read, so a test
  // can make any name fail or stall.
  if (const auto status = faults_.StatusFor(name))
    return refuse(ApiError(*status, ErrorCode::ServiceUnavailable, "The service is not available."));
  if (const double delay = faults_.DelayFor(name); delay > 0)
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));
  if (!operation->handler) return refuse(ApiError(404, ErrorCode::InvalidAPIEndpoint, "No operation " + name + " here."));
  // Checked on the raw text, before the parser builds a tree from it.
  if (!fields::NestingWithin(body))
    return refuse(BadRequest(ErrorCode::InvalidRequest,
                             "The body nests deeper than " + std::to_string(fields::kMaxJsonDepth) + " levels."));
  Json request = body.empty() ? Json::object() : Json::parse(body, nullptr, false);
  if (request.is_discarded() || !request.is_object())
    return refuse(BadRequest(ErrorCode::InvalidRequest, "The body is not a JSON object."));

  const auto started = std::chrono::steady_clock::now();
  // Read once, outside the loop, so a request that is run again as a writer still sees the same
  // time.
  const int64_t now = clock_->UtcMilliseconds();
  const auto midTransaction = faults_.MidTransactionFor(name);
  bool writable = !operation->startsAsRead;
  Reply reply;
  for (;;) {
    try {
      Json data;
      {
        // The order of these locals matters. They are destroyed in reverse, so the transaction
        // ends first, then the writer lock is let go, and only then does the connection return to
        // the pool.
        Database::Lease lease = db_->Acquire();
        std::unique_lock writeLock(db_->writeMutex(), std::defer_lock);
        if (writable) writeLock.lock();
        if (midTransaction)
          lease->SetWriteHook([fault = *midTransaction](int statements) {
            if (statements != fault.afterStatements) return;
            // SIGKILL cannot be caught: the process ends with no destructor run and the
            // transaction still open, as in a real crash.
            if (fault.action == MidTransactionAction::Crash) std::raise(SIGKILL);
            throw InjectedFault();
          });
        sql::Transaction transaction(*lease, writable ? sql::TransactionKind::Write : sql::TransactionKind::Read);
        Context ctx(*lease, settings_, log_, now, writable);
        ctx.baseUrl = baseUrl();
        ctx.live = &live_;
        if (operation->needsSession) {
          ctx.session = Authenticate(ctx, ticket);
          live_.Seen(ctx.player(), now);
        }
        data = operation->handler(ctx, request);
        // A discarded request still answers 200 with its data; only its database changes are
        // dropped.
        if (ctx.discard) transaction.Rollback();
        else transaction.Commit();
      }  // the writer lock and the connection are free from here
      reply = Reply{200, Dump(SuccessEnvelope(std::move(data))), faults_.DropsAnswer(name)};
      break;
    } catch (const NeedsWrite&) {
      // The read transaction has already been undone by the unwinding. The handler starts over
      // from the top, and RequireWrite no longer throws, so it gets past that point the second
      // time.
      writable = true;
    } catch (const ApiError& e) {
      reply = refuse(e);
      break;
    } catch (const std::exception& e) {
      // The real reason goes to the log alone; the client gets a fixed text.
      log_.Error("request " + name + " failed: " + Printable(e.what(), 1024));
      reply = ErrorReply(ApiError(500, ErrorCode::InternalServerError, "The request failed on the server."));
      break;
    }
  }
  if (settings_.logRequests) {
    // Covers both runs when a request was repeated, but not an injected delay, which is over
    // before the clock starts.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    log_.Info("request " + name + ": " + std::to_string(reply.status) + " in " + std::to_string(ms) + " ms");
  }
  return reply;
}

}  // namespace server
