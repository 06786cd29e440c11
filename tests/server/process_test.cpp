// hockey-server as a child process: killed after an answer or in the middle of a transaction
// and started again over the same database; and its operator commands on a small database.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/accounts.h"
#include "server/operator.h"
#include "server/settings.h"
#include "server_harness.h"

extern char** environ;

namespace servertest {
namespace {

class ServerProcess {
 public:
  ServerProcess(const std::filesystem::path& dir, const std::string& fault = {}) {
    const std::string db = (dir / "backend.db").string();
    const std::string data = FixtureData().string();
    const std::string out = (dir / ("stdout-" + std::to_string(++starts_) + ".txt")).string();
    std::vector<std::string> args = {HOCKEY_SERVER_PATH, "--listen", "127.0.0.1:0", "--db", db, "--data", data};
    if (!fault.empty()) args.insert(args.end(), {"--fault", fault});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = -1;
      return;
    }
    // The server writes "listening on HOST:PORT" once it accepts connections.
    const std::string listening = "listening on 127.0.0.1:";
    for (int i = 0; i < 1000 && baseUrl_.empty() && Alive(); ++i) {
      std::ifstream in(out);
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      const size_t at = s.find(listening);
      const size_t end = at == std::string::npos ? at : s.find('\n', at);
      if (end != std::string::npos) baseUrl_ = "http://" + s.substr(at + 13, end - at - 13);
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~ServerProcess() { Kill(); }

  const std::string& baseUrl() const { return baseUrl_; }

  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Reap();
  }
  // The signal that ended the process, once it has ended.
  int Reap() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

