// hockey-server as a child process: killed after an answer or in the middle of a transaction
// and started again over the same database; and its operator commands on a small database.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "server/accounts.h"
#include "server/operator.h"
#include "server/settings.h"
#include "server_harness.h"

// Runs the server executable as a child process, kills it without warning and starts it again over
// the same database, then checks that answered work stayed and interrupted work left nothing
// behind. ServerProcess owns one child and learns its address from its output; the crash tests use
// two in turn, and Bank replaces one while many threads are trading. Bank keeps the ownership it
// saw at the start, so that its check can replay the trade log against it. The last test runs
// operator commands in sequence and counts the rows they leave. The children inherit this
// process's environment through the variable declared here.
extern char** environ;

namespace servertest {
namespace {

// One object stands for one child. pid_ is -1 when there is nothing to signal or wait for, and an
// empty baseUrl() means that no address was learned, so callers assert on it before sending
// requests.
class ServerProcess {
 public:
  // Returns once the server has printed its address, the child has ended, or about ten seconds
  // have passed (1000 polls of 10 ms). A non-empty fault is handed on to the server.
  ServerProcess(const std::filesystem::path& dir, const std::string& fault = {}) {
    const std::string db = (dir / "backend.db").string();
    const std::string data = FixtureData().string();
    // Each start writes to its own file, so a restarted server's address cannot be confused with
    // its predecessor's.
    const std::string out = (dir / ("stdout-" + std::to_string(++starts_) + ".txt")).string();
    // Port 0 lets the system choose a free port, which is why the address has to be read from the
    // output.
    std::vector<std::string> args = {HOCKEY_SERVER_PATH, "--listen", "127.0.0.1:0", "--db", db, "--data", data};
    if (!fault.empty()) args.insert(args.end(), {"--fault", fault});
    // argv points into the strings of args, so args must be complete before this loop and stay
    // unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn returns its error number instead of setting errno. Standard output goes to the
    // file opened by the actions above.
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      // The pid is not defined after a failed spawn; -1 keeps Kill from signalling some unrelated
      // process.
      pid_ = -1;
      return;
    }
    // The server writes "listening on HOST:PORT" once it accepts connections.
    const std::string listening = "listening on 127.0.0.1:";
    // Rereads the whole file on each turn, and stops early if the child ends before it listens.
    for (int i = 0; i < 1000 && baseUrl_.empty() && Alive(); ++i) {
      std::ifstream in(out);
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      const size_t at = s.find(listening);
      // The address counts only once its line has ended; otherwise a half-written line could give
      // a port with digits missing.
      const size_t end = at == std::string::npos ? at : s.find('\n', at);
      // 13 is the length of "listening on ", so the text between it and the line end is host and
      // port.
      if (end != std::string::npos) baseUrl_ = "http://" + s.substr(at + 13, end - at - 13);
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~ServerProcess() { Kill(); }

  const std::string& baseUrl() const { return baseUrl_; }

  // SIGKILL cannot be caught, so the server gets no chance to finish or flush anything. Waiting
  // for its end lets a successor open the database without the old process still running. A second
  // call does nothing, so a test may kill the server before the destructor does.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Reap();
  }
  // The signal that ended the process, once it has ended.
  int Reap() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Once waited for, the number may be given to another process, so it is forgotten here.
    pid_ = -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

 private:
  bool Alive() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  static inline int starts_ = 0;
  pid_t pid_ = -1;
  std::string baseUrl_;
};

// The custom id is fixed, so signing in again with create false reaches the same account and shows
// that it survived. A failure is recorded and gives an empty ticket, because a function that
// returns a value cannot use a fatal assertion.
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
    // Nothing comes between the last answer and the kill, so anything the server put off until
    // after replying would be lost.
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
  // The faults name ExecuteCloudScript, so the sign-in that creates the account and its starter
  // bundle completes before the crash.
  const Case cases[] = {
      // grant record, then the first logo's instance
      {"logos", "crash:ExecuteCloudScript:2",
       {{"FunctionName", "GrantItems"}, {"FunctionParameter", {{"data", {"10003", "10004"}}}}}},
      // bonus record, the balance, then its ledger line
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
      // Reap sends no signal, so SIGKILL here is proof that the fault itself ended the process.
      // Kill would hide a fault that never struck.
      EXPECT_EQ(server.Reap(), SIGKILL);
    }
    ServerProcess again(dir.path());
    ASSERT_FALSE(again.baseUrl().empty());
    const std::string ticket = SignIn(again.baseUrl(), false);
    // The state after the restart must be that of a fresh account: a bonus record, a balance or a
    // single logo would mean part of the transaction was kept.
    const Json before = Inventory(again.baseUrl(), ticket);
    EXPECT_EQ(before["Inventory"].size(), 7u) << "the starter bundle only";
    EXPECT_EQ(before["VirtualCurrency"]["tc"], 0);
    const Json statistics = Post(again.baseUrl(), "GetPlayerStatistics", Json::object(), ticket).data()["Statistics"];
    for (const auto& s : statistics) EXPECT_EQ(s["Value"], 0) << s.dump();

