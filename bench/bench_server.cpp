// Requests per second of the local backend over loopback, with 1 and 16 clients each on its
// own keep-alive connection and session: a read (GetUserData), a write (UpdateUserData of one
// key) and an event (WritePlayerEvent); beside them the same write as a bare SQLite transaction
// on the same schema, with the same durability (WAL, synchronous=FULL).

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

namespace {

using Json = nlohmann::json;
constexpr int kClients = 16;

// The server and its sessions, made once for every benchmark.
struct Bench {
  std::filesystem::path dir;
  std::unique_ptr<server::BackendServer> service;
  std::vector<std::string> tickets;
  std::vector<std::string> players;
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

bool Post(httplib::Client& client, const std::string& operation, const std::string& body, const std::string& ticket) {
  const auto result =
      client.Post(("/Client/" + operation).c_str(), {{"X-Authorization", ticket}}, body, "application/json");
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

#define CLIENTS(bm) BENCHMARK(bm)->Threads(1)->Threads(kClients)->UseRealTime()->MinTime(1.0)
CLIENTS(BM_Read);
CLIENTS(BM_Write);
CLIENTS(BM_Event);
CLIENTS(BM_BareSqliteWrite);

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  bench.dir = TempFolder("hockey-bench-server");
  server::ServerOptions options;
  options.database = bench.dir / "backend.db";
  server::Settings settings;
  settings.identityKey = "bench";
  settings.threads = kClients + 8;
  options.settings = settings;
  bench.service = std::make_unique<server::BackendServer>(std::move(options));
  std::string error;
  if (!bench.service->Start(&error)) {
    std::fprintf(stderr, "cannot start the server: %s\n", error.c_str());
    return 1;
  }
  g_bench = &bench;
  httplib::Client client("127.0.0.1", bench.service->port());
  for (int i = 0; i < kClients; ++i) {
    const Json login{{"TitleId", settings.titleId}, {"CustomId", "bench-" + std::to_string(i)}, {"CreateAccount", true}};
    const auto result = client.Post("/Client/LoginWithCustomID", login.dump(), "application/json");
    const Json data = Json::parse(result->body)["data"];
    bench.tickets.push_back(data["SessionTicket"]);
    bench.players.push_back(data["PlayFabId"]);
    Post(client, "UpdateUserData", WriteBody(0), bench.tickets.back());
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench.service->Stop();
  bench.service.reset();
  std::filesystem::remove_all(bench.dir);
  return 0;
}
