// hockey and hockey-server as a new user starts them: each option case with its message and
// exit status, run as child processes from a folder of their own.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../platform/temp_folder.h"

// Starts the two built programs as child processes and compares their exit status and printed text
// with tables of expected results. Check takes one table row, hands it to Run, which builds the
// arguments and environment, spawns the program and polls it to its end, and then looks for the
// expected texts in the captured output. The rows of a test share one temporary folder and run in
// order, so files left by one are there for the next. The last test spawns its first server
// directly, because Run returns only once its child has ended.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;  // -1: ended by a signal or not started
  std::string output;  // stdout and stderr together
};

// A file that does not exist yet gives an empty string. Run calls this while the child is still
// writing, so the text may end in the middle of a line.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program in the folder with this environment (the test's own, with each "NAME=VALUE"
// set and each bare "NAME" removed) to its end; with stopAt, sends SIGTERM once the output
// holds that text.
Outcome Run(const std::string& program, std::vector<std::string> args, const fs::path& folder,
            const std::vector<std::string>& env = {}, const std::string& stopAt = {}) {
  // The program becomes argv[0]. This comes before the pointers are collected, since an insert can
  // move the strings and leave earlier pointers dangling.
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    // The inherited LSAN_OPTIONS is dropped whatever env says, so the one appended below is the
    // only one the child can find.
    bool replaced = name == "LSAN_OPTIONS";
    // A bare name has no '=', so find gives npos and substr keeps it whole: "DISPLAY" matches the
    // variable DISPLAY, and "XDG_DATA_HOME=/t/home" matches XDG_DATA_HOME.
    for (const auto& v : env) replaced = replaced || v.substr(0, v.find('=')) == name;
    if (!replaced) vars.push_back(var);
  }
  // Only entries with '=' are added. A bare name has done its work above by keeping the inherited
  // variable out.
  for (const auto& v : env)
    if (v.find('=') != std::string::npos) vars.push_back(v);
  // The sanitizer build: leaks inside the system's libraries are not ours.
  vars.push_back("LSAN_OPTIONS=suppressions=" HOCKEY_LSAN_SUPPRESSIONS ":print_suppressions=0");
  // Taken only when vars is complete, because the pointers refer into its strings. The closing
  // null ends the list for posix_spawn.
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);

  const fs::path out = folder / ".output.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order added. The folder change comes first, so the output
  // path is opened from inside the folder and has to be absolute to name the same file as here.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Added after stdout is opened, so that stderr shares that open file and its write position.
  // Opened separately, the two streams would overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  // No child exists, so there is nothing to wait for; the caller gets status -1 and empty output.
  if (rc != 0) return outcome;

  int status = 0;
  bool stopped = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    // WNOHANG makes waitpid return 0 at once while the child runs, which leaves this loop free to
    // watch the output and the clock.
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    if (!stopAt.empty() && !stopped && ReadAll(out).find(stopAt) != std::string::npos) {
      ::kill(pid, SIGTERM);
      // The signal goes out once. The loop then keeps waiting, so the status is that of the
      // program's own shutdown: 0 if it handles SIGTERM and leaves normally, -1 if the signal ends
      // it.
      stopped = true;
    }
    // A program that hangs, or never says the stopAt text, is killed after 120 seconds. The
    // blocking waitpid then collects it, and the kill shows as status -1, which no table row
    // expects.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.output = ReadAll(out);
  // Removed once read, so the folder keeps only what the test and the programs put there.
  fs::remove(out);
  return outcome;
}

struct Case {
  std::vector<std::string> args;
  int exitCode;
  std::vector<std::string> said;  // texts the output holds
  std::string stopAt = {};        // runs until stopped: SIGTERM once this is said
};

void Check(const std::string& program, const Case& c, const fs::path& folder, const std::vector<std::string>& env) {
  std::string line = fs::path(program).filename().string();
  for (const auto& a : c.args) line += " " + a;
  // Adds the command line, such as "hockey --headless --frames 0", to a failure message, which
  // otherwise would not tell which row of the table failed.
  SCOPED_TRACE(line);
  const Outcome o = Run(program, c.args, folder, env, c.stopAt);
  // EXPECT rather than ASSERT, so a wrong status still lets the texts be checked and the later
  // rows run.
  EXPECT_EQ(o.exitCode, c.exitCode) << o.output;
  for (const auto& text : c.said) EXPECT_NE(o.output.find(text), std::string::npos) << "no '" << text << "' in:\n" << o.output;
}

