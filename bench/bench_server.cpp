// Requests per second of the local backend over loopback, with 1, 16 and 64 clients each on its
// own keep-alive connection and session: a read (GetUserData), a write (UpdateUserData of one
// key) and an event (WritePlayerEvent); beside them the same write as a bare SQLite transaction
// on the same schema, with the same durability (WAL, synchronous=FULL). Then the market and the
// leaderboards: trades per second (each client drives two players through list, list, list and
// match of a pair of figures of their own) and leaderboard reads per second (a page of 20 from a
// random place, the 100 around the player) on a board of 10,000 players.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/backend_server.h"
#include "server/operator.h"

namespace {

using Json = nlohmann::json;
constexpr int kClients = 16;
constexpr int kMostClients = 64;
constexpr int kBoardPlayers = 10000;

// The server and its sessions, made once for every benchmark.
struct Bench {
  std::filesystem::path dir;
  std::unique_ptr<server::BackendServer> service;
  std::vector<std::string> tickets;
  std::vector<std::string> players;
  // Two more sessions per client for the trades, and whether each pair holds its figures
  // swapped (a benchmark runs its function more than once).
  std::vector<std::string> traderTickets;
  std::vector<bool> swapped = std::vector<bool>(kMostClients, false);
};
Bench* g_bench = nullptr;

std::filesystem::path TempFolder(const std::string& name) {
  std::random_device device;
  auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(device()));
  std::filesystem::create_directories(path);
  return path;
}

std::unique_ptr<httplib::Client> Connect() {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", g_bench->service->port());
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  return client;
}

bool Post(httplib::Client& client, const std::string& operation, const std::string& body, const std::string& ticket,
          std::string* answer = nullptr) {
  const auto result =
      client.Post(("/Client/" + operation).c_str(), {{"X-Authorization", ticket}}, body, "application/json");
  if (answer && result) *answer = result->body;
  return result && result->status == 200;
}

void Requests(benchmark::State& state, const char* operation, std::string (*body)(int64_t)) {
  auto client = Connect();
  const std::string& ticket = g_bench->tickets[static_cast<size_t>(state.thread_index())];
  int64_t n = 0;
  for (auto _ : state) {
    if (!Post(*client, operation, body(n++), ticket)) {
      state.SkipWithError("request failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

std::string ReadBody(int64_t) { return R"({"Keys":["k0"]})"; }
std::string WriteBody(int64_t n) { return R"({"Data":{"k0":"value )" + std::to_string(n) + R"("}})"; }
std::string EventBody(int64_t n) {
  return R"({"EventName":"GameLogger","Timestamp":"2026-01-01T00:00:00.000Z","Body":{"Subject":"turn )" +
         std::to_string(n) + R"(","Body":"faceoff won, pass intercepted, shot on goal"}})";
}

void BM_Read(benchmark::State& state) { Requests(state, "GetUserData", &ReadBody); }
void BM_Write(benchmark::State& state) { Requests(state, "UpdateUserData", &WriteBody); }
void BM_Event(benchmark::State& state) { Requests(state, "WritePlayerEvent", &EventBody); }

// The rows UpdateUserData changes, written straight through SQLite: one transaction with the
// upsert of the key and the data version, serialised as the server serialises its writers.
struct Bare {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* version = nullptr;
};
std::mutex g_bareWriters;

