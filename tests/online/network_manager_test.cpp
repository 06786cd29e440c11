// The network manager on a recording backend: the player-data pull, the inactivity watch, the
// leaving steps, the remote diagnostics, the chunked upload and the status stream.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backend/backend_links.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/music_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "match/scene/dices_controller.h"
#include "match/scene/game_scene_manager.h"
#include "online/jek_network_manager.h"
#include "online/online_links.h"
#include "online/realtime/realtime_session.h"
#include "platform/engine/headless.h"
#include "platform/services/application_info.h"
#include "platform/services/recording_backend_client.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace {

using nlohmann::json;

// One WritePlayerEvent request, reduced to the three texts the tests compare; the defaulted
// equality lets a test check a whole event with one EXPECT_EQ.
struct EventSeen {
  std::string name, subject, body;
  bool operator==(const EventSeen&) const = default;
};

// Subscribes for exactly as long as it lives, so a test declares one before the action it wants to
// observe. Each event is copied, because Handle only receives a reference.
template <class E>
struct Heard : MirellFramework::IEventHandler<E> {
  std::vector<std::shared_ptr<E>> events;
  Heard() { MirellFramework::ApplicationController::Events().Subscribe<E>(this); }
  ~Heard() override { MirellFramework::ApplicationController::Events().Unsubscribe<E>(this); }
  void Handle(E& e) override { events.push_back(std::make_shared<E>(e)); }
};

class NetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device and the fixture share this client, which lets a test inspect requests and choose
    // when and how each one is answered.
    h->Set<engine::services::BackendClient>(client);
    InstallBackendLinks();
    InstallOnlineLinks();
    // The init-capture copies each name into a std::string, so a builder keeps its own name after
    // the loop has ended. Only "Game" builds anything: a GameSceneManager, whose pointer is
    // replaced on each load of that scene.
    for (const char* name : {"Menu", "Game", "Connection", "Other"})
      h->scenes().RegisterBuilder(name, [this, name = std::string(name)](engine::Scene&) {
        if (name == "Game") game = engine::GameObject::Create("GameSceneManager")->AddComponent<GameSceneManager>();
      });
    // The pull component sits on an object that outlives scene loads, so one and the same
    // component is watched through every scene change of a test.
    engine::GameObject* app = engine::GameObject::Create("App");
    engine::DontDestroyOnLoad(app);
    app->AddComponent<JekNetworkDataPull>();
  }
  // Steps one frame after asking for the scene; tests look at the new scene, and at `game`, only
  // after that. This frame also counts towards any interval being timed.
  void Load(const char* scene) {
    h->scenes().LoadScene(scene);
    h.StepFrame();
  }
  // The player events written so far.
  std::vector<EventSeen> Events(const std::string& prefix = "") const {
    std::vector<EventSeen> out;
    // Starts at `mark`, so requests sent before the last Mark() are left out.
    for (size_t i = mark; i < client->requests().size(); ++i) {
      const auto& r = client->requests()[i];
      if (r.operation != "WritePlayerEvent") continue;
      const std::string name = r.body["EventName"];
      // The prefix must match at position 0: "Game_status" does not pick up "In_Game_status_...".
      // An empty prefix lets every name through.
      if (name.rfind(prefix, 0) != 0) continue;
      const json& body = r.body["Body"];
      // A missing Subject or Body reads as an empty text instead of failing.
      out.push_back({name, body.value("Subject", ""), body.value("Body", "")});
    }
    return out;
  }
  // Later reads of Events() see only the requests sent from now on.
  void Mark() { mark = client->requests().size(); }
  // Counts from the start of the test; Mark() has no effect here.
  size_t Reads() const { return client->RequestsOf("GetUserData").size(); }
  // Answers the last read with these keys.
  void AnswerRead(const std::map<std::string, std::string>& data) {
    // Starting from an explicit object makes an empty map an empty JSON object and not null. Each
    // value is wrapped as {"Value": ...}.
    json answer = json::object();
    for (const auto& [k, v] : data) answer[k] = {{"Value", v}};
    // Walks from the newest request to the oldest. The test comes before the decrement, so the
    // unsigned index visits size-1 down to 0 and stops without being used after it wraps.
    for (size_t i = client->requests().size(); i-- > 0;)
      if (client->requests()[i].operation == "GetUserData") {
        client->Succeed(i, {{"Data", answer}});
        return;
      }
    // FAIL only returns from this helper; the calling test is marked as failed but runs on.
    FAIL() << "no read";
  }
  JekNetworkManager& manager() { return JekNetworkManager::Instance(); }

  engine::HeadlessDevice h;
  // Declared after the device, so it is destroyed first and the scope never outlasts the device it
  // refers to.
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> client =
      std::make_shared<engine::services::RecordingBackendClient>();
  GameSceneManager* game = nullptr;
  size_t mark = 0;
};

