// hockey-server as a child process on free ports, its relay reached over ENet on loopback by
// clients with realtime tokens of its backend.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "relay_support.h"
#include "server/settings.h"
#include "server_harness.h"

// Starts the server binary as a separate process and plays ENet clients against its relay.
// ServerWithRelay launches it, learns the ports from its printed output and stops it on
// destruction; its Player call signs in over HTTP and returns the id and token that an EnetPlayer
// then connects with. The test goes through token checks, a shared room, a long run of ordered
// calls and a client that vanishes.
extern char** environ;

namespace {

using namespace relaytest;

class ServerWithRelay {
 public:
  // Both ports are requested as 0, so the system picks free ones and the real numbers must be read
  // from the output. If the child does not start or print them in time, relayPort_ stays 0, which
  // a test has to check first.
  explicit ServerWithRelay(const std::filesystem::path& dir) {
    const std::string out = (dir / "stdout.txt").string();
    std::vector<std::string> args = {HOCKEY_SERVER_PATH, "--listen",      "127.0.0.1:0",
                                     "--relay-port",     "0",             "--relay-timeout",
                                     "1000",             "--db",          (dir / "backend.db").string(),
                                     "--data",           servertest::FixtureData().string()};
    // The pointers lead into the strings of args, so args must not change until the spawn is done.
    // The closing null ends the list, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Up to 1000 tries with 10 ms between them give the child about ten seconds. The file is read
    // anew each time, and a failed spawn skips the loop because pid_ is -1.
    for (int i = 0; i < 1000 && pid_ > 0 && relayPort_ == 0; ++i) {
      std::ifstream in(out);
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      baseUrl_ = "http://127.0.0.1:" + After(s, "listening on 127.0.0.1:");
      const std::string relay = After(s, "relay: listening on UDP port ");
      if (!relay.empty()) relayPort_ = std::stoi(relay);
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Waiting for the child to exit keeps it from using the database after the test removes its
  // directory; the test declares the directory first, so it is destroyed last.
  ~ServerWithRelay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const std::string& baseUrl() const { return baseUrl_; }
  int relayPort() const { return relayPort_; }

  // Signs in a new player; its id and a realtime token for "app".
  std::pair<std::string, std::string> Player(const std::string& device) const {
    const auto login = servertest::Post(baseUrl_, "LoginWithCustomID",
                                        {{"TitleId", server::Settings().titleId}, {"CustomId", device}, {"CreateAccount", true}});
    const std::string ticket = login.data().value("SessionTicket", "");
    const auto token = servertest::Post(baseUrl_, "GetPhotonAuthenticationToken", {{"PhotonApplicationId", "app"}}, ticket);
    return {login.data().value("PlayFabId", ""), token.data().value("PhotonCustomAuthenticationToken", "")};
  }

 private:
  // Gives the text between the mark and the end of its line, or an empty string if the mark or the
  // newline is not there yet. A line still being written therefore never yields half a port: a
  // mark followed by 4012 and a newline gives 4012, while 40 without a newline gives nothing.
  static std::string After(const std::string& s, const std::string& mark) {
    const size_t at = s.find(mark);
    const size_t end = at == std::string::npos ? at : s.find('\n', at);
    return end == std::string::npos ? std::string() : s.substr(at + mark.size(), end - at - mark.size());
  }
  pid_t pid_ = -1;
  std::string baseUrl_;
  int relayPort_ = 0;
};

TEST(RelayProcess, TokensARoomOfTwoOrderedCallsAndASilentDrop) {
  servertest::TempDir dir;
  ServerWithRelay server(dir.path());
  ASSERT_NE(server.relayPort(), 0);
  const auto [idA, tokenA] = server.Player("device-a");
  const auto [idB, tokenB] = server.Player("device-b");
  ASSERT_FALSE(tokenA.empty());
  EnetPlayer a(idA), forger(idB);
  // Held by pointer so that the test can destroy this client halfway through.
  auto b = std::make_unique<EnetPlayer>(idB);
  a.Connect(server.relayPort(), tokenA);
  forger.Connect(server.relayPort(), tokenA);  // A's token under B's id
  ASSERT_TRUE(Until({&a, &forger}, [&] { return !a.heard.empty() && !forger.heard.empty(); }));
  EXPECT_EQ(a.heard[0], "master");
  EXPECT_EQ(forger.heard[0], "could not connect InvalidAuthentication");
  b->Connect(server.relayPort(), tokenB);
  ASSERT_TRUE(Until({b.get()}, [&] { return !b->heard.empty(); }));

  a.client.CreateRoom("r", MatchRoom(0), kGame);
  ASSERT_TRUE(Until({&a}, [&] { return a.client.inRoom(); }));
  b->client.JoinRoom("r");
  ASSERT_TRUE(Until({&a, b.get()}, [&] { return a.client.playerCount() == 2 && b->client.playerCount() == 2; }));
  NetworkView* view = a.client.Instantiate("PhotonGame");
  // Nothing waits for B to receive the object first, so this also relies on the creation arriving
  // ahead of the calls. The numbers 0 to 199 let each position be checked against its own index.
  for (int i = 0; i < 200; ++i) view->Rpc("MovePuckCommand", {int32_t{i}});
  ASSERT_TRUE(Until({&a, b.get()}, [&] { return b->calls.size() == 200; }));
  for (int i = 0; i < 200; ++i) ASSERT_EQ(b->calls[i], i);
  EXPECT_EQ(b->sender, idA) << "the relay's stamp";

  b.reset();  // gone without a word: the relay's peer time-out (1 s here) follows
  ASSERT_TRUE(Until({&a}, [&] { return a.client.playerCount() == 1; }));
  EXPECT_EQ(std::count(a.heard.begin(), a.heard.end(), "other left " + idB), 1);
}

}  // namespace