    // Asked again, the whole grant happens once.
    const Answer retried = Post(again.baseUrl(), "ExecuteCloudScript", c.request, ticket);
    // The same request must now succeed in full. A record left over from the lost attempt would
    // show as an error or as missing items.
    ASSERT_EQ(retried.status, 200);
    EXPECT_FALSE(retried.data().contains("Error")) << retried.json.dump();
    const Json after = Inventory(again.baseUrl(), ticket);
    if (std::string(c.name) == "logos") {
      // Seven starter items plus the two logos.
      EXPECT_EQ(after["Inventory"].size(), 9u);
    } else {
      EXPECT_EQ(retried.data()["FunctionResult"]["Success"], true);
      EXPECT_EQ(after["VirtualCurrency"]["tc"], server::Settings().dailyBonusTickets);
    }
  }
}

// The bank test of the market: 1,000 trades attempted at once by 100 players over loopback,
// with the server process killed and started again in the middle when asked. Afterwards every
// instance is where the trade log says, each figure's count is what it was, and every record of
// "AcceptedTrades" and every FOUND answer is a trade of the log.
class Bank {
 public:
  // The attempts are a total which the threads share, not a number for each thread.
  static constexpr int kPlayers = 100, kAttempts = 1000, kThreads = 20;

  // Signs in every player over HTTP, which also gives each the starter items, then adds figures
  // directly in the database and records who holds what.
  explicit Bank(const std::filesystem::path& dir) : dir_(dir), server_(std::make_unique<ServerProcess>(dir)) {
    SetUrl(server_->baseUrl());
    for (int i = 0; i < kPlayers; ++i) {
      const Answer a = Post(url(), "LoginWithCustomID",
                            {{"TitleId", server::Settings().titleId}, {"CustomId", "bank-" + std::to_string(i)},
                             {"CreateAccount", true}});
      players_.push_back(a.data()["PlayFabId"]);
      tickets_.push_back(a.data()["SessionTicket"]);
    }
    server::Database db(dir_ / "backend.db", 2);
    const char* classTwo[] = {"9", "10", "11"};
    const char* classOne[] = {"2", "6"};
    // Player 4, for example, gets 10, 2 and 11: two different figures of classTwo and one of
    // classOne. The shift by the index varies the holdings, so that offers and wishes can meet.
    for (int i = 0; i < kPlayers; ++i)
      server::OperatorGrant(db, players_[i], {classTwo[i % 3], classOne[i % 2], classTwo[(i + 1) % 3]}, 0);
    // Taken after all the grants and before any trade; Check replays the log from this state.
    // held_ is not updated by trades, so an attempt may offer a figure that its player has already
    // given away.
    initial_ = Ownership(db);
    for (const auto& [instance, owner] : initial_) held_[owner.first].push_back(owner.second);
  }