// Start-up: the game runs on in the background, logs its version, and the configuration's log
// switch sets both the realtime client's level and the device log's.
TEST(NetworkManagerStartUp, RunsInTheBackgroundLogsItsVersionAndFollowsTheLogSwitch) {
  // Each pass builds a fresh device, so the background flag starts out false both times and
  // Instance() has to set it again.
  for (const bool logEnabled : {true, false}) {
    SCOPED_TRACE(logEnabled ? "log switch on" : "log switch off");
    engine::HeadlessDevice h;
    engine::DeviceScope scope{h.device()};
    // The switch is set before the first Instance() call of the pass, because it is start-up that
    // applies it.
    GameConfiguration::logEnabled(logEnabled);
    EXPECT_FALSE(h->facts().runInBackground);
    JekNetworkManager::Instance();
    EXPECT_TRUE(h->facts().runInBackground);

    const auto& application = engine::services::ApplicationInfo::Current();
    EXPECT_EQ(h.capture().Contains(engine::LogLevel::Info, "<color=red>Application version:</color>\n" +
                                                            application.version + "\nlocal.hockey\nHockey"),
              logEnabled);
    // With the switch off the information line is dropped while the error line still gets through:
    // the level is raised, but logging is not silenced.
    engine::LogInfo("an information line");
    engine::LogError("an error line");
    EXPECT_EQ(h.capture().Contains("an information line"), logEnabled);
    EXPECT_TRUE(h.capture().Contains("an error line"));

    // The realtime client's own level, with the device log open to everything.
    h->log().SetMinimumLevel(engine::LogLevel::Info);
    // With the device log open, a missing warning can only come from the realtime client's own
    // level. Outside a room the call gives nullptr for either setting; just the warning depends on
    // the switch.
    EXPECT_EQ(RealtimeSession::Current().client().Instantiate("PhotonGame"), nullptr);
    EXPECT_EQ(h.capture().Contains(engine::LogLevel::Warning, "realtime: instantiate outside a room"), logEnabled);
  }
}