TEST(GameOptions, EachCaseWithItsMessageAndStatus) {
  testing_support::TempFolder tmp;
  const std::string here = tmp.path().string();
  // A folder that exists but holds no game data must be refused with the same message as one that
  // is missing.
  fs::create_directories(tmp / "empty");
  // No display, no data folder from the environment, the player's files in the test's folder.
  const std::vector<std::string> env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "HOCKEY_DATA",
                                        "XDG_DATA_HOME=" + here + "/home"};
  const std::vector<std::string> every = {"--profile NAME", "--server HOST:PORT", "--relay HOST:PORT", "--data DIR", "--frames N",
                                          "--headless", "--screenshot FILE", "--size WxH", "--training[=LEVEL]", "--tap X,Y@SECONDS", "--help"};
  // Status 2 goes with a command line that is refused, 1 with a valid one whose start fails, and 0
  // with help or a normal end. A fourth element is the stopAt text, for runs that would not end by
  // themselves.
  const Case cases[] = {
      {{"--help"}, 0, every},
      {{"-h"}, 0, {"runs until stopped unless --frames is given"}},
      {{"--fullscreen"}, 2, {"hockey: unknown option --fullscreen"}},
      {{"play"}, 2, {"hockey: unexpected argument play"}},
      {{"--headless", "--frames"}, 2, {"hockey: --frames needs a value"}},
      {{"--headless", "--frames", "abc"}, 2, {"hockey: --frames takes a positive whole number, not 'abc'"}},
      {{"--headless", "--frames", "-3"}, 2, {"not '-3'"}},
      {{"--headless", "--frames", "0"}, 2, {"not '0'"}},
      {{"--headless", "--frames", "5x"}, 2, {"not '5x'"}},
      {{"--headless", "--size", "0x100"}, 2, {"hockey: --size takes WIDTHxHEIGHT in pixels, not '0x100'"}},
      {{"--headless", "--size", "wide"}, 2, {"not 'wide'"}},
      {{"--headless", "--screenshot", "shot.png"}, 2, {"hockey: --screenshot needs --frames N"}},
      {{"--headless", "--frames", "2", "--screenshot", "no/such/folder/shot.png"},
       1,
       {"hockey: the folder of the screenshot does not exist: no/such/folder"}},
      {{"--headless", "--frames", "2", "--data", "missing"}, 1, {"hockey: data folder not found: missing"}},
      {{"--headless", "--frames", "2", "--data", "empty"}, 1, {"hockey: data folder not found: empty"}},
      {{"--frames", "2"}, 1, {"hockey: no display", "use --headless"}},
      {{"--headless", "--frames", "2", "--size", "90x160", "--screenshot", "shot.png"}, 0, {"screenshot written: shot.png"}},
      {{"--headless", "--frames", "1", "--profile", "../x/y z"}, 0, {"hockey started (profile xyz, data "}},
      {{"--headless"}, 0, {"running headless until stopped"}, "running headless until stopped"},
      {{"--headless", "--server", "somewhere"}, 2, {"hockey: --server takes HOST:PORT, not 'somewhere'"}},
      {{"--headless", "--relay", "somewhere:0"}, 2, {"hockey: --relay takes HOST:PORT, not 'somewhere:0'"}},
      {{"--headless", "--tap", "10,20"}, 2, {"hockey: --tap takes X,Y@SECONDS (whole pixels, seconds from the start), not '10,20'"}},
      {{"--headless", "--tap", "10,20@-1"}, 2, {"not '10,20@-1'"}},
      {{"--headless", "--tap", "10@2,20"}, 2, {"not '10@2,20'"}},
      // The embedded backend and its relay started, a new account signed in, the menu reached.
      {{"--headless", "--profile", "first"},
       0,
       {"(embedded)", "relay 127.0.0.1:", "(new account)", "MenuSceneManager OnLoadSceneCompleted"},
       "MenuSceneManager OnLoadSceneCompleted"},
      {{"--training=extreme"}, 2, {"hockey: --training takes easy, medium or hard, not 'extreme'"}},
      {{"--headless", "--training="}, 2, {"not ''"}},
      // After sign-in the menu's training transition: a new player's tutorial match, loaded.
      {{"--headless", "--profile", "trainee", "--training=hard"},
       0,
       {"MenuSceneManager OnLoadSceneCompleted", "training match against the computer: hard", "the tutorial match", "figures:"},
       "figures:"},
      // The training button's difficulty, by the league known when the menu has loaded.
      {{"--headless", "--profile", "novice", "--training"}, 0, {"training match against the computer: ", "figures:"}, "figures:"},
  };
  // The rows share one data home, so those that expect a new player use profile names found in no
  // other row: first, trainee and novice.
  for (const auto& c : cases) Check(HOCKEY_PATH, c, tmp.path(), env);
  EXPECT_FALSE(fs::exists(tmp / "no")) << "no folder is made for a screenshot";
  // Two rows name shot.png. The one without --frames is refused, so the file comes from the 90x160
  // run.
  EXPECT_TRUE(fs::is_regular_file(tmp / "shot.png"));
}

