// The local backend service, and the operator's commands on its database.
//
//   hockey-server [--listen HOST:PORT] [--db FILE] [--data DIR]
//   hockey-server seed    [--db FILE] [--data DIR]   load or replace the content
//   hockey-server season  [--db FILE]                a new version of TotalCups and of "TIE"
//   hockey-server friends A B [--db FILE]            make two players friends
//   hockey-server grant PLAYER ITEM... [--db FILE]   grant catalogue items
//
// The settings live in "<database>.settings.json" (made at the first start). --fault
// crash:OPERATION:N (or fail:...) is for the crash tests: the process dies after the N-th
// row-changing statement of that operation's transaction.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "server/backend_server.h"
#include "server/operator.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void Usage() {
  std::cout << "usage: hockey-server [--listen HOST:PORT] [--db FILE] [--data DIR]\n"
               "       hockey-server seed [--db FILE] [--data DIR]\n"
               "       hockey-server season [--db FILE]\n"
               "       hockey-server friends PLAYER PLAYER [--db FILE]\n"
               "       hockey-server grant PLAYER ITEM... [--db FILE]\n";
}

struct Arguments {
  std::string command = "serve";
  std::vector<std::string> words;
  std::string host = "127.0.0.1";
  int port = 8480;
  std::string db = "hockey-server.db";
  std::string data = "data";
  std::string fault;
};

bool Parse(int argc, char** argv, Arguments& args) {
  int i = 1;
  if (i < argc && argv[i][0] != '-') args.command = argv[i++];
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "--listen") {
      std::string value;
      if (!next(value)) return false;
      const size_t colon = value.rfind(':');
      if (colon == std::string::npos) return false;
      args.host = value.substr(0, colon);
      try {
        args.port = std::stoi(value.substr(colon + 1));
      } catch (...) {
        return false;
      }
    } else if (a == "--db") {
      if (!next(args.db)) return false;
    } else if (a == "--data") {
      if (!next(args.data)) return false;
    } else if (a == "--fault") {
      if (!next(args.fault)) return false;
    } else if (a == "--help" || a == "-h") {
      return false;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else {
      args.words.push_back(a);
    }
  }
  return true;
}

int Serve(const Arguments& args, engine::Log& log) {
  server::ServerOptions options;
  options.host = args.host;
  options.port = args.port;
  options.database = args.db;
  options.dataDir = args.data;
  options.logSinks.push_back(std::make_shared<engine::ConsoleSink>());
  server::BackendServer service(std::move(options));
  if (!args.fault.empty()) {
    const auto fault = server::Faults::Parse(args.fault);
    if (!fault) {
      log.Error("--fault takes crash:OPERATION:N or fail:OPERATION:N");
      return 2;
    }
    service.faults().SetMidTransaction(*fault);
  }
  if (!service.Start()) return 1;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  service.Stop();
  return 0;
}

int RunCommand(const Arguments& args, engine::Log& log) {
  engine::SystemClock clock;
  const int64_t now = clock.UtcMilliseconds();
  server::Database db(args.db, 2);
  server::PrepareDatabase(db, now, {}, log);
  if (args.command == "seed" && args.words.empty()) {
    log.Info("seeded from " + args.data + ": " + server::OperatorSeed(db, args.data).Describe());
  } else if (args.command == "season" && args.words.empty()) {
    server::OperatorSeason(db, now);
    log.Info("a new season of TotalCups and TIE has begun");
  } else if (args.command == "friends" && args.words.size() == 2) {
    server::OperatorFriends(db, args.words[0], args.words[1], now);
    log.Info(args.words[0] + " and " + args.words[1] + " are friends");
  } else if (args.command == "grant" && args.words.size() >= 2) {
    const std::vector<std::string> items(args.words.begin() + 1, args.words.end());
    const auto granted = server::OperatorGrant(db, args.words[0], items, now);
    log.Info("granted " + std::to_string(granted.size()) + " item instances to " + args.words[0]);
  } else {
    Usage();
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) {
    Usage();
    return 2;
  }
  engine::Log log;
  log.AddSink(std::make_shared<engine::ConsoleSink>());
  try {
    if (args.command == "serve") {
      if (!args.words.empty()) {
        Usage();
        return 2;
      }
      return Serve(args, log);
    }
    return RunCommand(args, log);
  } catch (const std::exception& e) {
    log.Error(e.what());
    return 1;
  }
}