TEST_F(NetworkManagerTest, ThePullReadsTheThreeKeysEveryTenSecondsOnlyInTheSignedInMenu) {
  Heard<OnPullEvent> pulled;
  Load("Menu");
  h.StepFrame();
  // The first read comes within the opening frames, without waiting for a full interval.
  ASSERT_EQ(Reads(), 1u) << "at once";
  const auto keys = client->RequestsOf("GetUserData")[0].body["Keys"];
  EXPECT_EQ(keys, json({"LookingForInvitation", "LookingForAcceptation", "AcceptedTrades"}));
  // "LookingForAcceptation" is left out and "Other" was never asked for, so two events remain.
  // They follow the order of the requested keys: the invitation comes first although
  // "AcceptedTrades" sorts before it in the answer.
  AnswerRead({{"AcceptedTrades", "[1]"}, {"LookingForInvitation", "inv"}, {"Other", "x"}});
  ASSERT_EQ(pulled.events.size(), 2u) << "absent keys publish nothing";
  EXPECT_EQ(pulled.events[0]->Key, "LookingForInvitation");
  EXPECT_EQ(pulled.events[0]->Value, "inv");
  EXPECT_EQ(pulled.events[1]->Key, "AcceptedTrades");
  // The cast throws unless the sender was stored as exactly this pointer type.
  EXPECT_EQ(std::any_cast<JekNetworkManager*>(pulled.events[0]->sender), &manager());

  // Sixty frames make one second. 540 frames are 9 s, and the 61 after them pass the 10 s mark by
  // a frame.
  h.StepFrames(9 * 60);
  EXPECT_EQ(Reads(), 1u) << "not before 10 s";
  h.StepFrames(61);
  EXPECT_EQ(Reads(), 2u);

  // Each scene is held for 11 s, longer than the interval, so a pull that ignored the scene would
  // show up as an extra read.
  for (const char* scene : {"Game", "Connection"}) {
    Load(scene);
    h.StepFrames(11 * 60);
    EXPECT_EQ(Reads(), 2u) << scene;
  }
  Load("Menu");
  h.StepFrames(11 * 60);
  EXPECT_EQ(Reads(), 3u);
  // The scene is still "Menu", so only the sign-in state can hold back a fourth read.
  client->SetSessionTicket("");
  h.StepFrames(11 * 60);
  EXPECT_EQ(Reads(), 3u) << "signed out";
}

TEST_F(NetworkManagerTest, TheInactivityWatchPublishesOneLossAtItsLimitAndInputResetsIt) {
  Heard<MirellFramework::ConnectionLostEvent> lost;
  // Two different limits show which one the watch took; both are set before the watch is started.
  GameConfiguration::DisconnectingInactivitiesInMenuInSeconds(5);
  GameConfiguration::DisconnectingInactivitiesInGameInSeconds(8);
  Load("Menu");
  manager().MenuStarted();
  EXPECT_TRUE(manager().checkUserActivities);
  // Four idle seconds stay below the limit of 5. The key is then held for 3 s, and 4 more idle
  // seconds follow its release: 11 s in all, yet never 5 without activity.
  h.StepFrames(4 * 60);
  auto& input = engine::UiSystem::Current().input();
  input.QueueKey(engine::Key::A, true);
  h.StepFrames(3 * 60);  // held: every frame is activity
  input.QueueKey(engine::Key::A, false);
  h.StepFrames(4 * 60);
  EXPECT_TRUE(lost.events.empty()) << "input reset the watch";
  // Now 6 s have passed since the release, which exceeds the limit.
  h.StepFrames(2 * 60);
  ASSERT_EQ(lost.events.size(), 1u);
  EXPECT_TRUE(lost.events[0]->IsInactivities);
  EXPECT_FALSE(manager().checkUserActivities);
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Info, "Disconnected for inactivities"), 1);
  // Four times the limit passes without a second event, because the loss switched the watch off.
  h.StepFrames(20 * 60);
  EXPECT_EQ(lost.events.size(), 1u) << "one event, then the watch is idle";

  // The match's limit, then a menu limit of 0 stops the running watch.
  manager().GameStarted();
  // GameStarted arms the watch again, this time with the match's 8 s; 7 s therefore stay quiet.
  EXPECT_EQ(manager().inputFromUserTimeOut, 8);
  h.StepFrames(7 * 60);
  EXPECT_EQ(lost.events.size(), 1u);
  GameConfiguration::DisconnectingInactivitiesInMenuInSeconds(0);
  manager().MenuStarted();
  EXPECT_FALSE(manager().checkUserActivities);
  // The watch had 7 of its 8 s behind it. Had the zero limit not stopped it, these 20 s would
  // bring a second loss.
  h.StepFrames(20 * 60);
  EXPECT_EQ(lost.events.size(), 1u);

  // Entering a match stops it too; so does a touch keep it alive.
  manager().GameStarted();
  manager().EnterGame("", GameType::ranked);
  EXPECT_FALSE(manager().checkUserActivities);
  EXPECT_TRUE(manager().NeedPhoton);
}