 private:
  bool Alive() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  static inline int starts_ = 0;
  pid_t pid_ = -1;
  std::string baseUrl_;
};

std::string SignIn(const std::string& baseUrl, bool create) {
  const Answer a = Post(baseUrl, "LoginWithCustomID",
                        {{"TitleId", server::Settings().titleId}, {"CustomId", "crash-device"}, {"CreateAccount", create}});
  EXPECT_EQ(a.status, 200) << a.json.dump();
  return a.status == 200 ? a.data()["SessionTicket"].get<std::string>() : std::string();
}

Json Inventory(const std::string& baseUrl, const std::string& ticket) {
  return Post(baseUrl, "GetUserInventory", Json::object(), ticket).data();
}

TEST(CrashSafety, AnAnsweredRequestSurvivesAKillRightAfterTheReply) {
  TempDir dir;
  {
    ServerProcess server(dir.path());
    ASSERT_FALSE(server.baseUrl().empty());
    const std::string ticket = SignIn(server.baseUrl(), true);
    ASSERT_EQ(Post(server.baseUrl(), "UpdateUserData", {{"Data", {{"saved", "yes"}}}}, ticket).status, 200);
    ASSERT_EQ(Post(server.baseUrl(), "AddUserVirtualCurrency", {{"VirtualCurrency", "tc"}, {"Amount", 5}}, ticket).status,
              200);
    server.Kill();
  }
  ServerProcess again(dir.path());
  ASSERT_FALSE(again.baseUrl().empty());
  const std::string ticket = SignIn(again.baseUrl(), false);
  EXPECT_EQ(Post(again.baseUrl(), "GetUserData", Json::object(), ticket).data()["Data"]["saved"]["Value"], "yes");
  EXPECT_EQ(Inventory(again.baseUrl(), ticket)["VirtualCurrency"]["tc"], 5);
}

TEST(CrashSafety, AKillBetweenTwoStatementsOfAGrantLeavesNothingHalfDone) {
  struct Case {
    const char* name;
    const char* fault;
    Json request;
  };
  const Case cases[] = {
      // grant record, then the first logo's instance
      {"logos", "crash:ExecuteCloudScript:2",
       {{"FunctionName", "GrantItems"}, {"FunctionParameter", {{"data", {"10003", "10004"}}}}}},
      // bonus record, TotalCups, its change record; the currency comes after
      {"daily bonus", "crash:ExecuteCloudScript:3", {{"FunctionName", "GetDailyBonus"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      ServerProcess server(dir.path(), c.fault);
      ASSERT_FALSE(server.baseUrl().empty());
      const std::string ticket = SignIn(server.baseUrl(), true);
      const Answer lost = Post(server.baseUrl(), "ExecuteCloudScript", c.request, ticket);
      EXPECT_FALSE(lost.transportError.empty()) << "the process died before answering";
      EXPECT_EQ(server.Reap(), SIGKILL);
    }
    ServerProcess again(dir.path());
    ASSERT_FALSE(again.baseUrl().empty());
    const std::string ticket = SignIn(again.baseUrl(), false);
    const Json before = Inventory(again.baseUrl(), ticket);
    EXPECT_EQ(before["Inventory"].size(), 7u) << "the starter bundle only";
    EXPECT_EQ(before["VirtualCurrency"]["tc"], 0);
    EXPECT_TRUE(Post(again.baseUrl(), "GetPlayerStatistics", Json::object(), ticket).data()["Statistics"].empty());

    // Asked again, the whole grant happens once.
    const Answer retried = Post(again.baseUrl(), "ExecuteCloudScript", c.request, ticket);
    ASSERT_EQ(retried.status, 200);
    EXPECT_FALSE(retried.data().contains("Error")) << retried.json.dump();
    const Json after = Inventory(again.baseUrl(), ticket);
    if (std::string(c.name) == "logos") {
      EXPECT_EQ(after["Inventory"].size(), 9u);
    } else {
      EXPECT_EQ(retried.data()["FunctionResult"]["Success"], true);
      EXPECT_EQ(after["VirtualCurrency"]["tc"], server::Settings().dailyBonusTickets);
    }
  }
}

// Runs hockey-server with these arguments to its end; its exit code.
int RunServerCommand(std::vector<std::string> args, const std::filesystem::path& output) {
  args.insert(args.begin(), HOCKEY_SERVER_PATH);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OperatorLine, EachCommandOnASmallDatabase) {
  TempDir dir;
  const auto path = dir.path() / "small.db";
  const std::string db = path.string();
  const auto out = dir.path() / "out.txt";
  std::string alice, bob;
  {
    server::Database database(path, 2);
    engine::Log quiet;
    server::PrepareDatabase(database, 0, {}, quiet);
    database.Write([&](server::sql::Connection& c) {
      alice = server::CreateAccount(c, server::Settings(), 0, "CustomId");
      bob = server::CreateAccount(c, server::Settings(), 0, "CustomId");
    });
  }
  const std::string data = FixtureData().string();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  const Case commands[] = {
      {{"seed", "--db", db, "--data", data}, 0},
      {{"friends", alice, bob, "--db", db}, 0},
      {{"friends", alice, "0000000000000000", "--db", db}, 1},
      {{"grant", bob, "10003", "league2trainer1", "--db", db}, 0},
      {{"grant", bob, "10004", "no-such-item", "--db", db}, 1},
      {{"season", "--db", db}, 0},
      {{"season", "extra", "--db", db}, 2},
      {{"transfer", alice, "--db", db}, 2},
  };
  for (const auto& c : commands) EXPECT_EQ(RunServerCommand(c.args, out), c.exitCode) << c.args[0] << " " << c.args[1];

  server::Database database(path, 1);
  auto lease = database.Acquire();
  auto count = [&](const std::string& sql) {
    auto row = lease->Query(sql);
    row.Next();
    return row.Int(0);
  };
  EXPECT_EQ(count("SELECT COUNT(*) FROM title_data"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM friendships"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_items WHERE player_id = '" + bob + "'"), 1 + 1 + 6)
      << "the logo and the trainer bundle with its six figures; nothing of the refused grant";
  EXPECT_EQ(count("SELECT current_version FROM statistic_definitions WHERE name = 'TIE'"), 1);
}

}  // namespace
}  // namespace servertest
