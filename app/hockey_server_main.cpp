// The local backend service, and the operator's commands on its database. `hockey-server --help`
// lists the commands and options.
//
// The settings live in "<database>.settings.json" (made at the first start). --fault
// crash:OPERATION:N (or fail:...) is for the crash tests: the process dies after the N-th
// row-changing statement of that operation's transaction.
//
// Exit status: 0 after a normal end, 1 when the command failed (port taken, no database, no data
// folder, an unknown player or item), 2 for a mistake on the command line.

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/time.h"
#include "platform/services/local_configuration.h"
#include "server/backend_server.h"
#include "server/operator.h"
#include "server/relay/relay_service.h"

namespace {

namespace fs = std::filesystem;

// The language lets a signal handler do very little, but writing a volatile sig_atomic_t is
// allowed, so the handler only raises this flag and Serve polls it every 100 ms. RunCommand
// installs no handler, so Ctrl+C keeps its default effect there.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

constexpr const char* kDefaultDatabase = "hockey-server.db";

// The defaults and limits in this text are typed by hand: a change to Arguments, kDefaultDatabase
// or the ranges in Parse has to be repeated here.
void Help() {
  std::cout
      << "usage: hockey-server [--listen HOST:PORT] [--db FILE] [--data DIR]\n"
         "       hockey-server COMMAND [WORD...] [--db FILE] [--data DIR]\n"
         "Without a command, serves the backend over HTTP and the realtime relay over UDP until stopped\n"
         "(Ctrl+C or SIGTERM).\n"
         "\n"
         "commands (on the database of a server, running or not; they never make a new one):\n"
         "  seed                load or replace the content (catalogue, title data, news) from the data folder\n"
         "  season              start a new season: a new version of TotalCups and of TIE\n"
         "  friends A B         make players A and B friends of each other\n"
         "  grant PLAYER ITEM...\n"
         "                      grant catalogue items to a player (bundles with their contents)\n"
         "  redeem-add CODE REWARD [multi]\n"
         "                      add a promotional code giving a figure or a ticket bundle of the catalogue:\n"
         "                      single-use for everyone, or with 'multi' once per player\n"
         "\n"
         "options:\n"
         "  --listen HOST:PORT  where to serve (default 127.0.0.1:8480; port 0: any free port)\n"
         "  --relay-port PORT   the relay's UDP port (default: the HTTP port + 1; 0: any free port, the\n"
         "                      default when the HTTP port is 0)\n"
         "  --relay-timeout MS  how long a silent relay client stays a member (default 10000)\n"
         "  --db FILE           the database (default hockey-server.db in the working folder); the server\n"
         "                      makes it, a command needs it to exist; settings in FILE.settings.json\n"
         "  --data DIR          the data folder to seed from (default: found beside the program, in the\n"
         "                      source tree it was built from, or installed)\n"
         "  --fault KIND:OP:N   for crash tests: crash or fail after the N-th row change of operation OP\n"
         "  --help              show this text\n";
}

// The initial values are the defaults, so Parse needs no handling for an option that is not given.
// RunCommand reads only command, words, db and, for seed, data.
struct Arguments {
  std::string command = "serve";
  std::vector<std::string> words;
  std::string host = "127.0.0.1";
  int port = engine::services::kDefaultBackendPort;
  // Parse refuses negative ports, so -1 can only mean that --relay-port was not given; 0 is a real
  // choice.
  int relayPort = -1;  // the HTTP port + 1
  int relayTimeoutMs = 10000;
  std::string db = kDefaultDatabase;
  std::string data;
  // Parse only stores this text; Serve interprets it, so a malformed value is reported after the
  // data folder has been found.
  std::string fault;
  bool help = false;
};

// The command line; an error message when it is wrong.
std::string Parse(int argc, char** argv, Arguments& args) {
  int i = 1;
  // Only the very first argument can be the command. In "--db x.db seed" the command stays
  // "serve", "seed" lands in words, and the word check below refuses it.
  if (i < argc && argv[i][0] != '-') args.command = argv[i++];
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    const bool takesValue = a == "--listen" || a == "--db" || a == "--data" || a == "--fault" ||
                            a == "--relay-port" || a == "--relay-timeout";
    // One check for all the options with a value keeps each argv[++i] below in range. The next
    // argument is taken whatever it looks like: "--db --help" names a database "--help".
    if (takesValue && i + 1 >= argc) return a + " needs a value";
    if (a == "--listen") {
      const std::string value = argv[++i];
      // The last colon splits the value, so the host may contain colons itself: "::1:8480" gives
      // "::1" and 8480.
      const size_t colon = value.rfind(':');
      const char* end = value.data() + value.size();
      int port = -1;
      if (colon == std::string::npos || colon == 0) return "--listen takes HOST:PORT, not '" + value + "'";
      // from_chars stops at the first character that is not part of the number, so "80x" leaves
      // `at` short of `end` and is refused. Host and port are stored only after both have passed.
      auto [at, ec] = std::from_chars(value.data() + colon + 1, end, port);
      if (ec != std::errc() || at != end || port < 0 || port > 65535 || colon + 1 == value.size())
        return "--listen takes HOST:PORT with a port of 0 to 65535, not '" + value + "'";
      args.host = value.substr(0, colon);
      args.port = port;
    } else if (a == "--relay-port" || a == "--relay-timeout") {
      const std::string value = argv[++i];
      const char* end = value.data() + value.size();
      int n = -1;
      auto [at, ec] = std::from_chars(value.data(), end, n);
      // The two options share the parsing but not the range: 0 is valid for a port, while a
      // timeout below 100 ms is refused.
      const int most = a == "--relay-port" ? 65535 : 600000;
      if (ec != std::errc() || at != end || n < 0 || n > most || (a == "--relay-timeout" && n < 100))
        return a + " takes a whole number of " + (a == "--relay-port" ? "0 to 65535" : "100 to 600000") + ", not '" +
               value + "'";
      (a == "--relay-port" ? args.relayPort : args.relayTimeoutMs) = n;
    } else if (a == "--db") {
      args.db = argv[++i];
    } else if (a == "--data") {
      args.data = argv[++i];
    } else if (a == "--fault") {
      args.fault = argv[++i];
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a later mistake can still return an error. A mistake
      // before it ends parsing with help unset.
      args.help = true;
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else {
      args.words.push_back(a);
    }
  }
  // RunCommand indexes words without checking again and relies on these counts. A new command
  // needs a branch here and another there, or it would fall into the grant branch.
  const size_t n = args.words.size();
  const std::string& c = args.command;
  if (c == "serve" || c == "seed" || c == "season") {
    if (n != 0) return "'" + c + "' takes no words, not '" + args.words[0] + "'";
  } else if (c == "friends") {
    if (n != 2) return "'friends' takes two player ids";
  } else if (c == "grant") {
    if (n < 2) return "'grant' takes a player id and at least one item id";
  } else if (c == "redeem-add") {
    int64_t reward = 0;
    // With fewer than two words there is no reward to parse; the command name stands in to keep
    // the reference valid, and the n < 2 test refuses the line.
    const std::string& word = n >= 2 ? args.words[1] : c;
    auto [at, ec] = std::from_chars(word.data(), word.data() + word.size(), reward);
    if (n < 2 || n > 3 || ec != std::errc() || at != word.data() + word.size() || reward <= 0 ||
        (n == 3 && args.words[2] != "multi"))
      return "'redeem-add' takes a code, a reward number and optionally 'multi'";
  } else {
    return "unknown command '" + c + "'";
  }
  return {};
}

// The data folder: the given one, else the one found beside the program or in its source tree;
// empty after the error line when there is none with the content.
fs::path DataFolder(const Arguments& args, engine::Log& log) {
  const fs::path found = engine::FindResourcesFolder(args.data, HOCKEY_SOURCE_DATA);
  std::error_code ec;
  // Callers test only for an empty path, so a folder without Figures.json counts as no folder at
  // all. The error_code overload reports trouble with the path as a missing file instead of
  // throwing.
  if (found.empty()) {
    std::string where;
    for (const auto& p : engine::ResourcesSearchPath(HOCKEY_SOURCE_DATA)) where += " " + p.string();
    log.Error("data folder not found: looked in" + where + "; give one with --data DIR");
  } else if (!fs::is_regular_file(found / "Figures.json", ec)) {
    log.Error("data folder not found: " + found.string() + " (a folder with Figures.json)");
    return {};
  }
  return found;
}

int Serve(const Arguments& args, engine::Log& log) {
  server::ServerOptions options;
  options.host = args.host;
  options.port = args.port;
  options.database = args.db;
  options.dataDir = DataFolder(args, log);
  if (options.dataDir.empty()) return 1;
  // Copied before options is moved into the service, because the relay needs the folder later.
  const fs::path dataDir = options.dataDir;
  options.logSinks.push_back(std::make_shared<engine::ConsoleSink>());
  server::BackendServer service(std::move(options));
  if (!args.fault.empty()) {
    const auto fault = server::Faults::Parse(args.fault);
    // Tested before Start, so a malformed fault ends with status 2 without the service having been
    // started.
    if (!fault) {
      log.Error("--fault takes crash:OPERATION:N or fail:OPERATION:N");
      return 2;
    }
    service.faults().SetMidTransaction(*fault);
  }
  // A stop asked while the relay starts ends the run once both are up.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (!service.Start()) return 1;

  // The relay beside it, checking realtime tokens against the same database; a folder of test
  // content without a table of calls uses the game's own.
  server::relay::RelayServerOptions relayOptions;
  relayOptions.host = args.host;
  // Both values are the ones from the command line: an HTTP port of 0 is still 0 here, and -1
  // still means no relay port was chosen.
  relayOptions.port = server::relay::RelayPortFor(args.port, args.relayPort);
  relayOptions.transport.disconnectTimeout = args.relayTimeoutMs;
  server::relay::RelayService relay(service, {dataDir, engine::FindResourcesFolder({}, HOCKEY_SOURCE_DATA)}, relayOptions);
  std::string relayError;
  if (!relay.Start(&relayError)) {
    log.Error("the relay cannot start: " + relayError);
    // The service is already running at this point, so it is stopped before leaving.
    service.Stop();
    return 1;
  }
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The reverse of the start order: the relay was given the service, so it goes down while the
  // service is still up.
  relay.Stop();
  service.Stop();
  return 0;
}

int RunCommand(const Arguments& args, engine::Log& log) {
  std::error_code ec;
  // This comes before the database is opened, so a mistyped path is refused instead of being taken
  // for a new database.
  if (!fs::is_regular_file(args.db, ec)) {
    log.Error("no database " + args.db + (args.db == kDefaultDatabase ? " in the working folder" : "") +
              ": name the server's with --db FILE (a command never makes a new one)");
    return 1;
  }
  fs::path data;
  // Looked up before the database is opened, so a seed without content leaves it untouched.
  if (args.command == "seed") {
    data = DataFolder(args, log);
    if (data.empty()) return 1;
  }
  engine::SystemClock clock;
  // One clock reading serves the whole command, so the preparation and the change that follows
  // work with the same time.
  const int64_t now = clock.UtcMilliseconds();
  server::Database db(args.db, 2);
  server::PrepareDatabase(db, now, {}, log);
  if (args.command == "seed") {
    log.Info("seeded from " + data.string() + ": " + server::OperatorSeed(db, data).Describe());
  } else if (args.command == "season") {
    server::OperatorSeason(db, now);
    log.Info("a new season of TotalCups and TIE has begun");
  } else if (args.command == "friends") {
    server::OperatorFriends(db, args.words[0], args.words[1], now);
    log.Info(args.words[0] + " and " + args.words[1] + " are friends");
  } else if (args.command == "redeem-add") {
    const bool multi = args.words.size() == 3;
    // Parse has accepted this word as a whole positive 64-bit number, so stoll neither throws nor
    // stops short.
    server::OperatorAddRedeemCode(db, args.words[0], std::stoll(args.words[1]), multi, now);
    log.Info(std::string("added a ") + (multi ? "multi-use" : "single-use") + " code giving " + args.words[1]);
  } else {
    // Only grant gets here: Parse refuses unknown commands and main sends serve elsewhere. At
    // least two words are certain, so begin() + 1 is valid; "grant P a b" gives {a, b}.
    const std::vector<std::string> items(args.words.begin() + 1, args.words.end());
    const auto granted = server::OperatorGrant(db, args.words[0], items, now);
    log.Info("granted " + std::to_string(granted.size()) + " item instances to " + args.words[0]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  const std::string error = Parse(argc, argv, args);
  // Help wins over an error: "hockey-server bogus --help" prints the text and returns 0.
  if (args.help) {
    Help();
    return 0;
  }
  if (!error.empty()) {
    std::cerr << "hockey-server: " << error << " (hockey-server --help lists the commands and options)\n";
    return 2;
  }
  engine::Log log;
  log.AddSink(std::make_shared<engine::ConsoleSink>());
  try {
    // The operator calls in RunCommand have no error returns to check; a failure they throw as a
    // std::exception becomes one log line and status 1 here.
    return args.command == "serve" ? Serve(args, log) : RunCommand(args, log);
  } catch (const std::exception& e) {
    log.Error(e.what());
    return 1;
  }
}