TEST_F(NetworkManagerTest, TheBackKeyAsksTwiceAndYesLeavesTheApplication) {
  Load("Menu");
  // No modal window manager in this scene: the ask is logged and nothing opens.
  h->PressBackKey();
  h.StepFrame();
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Warning, "AsktoLeave: no modal window manager"), 1);
  h->PressBackKey();
  h.StepFrame();
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Warning, "AsktoLeave: no modal window manager"), 2)
      << "each press asks again";
  // The quit is not requested inside the call but within the next ten frames, so the caller's
  // frame can still finish.
  manager().LeaveApp();
  EXPECT_FALSE(h->quitRequested());
  h.StepFrames(10);
  EXPECT_TRUE(h->quitRequested());
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Info, "DoLeaveApp"), 1);
  EXPECT_TRUE(Events().empty()) << "leaving from the menu only plays the sound";
}

TEST_F(NetworkManagerTest, LeavingAMatchWritesItsStateAndARankedQuitPaysWhenStarted) {
  auto owner = std::make_shared<User>("me", "noname");
  // 500 cups less the stubbed penalty of 30 give the 470 expected for the started ranked match.
  // The starting values 4 and 10 make both the reset streak and the added game visible.
  owner->setCups(500);
  owner->UserStatistics.Set(UserStatType::ConsecutiveWin, 4);
  owner->UserStatistics.Set(UserStatType::TotalGamesPlayed, 10);
  MirellFramework::ApplicationController::Registry().Register(owner, "OWNER", true);
  int saved = 0;
  // The stubs stand in for the real save and penalty, so the test can count saves and knows the
  // amount taken.
  BackendLinks::Current().saveOnNetwork = [&saved] { ++saved; };
  BackendLinks::Current().leavingGamePenaltyCups = [] { return 30; };

  struct Row {
    const char* name;
    GameType type;
    bool started;
    int cups;
    std::vector<std::string> events;
  };
  // The state event is written in every case, "UserQuit" for ranked matches only, and the cups
  // drop only when a ranked match had also started.
  const Row rows[] = {
      {"training", GameType::training, true, 500, {"In_Game_status_Not Started Controller"}},
      {"ranked not started", GameType::ranked, false, 500, {"In_Game_status_Not Started Controller", "UserQuit"}},
      {"ranked started", GameType::ranked, true, 470, {"In_Game_status_Not Started Controller", "UserQuit"}},
  };
  int savedBefore = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Cups are reset for each row but the statistics are not; the checks after the loop see the
    // sum of all three rows.
    owner->setCups(500);
    Mark();
    Load("Game");
    ASSERT_TRUE(game);
    game->gameType = row.type;
    game->isStarted = row.started;
    // The log capture keeps growing across rows, so each row compares against the count taken just
    // before leaving.
    const int leaves = h.capture().Count(engine::LogLevel::Warning, "GoBackToMenu  LeaveGameCommand disconnected");
    manager().OnLeavingGame();
    std::vector<std::string> names;
    for (const auto& e : Events()) names.push_back(e.name);
    EXPECT_EQ(names, row.events);
    EXPECT_EQ(Events()[0].subject, row.type == GameType::ranked ? "ranked" : "training");
    EXPECT_EQ(owner->cups(), row.cups);
    const bool ranked = row.type == GameType::ranked;
    // Events() shows player events only, so statistics and user-data requests are looked up in the
    // raw list. Either statistics operation counts as a push, while the deletion must name
    // "GameInProgress" and no other key.
    bool pushed = false, deleted = false;
    for (size_t i = mark; i < client->requests().size(); ++i) {
      const auto& r = client->requests()[i];
      pushed = pushed || r.operation == "GetPlayerStatistics" || r.operation == "UpdatePlayerStatistics";
      deleted = deleted || (r.operation == "UpdateUserData" && r.body.value("KeysToRemove", json::array()) == json({"GameInProgress"}));
    }
    EXPECT_EQ(pushed, ranked) << "statistics pushed";
    EXPECT_EQ(deleted, ranked) << "\"GameInProgress\" deleted";
    client->SucceedAll();
    // Checked after the outstanding requests have been answered: one save for each ranked row,
    // started or not, and none for training.
    EXPECT_EQ(saved - savedBefore, ranked ? 1 : 0);
    savedBefore = saved;
    EXPECT_EQ(h.capture().Count(engine::LogLevel::Warning, "GoBackToMenu  LeaveGameCommand disconnected"), leaves + 1)
        << "LeaveGameCommand executed";
  }
  // The streak of 4 is lost by quitting, and 10 games become 11.
  EXPECT_EQ(owner->UserStatistics.Get(UserStatType::ConsecutiveWin), 0);
  EXPECT_EQ(owner->UserStatistics.Get(UserStatType::TotalGamesPlayed), 11) << "only the started ranked match counts";
}