void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void BM_BareSqliteWrite(benchmark::State& state) {
  Bare bare;
  sqlite3_open((g_bench->dir / "backend.db").c_str(), &bare.db);
  sqlite3_busy_timeout(bare.db, 5000);
  Exec(bare.db, "PRAGMA journal_mode=WAL");
  Exec(bare.db, "PRAGMA synchronous=FULL");
  sqlite3_prepare_v2(bare.db,
                     "INSERT INTO user_data (player_id, data_key, value, permission, updated_at) VALUES (?, 'k1', ?, "
                     "'Private', ?) ON CONFLICT (player_id, data_key) DO UPDATE SET value = excluded.value, "
                     "updated_at = excluded.updated_at",
                     -1, &bare.upsert, nullptr);
  sqlite3_prepare_v2(bare.db, "UPDATE players SET data_version = data_version + 1 WHERE player_id = ?", -1,
                     &bare.version, nullptr);
  const std::string& player = g_bench->players[static_cast<size_t>(state.thread_index())];
  int64_t n = 0;
  for (auto _ : state) {
    const std::string value = "value " + std::to_string(n++);
    std::lock_guard lock(g_bareWriters);
    Exec(bare.db, "BEGIN IMMEDIATE");
    sqlite3_bind_text(bare.upsert, 1, player.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(bare.upsert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(bare.upsert, 3, n);
    sqlite3_step(bare.upsert);
    sqlite3_reset(bare.upsert);
    sqlite3_bind_text(bare.version, 1, player.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(bare.version);
    sqlite3_reset(bare.version);
    Exec(bare.db, "COMMIT");
  }
  sqlite3_finalize(bare.upsert);
  sqlite3_finalize(bare.version);
  sqlite3_close(bare.db);
  state.SetItemsProcessed(state.iterations());
}

// The figures of client t's pair of players: 2t + 1 and 2t + 2, of one class.
std::string Figure(int client, int which) { return std::to_string(2 * client + 1 + which); }

std::string TradeBody(const std::string& figure, int kind) {
  return Json{{"FunctionName", "MatchingTrade"},
              {"FunctionParameter",
               {{"data", {{"Market", "Market" + figure}, {"Kind", std::to_string(kind)}, {"Id", figure}}}}}}
      .dump();
}

// One trade per iteration: P holding f and Q holding g wish each other's figure, P offers f
// (listed: Q offers nothing yet) and Q offers g, which matches. Then they hold each other's.
void BM_Trade(benchmark::State& state) {
  auto client = Connect();
  const int t = state.thread_index();
  std::string holder[2] = {g_bench->traderTickets[2 * t], g_bench->traderTickets[2 * t + 1]};
  std::string held[2] = {Figure(t, 0), Figure(t, 1)};
  if (g_bench->swapped[static_cast<size_t>(t)]) std::swap(held[0], held[1]);
  std::string answer;
  for (auto _ : state) {
    const bool ok = Post(*client, "ExecuteCloudScript", TradeBody(held[1], 1), holder[0]) &&
                    Post(*client, "ExecuteCloudScript", TradeBody(held[0], 1), holder[1]) &&
                    Post(*client, "ExecuteCloudScript", TradeBody(held[0], 0), holder[0]) &&
                    Post(*client, "ExecuteCloudScript", TradeBody(held[1], 0), holder[1], &answer);
    if (!ok || answer.find("\"FOUND\"") == std::string::npos) {
      state.SkipWithError(ok ? "no trade" : "request failed");
      break;
    }
    std::swap(held[0], held[1]);
    g_bench->swapped[static_cast<size_t>(t)] = !g_bench->swapped[static_cast<size_t>(t)];
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["requests"] = benchmark::Counter(static_cast<double>(state.iterations() * 4), benchmark::Counter::kIsRate);
}

void BM_LeaderboardPage(benchmark::State& state) {
  Requests(state, "GetLeaderboard", [](int64_t n) {
    return R"({"StatisticName":"TotalCups","MaxResultsCount":20,"StartPosition":)" +
           std::to_string(n * 7919 % (kBoardPlayers - 20)) + "}";
  });
}

void BM_LeaderboardAroundPlayer(benchmark::State& state) {
  Requests(state, "GetLeaderboardAroundPlayer",
           [](int64_t) { return std::string(R"({"StatisticName":"TotalCups","MaxResultsCount":100})"); });
}

#define CLIENTS(bm) \
  BENCHMARK(bm)->Threads(1)->Threads(kClients)->Threads(kMostClients)->UseRealTime()->MinTime(1.0)
CLIENTS(BM_Read);
CLIENTS(BM_Write);
CLIENTS(BM_Event);
CLIENTS(BM_BareSqliteWrite);
CLIENTS(BM_Trade);
CLIENTS(BM_LeaderboardPage);
CLIENTS(BM_LeaderboardAroundPlayer);

// Players with cups for the boards, the figures and catalogue items of the trading pairs.
void Populate(server::BackendServer& service) {
  service.database().Write([](server::sql::Connection& c) {
    for (int i = 0; i < kBoardPlayers; ++i) {
      char id[17];
      std::snprintf(id, sizeof id, "B%015d", i);
      c.Execute("INSERT INTO players (player_id, created_at, first_login, last_login, display_name, origination, "
                "data_version) VALUES (?, 0, 0, 0, NULL, 'bench', 0)",
                std::string(id));
      c.Execute("INSERT INTO statistic_values (player_id, name, version, value, updated_at) VALUES (?, 'TotalCups', 0, ?, 0)",
                std::string(id), int64_t{(i * 7919) % 5000});
    }
    for (int f = 1; f <= 2 * kMostClients; ++f) {
      c.Execute("INSERT INTO figures (figure_id, quality) VALUES (?, 0)", int64_t{f});
      c.Execute("INSERT INTO catalog_items (catalog_version, item_id, item_class, display_name, bundled_items, "
                "item_json) VALUES ('JEKFIG', ?, 'Figure', 'figure', '[]', '{}')",
                std::to_string(f));
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  bench.dir = TempFolder("hockey-bench-server");
  benchmark::Initialize(&argc, argv);
  server::ServerOptions options;
  options.database = bench.dir / "backend.db";
  server::Settings settings;
  settings.identityKey = "bench";
  settings.customIdKey = "bench";
  settings.threads = kClients + 8;
  options.settings = settings;
  bench.service = std::make_unique<server::BackendServer>(std::move(options));
  std::string error;
  if (!bench.service->Start(&error)) {
    std::fprintf(stderr, "cannot start the server: %s\n", error.c_str());
    return 1;
  }
  g_bench = &bench;
  Populate(*bench.service);
  httplib::Client client("127.0.0.1", bench.service->port());
  auto login = [&](const std::string& customId) {
    const Json body{{"TitleId", settings.titleId}, {"CustomId", customId}, {"CreateAccount", true}};
    const auto result = client.Post("/Client/LoginWithCustomID", body.dump(), "application/json");
    return Json::parse(result->body)["data"];
  };
  for (int i = 0; i < kMostClients; ++i) {
    const Json data = login("bench-" + std::to_string(i));
    bench.tickets.push_back(data["SessionTicket"]);
    bench.players.push_back(data["PlayFabId"]);
    Post(client, "UpdateUserData", WriteBody(0), bench.tickets.back());
    Post(client, "UpdatePlayerStatistics", R"({"Statistics":[{"StatisticName":"TotalCups","Value":)" +
                                               std::to_string(i * 37 % 1000) + "}]}",
         bench.tickets.back());
    for (int k = 0; k < 2; ++k) {
      const Json trader = login("trader-" + std::to_string(i) + "-" + std::to_string(k));
      bench.traderTickets.push_back(trader["SessionTicket"]);
      server::OperatorGrant(bench.service->database(), trader["PlayFabId"], {Figure(i, k)}, 0);
    }
  }

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench.service->Stop();
  bench.service.reset();
  std::filesystem::remove_all(bench.dir);
  return 0;
}