  // Runs the attempts; with restart, the server is killed once half of them are answered.
  void Run(bool restart) {
    // next hands out attempt numbers; answered counts the attempts that have come back, with or
    // without a reply.
    std::atomic<int> next{0}, answered{0};
    std::thread killer;
    if (restart)
      killer = std::thread([&] {
        while (answered < kAttempts / 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Kill waits for the process to end before the new one opens the same database. Attempts
        // made in between still use the old address and are counted as lost.
        server_->Kill();
        server_ = std::make_unique<ServerProcess>(dir_);
        // Published only now, because the constructor returns after the new server has printed its
        // address.
        SetUrl(server_->baseUrl());
      });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        // Seeding by thread number repeats each thread's sequence of choices from run to run,
        // though not how the threads interleave.
        std::mt19937 random(static_cast<unsigned>(t));
        // The shared counter gives each number to one thread, so exactly kAttempts requests are
        // sent whatever the threads' speeds.
        for (int n = next++; n < kAttempts; n = next++) {
          const size_t who = random() % kPlayers;
          const bool offer = random() % 2 == 0;
          // An offer picks from what the player held at the start, a wish from figures 1 to 12.
          const std::string figure = offer ? held_[players_[who]][random() % held_[players_[who]].size()]
                                           : std::to_string(1 + random() % 12);
          const Json data{{"Market", "Market" + figure}, {"Kind", offer ? "0" : "1"}, {"Id", figure}};
          const Answer a = Post(url(), "ExecuteCloudScript",
                                {{"FunctionName", "MatchingTrade"}, {"FunctionParameter", {{"data", data}}}},
                                tickets_[who], 20);
          // Counted before looking for a transport error, so lost attempts also bring the killer
          // thread closer to its half and cannot leave it waiting.
          ++answered;
          if (!a.transportError.empty()) {
            ++lost_;
            // A lost attempt is not repeated. The pause keeps the threads from using up the
            // remaining attempts while the server is down.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
          }
          EXPECT_EQ(a.status, 200) << a.json.dump();
          const Json answer = a.data();
          // A script error has no FunctionResult; it becomes null here and is passed over, since a
          // refused trade is a normal outcome.
          const Json result = answer.is_object() ? answer.value("FunctionResult", Json()) : Json();
          std::lock_guard lock(mutex_);
          if (result.is_object() && result.value("result", "") == "FOUND")
            found_.push_back({players_[who], result["id"], result["otherId"], result["kind"]});
        }
      });
    for (auto& t : threads) t.join();
    // Joined before returning, so Check finds the final server in place.
    if (killer.joinable()) killer.join();
  }

  // The mailboxes are read over HTTP first, while the server runs; then it is killed and the rest
  // is checked in the database it left.
  void Check() {
    // The mailboxes, read as their owners read them.
    std::map<std::string, std::multiset<std::string>> accepted;
    for (int i = 0; i < kPlayers; ++i) {
      const Json data = Post(url(), "GetUserData", {{"Keys", {"AcceptedTrades"}}}, tickets_[i]).data()["Data"];
      if (data.contains("AcceptedTrades"))
        for (const auto& record : Json::parse(data["AcceptedTrades"]["Value"].get<std::string>()))
          accepted[players_[i]].insert(record.dump());
    }
    server_->Kill();
    server::Database db(dir_ / "backend.db", 2);
    auto lease = db.Acquire();

    // Replaying the trade log from the first ownership gives the last: each trade moved two
    // instances that their givers held at that moment, so none was traded twice.
    auto owners = initial_;
    std::map<std::string, std::multiset<std::string>> expectedRecords;
    // One line per trade in the form of found_: caller, the figure the request named, the figure
    // on the other side, and kind.
    std::multiset<std::vector<std::string>> trades;
    int count = 0;
    // The order by seq is essential: an instance can move several times, and its giver is right
    // only at that point in the replay.
    auto row = lease->Query(
        "SELECT player_id, player_kind, player_gives, player_instance, other_id, other_gives, other_instance "
        "FROM market_trades ORDER BY seq");
    while (row.Next()) {
      ++count;
      const std::string caller = row.Text(0), other = row.Text(4);
      // at() throws for an instance unknown at the start, so a trade cannot bring in a new one
      // unnoticed.
      auto& given = owners.at(row.Text(3));
      auto& received = owners.at(row.Text(6));
      ASSERT_EQ(given.first, caller) << "trade " << count;
      ASSERT_EQ(received.first, other) << "trade " << count;
      ASSERT_EQ(given.second, std::to_string(row.Int(2)));
      ASSERT_EQ(received.second, std::to_string(row.Int(5)));
      // Both sides change hands only after both were checked against the state before the trade.
      given.first = other;
      received.first = caller;
      // Only the other party gets a record, as the caller learns of the trade from its answer. The
      // record names the caller's figure as player: a caller who gives 9 for 2 leaves kind 0,
      // player 9, other 2, whether the caller was offering or asking.
      expectedRecords[other].insert(
          Json{{"kind", "0"}, {"player", std::to_string(row.Int(2))}, {"other", std::to_string(row.Int(5))}}.dump());
      const bool offer = row.Int(1) == 0;
      // The request names the given figure in an offer and the received one in a wish. Giving 9
      // for 2 is therefore 9, 2, 0 for an offer and 2, 9, 1 for a wish.
      trades.insert({caller, std::to_string(offer ? row.Int(2) : row.Int(5)),
                     std::to_string(offer ? row.Int(5) : row.Int(2)), std::to_string(row.Int(1))});
    }
    // Without trades, all the comparisons around this line would pass and prove nothing.
    EXPECT_GT(count, 20) << "the attempts made trades";
    const auto now = Ownership(db);
    EXPECT_EQ(now, owners) << "every instance is in exactly one inventory, the one the log says";
    std::map<std::string, int> before, after;
    for (const auto& [instance, owner] : initial_) ++before[owner.second];
    for (const auto& [instance, owner] : now) ++after[owner.second];
    EXPECT_EQ(after, before) << "the count of each figure";

    // Every escrow is an instance its player holds, of the entry's figure; lists match entries.
    auto escrow = lease->Query(
        "SELECT m.player_id, m.figure_id, i.player_id, i.item_id FROM market_entries m "
        "LEFT JOIN inventory_items i ON i.item_instance_id = m.item_instance_id WHERE m.kind = 0");
    // The left join keeps an entry whose instance is gone; its owner and item then read as absent
    // and fail the comparison instead of dropping out of the result.
    while (escrow.Next()) {
      EXPECT_EQ(escrow.OptionalText(2), escrow.Text(0));
      EXPECT_EQ(escrow.OptionalText(3), std::to_string(escrow.Int(1)));
    }
    // Compared both ways: a trade without its record fails as much as a record without its trade,
    // even where the caller's answer was lost.
    EXPECT_EQ(accepted, expectedRecords) << "every AcceptedTrades record is a move of the log";
    std::lock_guard lock(mutex_);
    // Checked one way only, because a trade may be committed and its answer lost in the kill.
    for (const auto& f : found_) EXPECT_TRUE(trades.count(f)) << "a FOUND answer without its trade: " << f[0];
  }

  int lost() const { return lost_; }

 private:
  // Instance id -> (owner, item id) of every inventory item.
  static std::map<std::string, std::pair<std::string, std::string>> Ownership(server::Database& db) {
    // Takes its own lease while Check still holds one, so the database must be able to lend two at
    // once.
    std::map<std::string, std::pair<std::string, std::string>> out;
    auto lease = db.Acquire();
    auto row = lease->Query("SELECT item_instance_id, player_id, item_id FROM inventory_items");
    while (row.Next()) out[row.Text(0)] = {row.Text(1), row.Text(2)};
    return out;
  }
  std::string url() {
    // Returns a copy made under the lock, so a request keeps one whole address while a restart
    // replaces url_.
    std::lock_guard lock(mutex_);
    return url_;
  }
  void SetUrl(const std::string& url) {
    std::lock_guard lock(mutex_);
    url_ = url;
  }

  std::filesystem::path dir_;
  std::unique_ptr<ServerProcess> server_;
  // Guards url_ and found_, the two members that the trading threads share with a writer.
  std::mutex mutex_;
  std::string url_;
  std::vector<std::string> players_, tickets_;
  std::map<std::string, std::pair<std::string, std::string>> initial_;
  std::map<std::string, std::vector<std::string>> held_;  // figures each player held at the start
  std::vector<std::vector<std::string>> found_;
  // Attempts that got no reply; whether they traded is unknown to the caller.
  std::atomic<int> lost_{0};
};