TEST_F(NetworkManagerTest, RemoteDiagnosticsReadNumbersTextsAndBooleansAndReportWhatTheyCannotRead) {
  struct Row {
    const char* config;
    bool autoCorrection;
    float speed;
    bool debugMonitor;
    std::vector<std::string> subjects;
    bool streams;
  };
  // A number is true when it is not zero, and texts are read without regard to case or surrounding
  // spaces. An unreadable value leaves the setting as it was and is reported under its own
  // subject, but an unreadable LoggingInterval still starts a stream, whereas 0 starts none. Text
  // that is not a JSON object gives a single error for the whole configuration.
  const Row rows[] = {
      {R"({"AutoCorrection":true,"SpeedOfCorrection":4,"DebugMonitor":false})", true, 4, false, {}, false},
      {R"({"AutoCorrection":"TRUE","SpeedOfCorrection":"7","DebugMonitor":"tRuE"})", true, 7, true, {}, false},
      {R"({"AutoCorrection":0,"DebugMonitor":2})", false, 10, true, {}, false},
      {R"({"AutoCorrection":"False","SpeedOfCorrection":" 12 "})", false, 12, false, {}, false},
      {R"({"AutoCorrection":"yes","SpeedOfCorrection":"fast","DebugMonitor":[1]})", false, 10, false,
       {"AutoCorrection error", "SpeedOfCorrection error", "DebugMonitor"}, false},
      {R"({"LoggingInterval":"soon"})", false, 10, false, {"LoggingInterval error"}, true},
      {R"({"LoggingInterval":0})", false, 10, false, {}, false},
      {R"({"LoggingInterval":"15"})", false, 10, false, {}, true},
      {R"(not json{)", false, 10, false, {"DebugAndCheckingConfig error"}, false},
      {R"([1,2])", false, 10, false, {"DebugAndCheckingConfig error"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.config);
    Mark();
    // The settings go back to known values before each row, so false, 10 and false in a row also
    // stand for "left untouched".
    JekNetworkManager::AutoCorrection(false);
    JekNetworkManager::SpeedOfCorrection(10);
    manager().DebugMonitor = false;
    const int streams = h.capture().Count(engine::LogLevel::Info, "PlayStreamData Start:");
    manager().PlayStreamConfig(row.config);
    EXPECT_EQ(JekNetworkManager::AutoCorrection(), row.autoCorrection);
    EXPECT_EQ(JekNetworkManager::SpeedOfCorrection(), row.speed);
    EXPECT_EQ(manager().DebugMonitor, row.debugMonitor);
    std::vector<std::string> subjects;
    // The prefix keeps status events from a stream that a row started out of the comparison.
    for (const auto& e : Events("DebugAndChecking")) subjects.push_back(e.subject);
    EXPECT_EQ(subjects, row.subjects);
    EXPECT_EQ(h.capture().Count(engine::LogLevel::Info, "PlayStreamData Start:") - streams, row.streams ? 1 : 0);
  }
  Mark();
  manager().PlayStreamConfig(R"({"LoggingInterval":"soon"})");
  ASSERT_EQ(Events("DebugAndChecking").size(), 1u);
  EXPECT_EQ(Events("DebugAndChecking")[0].body.rfind("soon : ", 0), 0u) << "value : error";
  // Two, because the table above already contained the same "soon" configuration and the capture
  // still holds its line.
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Info, "with interval 30 seconds"), 2) << "the fall-back interval";
}