TEST(ServerOptions, EachCaseWithItsMessageAndStatus) {
  testing_support::TempFolder tmp;
  fs::create_directories(tmp / "empty");
  // Removed from the environment, so the server has to find the game data by itself when --data is
  // not given.
  const std::vector<std::string> env = {"HOCKEY_DATA"};
  const std::vector<std::string> every = {"--listen HOST:PORT", "--relay-port PORT", "--relay-timeout MS",
                                          "--db FILE", "--data DIR", "--fault", "--help",
                                          "seed", "season", "friends A B", "grant PLAYER ITEM..."};
  // The order matters for the last two rows: the server run creates and seeds hockey-server.db,
  // and the final "season" succeeds only because that file is there. The same command earlier in
  // the table expects status 1.
  const Case cases[] = {
      {{"--help"}, 0, every},
      {{"seed", "--help"}, 0, {"never make a new one"}},
      {{"--verbose"}, 2, {"hockey-server: unknown option --verbose"}},
      {{"transfer", "A"}, 2, {"hockey-server: unknown command 'transfer'"}},
      {{"season", "now"}, 2, {"'season' takes no words, not 'now'"}},
      {{"friends", "A"}, 2, {"'friends' takes two player ids"}},
      {{"grant", "A"}, 2, {"'grant' takes a player id and at least one item id"}},
      {{"--listen", "8480"}, 2, {"--listen takes HOST:PORT, not '8480'"}},
      {{"--listen", "127.0.0.1:http"}, 2, {"a port of 0 to 65535, not '127.0.0.1:http'"}},
      {{"--listen", "127.0.0.1:70000"}, 2, {"not '127.0.0.1:70000'"}},
      {{"--db"}, 2, {"--db needs a value"}},
      {{"--relay-port", "udp"}, 2, {"--relay-port takes a whole number of 0 to 65535, not 'udp'"}},
      {{"--relay-timeout", "50"}, 2, {"--relay-timeout takes a whole number of 100 to 600000, not '50'"}},
      {{"season"}, 1, {"no database hockey-server.db in the working folder"}},
      {{"friends", "A", "B", "--db", "elsewhere.db"}, 1, {"no database elsewhere.db: name the server's with --db FILE"}},
      {{"--listen", "127.0.0.1:0", "--data", "missing"}, 1, {"data folder not found: missing"}},
      {{"--listen", "127.0.0.1:0", "--data", "empty"}, 1, {"data folder not found: empty"}},
      // From a folder of its own, the server still finds the game's data and seeds it.
      {{"--listen", "127.0.0.1:0"}, 0, {"seeded from ", "listening on 127.0.0.1:", "relay: listening on UDP port"},
       "relay: listening on UDP port"},
      {{"season"}, 0, {"a new season of TotalCups and TIE has begun"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Check(HOCKEY_SERVER_PATH, cases[i], tmp.path(), env);
    // Nothing before the server's own start makes a database.
    if (i + 2 < std::size(cases)) {
      // Checked after each of the first 17 of the 19 rows, indexes 0 to 16. This also covers
      // "season" and "friends", which must report a missing database without creating it.
      EXPECT_FALSE(fs::exists(tmp / "hockey-server.db"));
      EXPECT_FALSE(fs::exists(tmp / "elsewhere.db"));
    }
  }
}

TEST(ServerOptions, ASecondServerOnATakenPortFailsToStart) {
  testing_support::TempFolder tmp;
  // The first server reports its port; the second asks for the same one.
  const std::string first = (tmp / "first.txt").string();
  // Port 0 lets the system pick a free port. Each server has its own database file, so the port is
  // the only thing they compete for.
  std::vector<std::string> args = {HOCKEY_SERVER_PATH, "--listen", "127.0.0.1:0", "--db", "first.db"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, tmp.path().c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, first.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  std::string port;
  // Up to 3000 rounds with a 10 ms pause wait about 30 seconds for the port to be printed.
  for (int i = 0; i < 3000 && port.empty(); ++i) {
    const std::string s = ReadAll(first);
    const size_t at = s.find("listening on 127.0.0.1:");
    // The line end is required too, or a half-written line could give a port with digits missing.
    const size_t end = at == std::string::npos ? at : s.find('\n', at);
    if (end != std::string::npos) port = s.substr(at + 23, end - at - 23);
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(port.empty()) << ReadAll(first);

  Check(HOCKEY_SERVER_PATH,
        {{"--listen", "127.0.0.1:" + port, "--db", "second.db"}, 1, {"cannot listen on 127.0.0.1:" + port + ": the port is in use"}},
        tmp.path(), {});
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The first server must still shut down normally after the second was turned away. WEXITSTATUS
  // has a meaning only when WIFEXITED is true, hence the order.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