TEST(MarketBank, ThousandTradesAtOnce) {
  TempDir dir;
  Bank bank(dir.path());
  bank.Run(false);
  // With no restart, each attempt must get a reply. The test below makes no such claim, since a
  // kill may cut some off.
  EXPECT_EQ(bank.lost(), 0);
  bank.Check();
}

TEST(MarketBank, ThousandTradesWithAKillAndRestartInTheMiddle) {
  TempDir dir;
  Bank bank(dir.path());
  bank.Run(true);
  bank.Check();
}

// Runs hockey-server with these arguments to its end; its exit code.
int RunServerCommand(std::vector<std::string> args, const std::filesystem::path& output) {
  // The program's own path goes first, as argv[0]; args is a copy, so the caller's list stays as
  // it was.
  args.insert(args.begin(), HOCKEY_SERVER_PATH);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Truncated on each run, so the file holds the output of the latest command only.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // -1 stands for a failed start or an end by signal, and cannot be mistaken for an exit code,
  // which is 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OperatorLine, EachCommandOnASmallDatabase) {
  TempDir dir;
  const auto path = dir.path() / "small.db";
  const std::string db = path.string();
  const auto out = dir.path() / "out.txt";
  std::string alice, bob;
  {
    // This scope closes the database before the commands open it from their own processes.
    server::Database database(path, 2);
    engine::Log quiet;
    server::PrepareDatabase(database, 0, {}, quiet);
    // Accounts made this way have no starter items, and the item count at the end relies on that.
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
  // The order matters: the grants need the catalogue that seed loads. Here 0 is a completed
  // command, 1 one refused for what it names, such as an unknown player or item, and 2 a command
  // line the program does not accept.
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
  // One friendship is two rows; the attempt with the unknown player added none.
  EXPECT_EQ(count("SELECT COUNT(*) FROM friendships"), 2);
  // The refused grant named a valid logo before the unknown item, so this count also shows that a
  // grant is kept whole or not at all.
  EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_items WHERE player_id = '" + bob + "'"), 1 + 1 + 6)
      << "the logo and the trainer bundle with its six figures; nothing of the refused grant";
  // The one accepted season command moved the version on, and the one with an extra word did not.
  EXPECT_EQ(count("SELECT current_version FROM statistic_definitions WHERE name = 'TIE'"), 1);
}

}  // namespace
}  // namespace servertest