TEST_F(NetworkManagerTest, UploadPiecesCountCharactersAndStayWithinTheEventBound) {
  using Chunks = std::vector<std::string>;
  // The limit is inclusive: 9000 characters fit one chunk, 9001 need two and 18001 need three, the
  // last holding a single character. An empty text gives no chunk at all.
  EXPECT_TRUE(JekNetworkManager::Chop("", 9000).empty());
  EXPECT_EQ(JekNetworkManager::Chop("a", 9000), Chunks{"a"});
  EXPECT_EQ(JekNetworkManager::Chop(std::string(9000, 'a'), 9000).size(), 1u);
  const Chunks two = JekNetworkManager::Chop(std::string(9001, 'a'), 9000);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1], "a");
  const Chunks three = JekNetworkManager::Chop(std::string(18001, 'a'), 9000);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2].size(), 1u);

  // A two-byte character at the cut stays whole: 8999 'a' then "é" is one chunk of 9000 characters.
  const std::string accent = std::string(8999, 'a') + "\xC3\xA9" + "b";
  const Chunks cut = JekNetworkManager::Chop(accent, 9000);
  ASSERT_EQ(cut.size(), 2u);
  // 8999 bytes plus the two of the accented character: the limit counts characters, so the chunk
  // may be longer in bytes than 9000.
  EXPECT_EQ(cut[0].size(), 9001u);
  EXPECT_EQ(cut[0].substr(8999), "\xC3\xA9");
  EXPECT_EQ(cut[1], "b");

  // 9000 four-byte characters pass the bound: the chunks end before it, whole characters each.
  std::string wide;
  for (int i = 0; i < 9000; ++i) wide += "\xF0\x9F\x8F\x92";
  const Chunks bounded = JekNetworkManager::Chop(wide, 9000);
  // 9000 characters of four bytes are 36000 bytes, so the byte bound cuts the text although the
  // character limit alone would allow one chunk.
  ASSERT_EQ(bounded.size(), 2u);
  for (const std::string& chunk : bounded) {
    // The size is measured on the serialized text, and the 2 allows for the enclosing quotes. A
    // length divisible by four shows that no character was split.
    EXPECT_LE(json(chunk).dump().size(), JekNetworkManager::kMaxChunkBytes + 2);
    EXPECT_EQ(chunk.size() % 4, 0u);
  }
  EXPECT_EQ(bounded[0] + bounded[1], wide);
  // Control characters count as their escapes.
  const Chunks quotes = JekNetworkManager::Chop(std::string(9000, '\x01'), 9000);
  ASSERT_EQ(quotes.size(), 2u);
  EXPECT_LE(json(quotes[0]).dump().size(), JekNetworkManager::kMaxChunkBytes + 2);

  // The upload: one chunk after the other, each subject numbered.
  bool written = false;
  // 9001 characters make two parts. The second is sent only once the first has succeeded, hence
  // the two SucceedAll calls, and the callback reports after the last one. The total in "1/2" is
  // already known when the first part goes out.
  manager().WriteEvent("Log", std::string(9001, 'z'), [&written](bool ok) { written = ok; });
  ASSERT_EQ(Events("GameLogger").size(), 1u);
  EXPECT_EQ(Events("GameLogger")[0].subject, "Update_Part Log: 1/2");
  client->SucceedAll();
  ASSERT_EQ(Events("GameLogger").size(), 2u);
  EXPECT_EQ(Events("GameLogger")[1].subject, "Update_Part Log: 2/2");
  EXPECT_EQ(Events("GameLogger")[1].body, "z");
  client->SucceedAll();
  EXPECT_TRUE(written);
}

TEST_F(NetworkManagerTest, TheStatusStreamWritesThePageWhenItChangesTheMatchStateAndOtherScenes) {
  // The page source is replaced by a local variable, so the test can turn lobby pages without a
  // lobby.
  int page = 0;
  JekNetworkManager::lobbyPage() = [&page] { return page; };
  Load("Menu");
  manager().PlayStreamData(5);
  EXPECT_TRUE(Events("Game_status").empty()) << "page 0 is the remembered page";
  page = 3;
  // The extra frame carries the stream safely past its first 5 s tick; the later steps then move
  // from tick to tick.
  h.StepFrames(5 * 60 + 1);
  page = 9;
  h.StepFrames(5 * 60);
  h.StepFrames(5 * 60);  // unchanged: nothing
  std::vector<std::string> names;
  for (const auto& e : Events("Game_status")) names.push_back(e.name);
  // Page 3 has a name and page 9 has none, so it falls back to "unknow". The third interval adds
  // nothing, as the page did not change.
  EXPECT_EQ(names, (std::vector<std::string>{"Game_status_menu_Locker", "Game_status_menu_unknow"}));

  Mark();
  Load("Other");
  h.StepFrames(5 * 60);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, "Game_status_Other");
  Mark();
  Load("Game");
  game->gameType = GameType::friendly;
  h.StepFrames(5 * 60);
  ASSERT_EQ(Events().size(), 1u);
  // In a match the event name carries the state, the subject the game type and the body the state
  // once more.
  EXPECT_EQ(Events()[0], (EventSeen{"In_Game_status_Not Started Controller", "friendly", "Not Started Controller"}));

  // One stream: a second start replaces the first.
  Mark();
  manager().PlayStreamData(5);
  // Marking again discards whatever the restart itself wrote. The following 5 s must then bring
  // one event; two running streams would bring two.
  Mark();
  h.StepFrames(5 * 60);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(NetworkManagerTest, TheOpponentsCupsAreTheBackendsWhenTheyDiffer) {
  std::vector<int> heard;
  manager().AddOpponentFound([&heard](const std::shared_ptr<User>& u) { heard.push_back(u->cups()); });
  // Builds the cloud script's answer around the given "TotalCups".
  auto stats = [](int cups) { return json{{"Results", {{"PlayFabId", "peer"}, {"UserStatistics", {{"TotalCups", cups}}}}}}; };
  struct Row {
    const char* name;
    std::function<void(size_t)> answer;
    int cups;
  };
  // The device believes in 5000 cups. An answer of 800 replaces that, an equal one changes
  // nothing, and a failed request keeps the device's value, so the opponent is handed on in all
  // three cases.
  const Row rows[] = {
      {"higher on the device", [&](size_t i) { client->Succeed(i, stats(800)); }, 800},
      {"the same", [&](size_t i) { client->Succeed(i, stats(5000)); }, 5000},
      {"no answer", [&](size_t i) { client->Fail(i, 500, "InternalServerError", 1110, "down"); }, 5000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    heard.clear();
    auto peer = std::make_shared<User>("peer", "noname");
    peer->isOwner = false;
    peer->username = "peer";
    peer->setCups(5000);
    // The count before the call is also the index of the request the call adds, which is how the
    // row answers exactly that one.
    const size_t before = client->requests().size();
    manager().OpponentFound(peer);
    EXPECT_TRUE(heard.empty()) << "not before the backend answered";
    ASSERT_EQ(client->requests().size(), before + 1);
    EXPECT_EQ(client->requests().back().operation, "RunCloudScript");
    EXPECT_EQ(client->requests().back().body["Params"]["playfabID"], "peer");
    row.answer(before);
    // Comparing the whole list also proves that the listener was called just once.
    EXPECT_EQ(heard, std::vector<int>{row.cups});
  }
  // Signed out: handed on at once, unchecked.
  heard.clear();
  client->SetSessionTicket("");
  auto peer = std::make_shared<User>("peer", "noname");
  peer->setCups(5000);
  // The listener has run by the time this call returns, with the cups the device had.
  manager().OpponentFound(peer);
  EXPECT_EQ(heard, std::vector<int>{5000});
}

}  // namespace
