// Matchmaking: the filter maker's table, and searches of two and three devices over the
// in-memory relay on the virtual clock.

#include <gtest/gtest.h>

#include "framework/core/registry.h"
#include "match/model/model_links.h"
#include "online/jek_network_manager.h"
#include "online/online_support.h"
#include "online/realtime/photon_game.h"

namespace {

using onlinetest::Device;
using onlinetest::Network;
using Status = PhotonManager::Status;

// The shipped league thresholds: league L (1..7) starts at kSteps[L], league 8 at 0; the first
// cups above league L are kSteps[L - 1].
constexpr int kSteps[] = {3500, 3000, 2400, 1800, 1300, 900, 500, 200};
// Must run with a device entered, because ModelLinks::Current() is filled for that device; both
// callers open a DeviceScope first. The three hooks share kSteps, so a changed threshold moves the
// filter strings expected further down.
void InstallLeagues() {
  ModelLinks& links = ModelLinks::Current();
  // kSteps has eight entries, 0 to 7, so index 8 would read past its end; the guard gives league 8
  // its floor of 0 instead.
  links.minCupsOfLeague = [](int league) { return league >= 8 ? 0 : kSteps[league]; };
  // Valid for leagues 1 to 8. League 8 gives kSteps[7] = 200 and league 1 gives 3500, although
  // leagueNumber sets no upper limit on league 1.
  links.maxCupsOfLeague = [](int league) { return kSteps[league - 1]; };
  links.leagueNumber = [](int cups) {
    // Thresholds fall as the league number rises, so the first one reached is the right league:
    // 2500 cups miss 3000 and reach 2400, giving league 2. Below 200 nothing matches and the
    // result is 8.
    for (int league = 1; league <= 7; ++league)
      if (cups >= kSteps[league]) return league;
    return 8;
  };
}

// The returned pointer is the registered object itself, so a test can call setCups later and the
// next filter or room properties use the new number.
std::shared_ptr<User> RegisterOwner(int cups) {
  auto owner = std::make_shared<User>("me", "noname");
  owner->setCups(cups);
  MirellFramework::ApplicationController::Registry().Register(owner, "OWNER", true);
  return owner;
}

// Drives the filter maker as a state machine: the status and the half-width go in, and the filter
// text, the next status and the new half-width come out.
TEST(MatchmakingFilterTest, EachStatusGivesItsFilterAndNextStatus) {
  engine::HeadlessDevice h(onlinetest::Options("filters"));
  engine::DeviceScope scope(h.device());
  InstallLeagues();
  struct Row {
    int cups;
    Status status;
    // The first row starts from 90 and must end at 0, which shows that a search of the own league
    // clears what an earlier widening left behind.
    int cupsFilter;  // before
    const char* filter;
    Status next;
    int cupsFilterAfter;
  };
  // Traced for 1900 cups, which is league 3: the own league spans 1800 to 2400. Searching again
  // takes the floor of league 4 and the ceiling of league 2, 1300 to 3000. For 2500 cups, league
  // 2, the neighbour search has a floor of 1800 and no ceiling at all.
  const Row rows[] = {
      // own league
      {3200, Status::None, 90, "C0 >= 3000 AND C1 = 0", Status::TimeToCreateMyRoom, 0},
      {2500, Status::StartLookingForMyLeague, 0, "C0 >= 2400 AND C0 < 3000 AND C1 = 0", Status::TimeToCreateMyRoom, 0},
      {1900, Status::UseAI, 0, "C0 >= 1800 AND C0 < 2400 AND C1 = 0", Status::TimeToCreateMyRoom, 0},
      {1500, Status::LeaveGameStatus, 0, "C0 >= 1300 AND C0 < 1800 AND C1 = 0", Status::TimeToCreateMyRoom, 0},
      {100, Status::None, 0, "C0 >= 0 AND C0 < 200 AND C1 = 0", Status::TimeToCreateMyRoom, 0},
      // neighbour leagues: two blanks for leagues 1 and 2, league 8 keeps its own lower bound
      {3200, Status::SearchingAgain, 0, "C0 >= 2400  AND C1 = 0", Status::TimeToCreateMyRoomSecondTime, 0},
      {2500, Status::SearchingAgain, 0, "C0 >= 1800  AND C1 = 0", Status::TimeToCreateMyRoomSecondTime, 0},
      {1900, Status::SearchingAgain, 0, "C0 >= 1300 AND C0 < 3000 AND C1 = 0", Status::TimeToCreateMyRoomSecondTime, 0},
      {1500, Status::SearchingAgain, 0, "C0 >= 900 AND C0 < 2400 AND C1 = 0", Status::TimeToCreateMyRoomSecondTime, 0},
      {100, Status::SearchingAgain, 0, "C0 >= 0 AND C0 < 500 AND C1 = 0", Status::TimeToCreateMyRoomSecondTime, 0},
      // widening
      {100, Status::SearchingEnd, 0, "C0 >= 70 AND C0 < 130 AND C1 = 0", Status::SearchingEnd, 30},
      {100, Status::SearchingEnd, 30, "C0 >= 40 AND C0 < 160 AND C1 = 0", Status::SearchingEnd, 60},
      {10, Status::SearchingEnd, 0, "C0 >= -20 AND C0 < 40 AND C1 = 0", Status::SearchingEnd, 30},
      {100, Status::SearchingEnd, 120, "C0 >= -140 AND C0 < 340 AND C1 = 0", Status::SearchingEnd, 240},
      {1000, Status::SearchingEnd, 960, "C0 >= -920 AND C0 < 2920 AND C1 = 0", Status::SearchingEnd, 1920},
      {1000, Status::SearchingEnd, 1920, "C0 >= 0 AND C1 = 0", Status::TimeToSetAI, 3840},
      // the statuses that do not search
      {1000, Status::TimeToCreateMyRoom, 0, "C1 = 2", Status::TimeToCreateMyRoom, 0},
      {1000, Status::TimeToCreateMyRoomSecondTime, 0, "C1 = 2", Status::TimeToCreateMyRoomSecondTime, 0},
      {1000, Status::FriendlyGame, 0, "C1 = 2", Status::FriendlyGame, 0},
      {1000, Status::TimeToSetAI, 0, "C1 = 2", Status::TimeToSetAI, 0},
  };
  auto owner = RegisterOwner(0);
  // All three inputs are set again for each row, because the call under test changes the status
  // and the half-width and a row would otherwise start from its predecessor's result.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.cups) + " cups, status " + std::to_string(static_cast<int>(row.status)));
    owner->setCups(row.cups);
    PhotonManager::setStatus(row.status);
    PhotonManager::cupsFilter() = row.cupsFilter;
    // The call has side effects, so it is made once per row and before the two checks below, which
    // read what it left behind.
    EXPECT_EQ(PhotonManager::SQLLobbyFilterFunction(), row.filter);
    EXPECT_EQ(PhotonManager::status(), row.next);
    EXPECT_EQ(PhotonManager::cupsFilter(), row.cupsFilterAfter);
  }

  // From 0 the half-widths are 30, 60, 90, 120, 240, 480, 960, 1920, then any cups.
  PhotonManager::setStatus(Status::SearchingEnd);
  // The half-width grows by 30 up to 120 and doubles from there, so this start value fixes the
  // whole series.
  PhotonManager::cupsFilter() = 0;
  std::vector<int> widths;
  // The loop ends because the ninth call moves the status on to TimeToSetAI. Its 3840 is still
  // recorded, since the push follows the call, but that filter no longer holds a range.
  while (PhotonManager::status() == Status::SearchingEnd) {
    PhotonManager::SQLLobbyFilterFunction();
    widths.push_back(PhotonManager::cupsFilter());
  }
  EXPECT_EQ(widths, (std::vector<int>{30, 60, 90, 120, 240, 480, 960, 1920, 3840}));

  // The room options: listed C0 and C1; private matchmaking puts its number in C1.
  owner->setCups(777);
  // C0 comes from the registered owner's cups at the time of the call. C1 = 0 is the value that
  // the searching filters above ask for.
  auto options = PhotonManager::GetRoomProperties();
  EXPECT_EQ(options.properties, (std::vector<std::pair<std::string, int32_t>>{{"C0", 777}, {"C1", 0}}));
  EXPECT_EQ(options.lobbyProperties, (std::vector<std::string>{"C0", "C1"}));
  EXPECT_TRUE(options.visible && options.open && options.listed && options.cleanupOnLeave);
  EXPECT_EQ(options.maxPlayers, 2);
  // With a private number in C1 the room no longer matches "C1 = 0", so a public search passes it
  // by. The number is read when the properties are built, so it has to be set before the room is
  // made.
  GameConfiguration::matchMakingPrivate(true);
  GameConfiguration::matchMakingPrivateRoom(2);
  EXPECT_EQ(PhotonManager::GetRoomProperties().properties[1].second, 2);
  EXPECT_TRUE(h.capture().Contains("C1:=2"));
  // The friendly room is not visible and carries no C0 or C1, so a filter has nothing to match;
  // players reach it by its name.
  const auto friendly = PhotonManager::GetRoomPropertiesCustom();
  EXPECT_FALSE(friendly.visible);
  EXPECT_TRUE(friendly.properties.empty());
}

// A device that searches: its profile, what it heard, the match's leaving hook.
struct Searcher {
  // The device is built first, then entered for the rest of the body, so that the leagues, the
  // owner, the waits and the listeners all belong to it and two searchers in one test stay apart.
  Searcher(Network& n, const std::string& id, int cups) : d(n.net, id) {
    engine::DeviceScope scope(d.h.device());
    InstallLeagues();
    owner = RegisterOwner(cups);
    GameConfiguration::gameBeforeAIStartInSeconds(wait);
    PhotonGame::RegisterTemplate();
    // The callback writes through this, so a Searcher must keep its address while its device can
    // still report an opponent.
    JekNetworkManager::Instance().AddOpponentFound([this](const std::shared_ptr<User>& u) { opponent = u; });
    // Created here and not in an initialiser, because its constructor subscribes to the events of
    // the device that is entered at that moment.
    ai = std::make_unique<Counter>();
  }
  struct Counter : MirellFramework::IEventHandler<OnPlayingGameWithAI> {
    int count = 0;
    Counter() { MirellFramework::ApplicationController::Events().Subscribe<OnPlayingGameWithAI>(this); }
    ~Counter() override { MirellFramework::ApplicationController::Events().Unsubscribe<OnPlayingGameWithAI>(this); }
    void Handle(OnPlayingGameWithAI&) override { ++count; }
  };
  // The counter unsubscribes in its destructor, which needs the device entered. Left to the normal
  // member destruction it would run after this scope has closed.
  ~Searcher() {
    engine::DeviceScope scope(d.h.device());
    ai.reset();
  }
  // Asks for the match, then connects.
  void Search(Network& n, GameType type = GameType::ranked, const std::string& room = "") {
    {
      // The request is made while offline and returns false, yet it is not lost: the tests see the
      // search start once the connection below is up.
      engine::DeviceScope scope(d.h.device());
      EXPECT_FALSE(PhotonManager::JoinGame(room, type)) << "not connected yet";
    }
    n.Connect(d);
  }
  Status status() {
    engine::DeviceScope scope(d.h.device());
    return PhotonManager::status();
  }
  // Runs f with this device entered, which any read of PhotonManager or RealtimeSession needs. The
  // auto return type drops references, so the caller gets a value taken inside the scope.
  template <class F>
  auto In(F f) {
    engine::DeviceScope scope(d.h.device());
    return f();
  }
  // Seconds of one wait for an opponent. The tests build their time limits from it, such as wait -
  // 1 to stay inside the first wait, so those limits move along with it.
  static constexpr float wait = 10;
  Device d;
  std::shared_ptr<User> owner;
  std::shared_ptr<User> opponent;
  std::unique_ptr<Counter> ai;
};

// Steps every device until `done` holds or `seconds` have passed; the seconds it took.
double StepUntil(Network& n, const std::vector<Searcher*>& all, double seconds, const std::function<bool()>& done) {
  // Only the devices passed in are stepped. Tests use this to let one side run while the other
  // handles nothing.
  std::vector<Device*> devices;
  for (Searcher* s : all) devices.push_back(&s->d);
  int frames = 0;
  // The condition is tested before each frame, so one that already holds costs 0 seconds. Running
  // out of time is not reported as a failure: 6 seconds end after 360 frames, and the caller must
  // check the outcome itself.
  while (!done() && frames < seconds * 60) {
    n.Step(devices, 1);
    ++frames;
  }
  return frames / 60.0;
}

// Compares cups crosswise to show that each side got the other's profile. When both have the same
// cups this proves no more than that both have an opponent.
bool Met(Searcher& a, Searcher& b) {
  return a.opponent && b.opponent && a.opponent->cups() == b.owner->cups() && b.opponent->cups() == a.owner->cups();
}

TEST(MatchmakingTest, SimilarCupsMeetAtTheFirstStepAndDistantCupsOnlyInTheWidening) {
  {
    Network n;
    Searcher a(n, "alice", 1000), b(n, "bob", 1100);
    a.Search(n);
    // Bob starts only once Alice waits in her own room, so there is a room to find. Both are in
    // league 5, 900 to 1300, and his first filter covers her 1000 cups.
    StepUntil(n, {&a, &b}, 6, [&] { return a.status() == Status::TimeToCreateMyRoom && a.In([] { return PhotonManager::waitingForOpponent(); }); });
    b.Search(n);
    StepUntil(n, {&a, &b}, 8, [&] { return Met(a, b); });
    EXPECT_TRUE(Met(a, b));
    EXPECT_EQ(a.status(), Status::TimeToCreateMyRoom) << "found at the first step";
    EXPECT_EQ(b.status(), Status::TimeToCreateMyRoom);
    EXPECT_TRUE(a.In([] { return PhotonManager::Ingame(); }));
    EXPECT_TRUE(a.In([] { return !RealtimeSession::Current().client().roomOpen(); })) << "closed once two";
  }
  {
    // 1400 (league 4) and 700 (league 6): outside each other's own and neighbour leagues. Bob
    // waits in his room while Alice widens her window to it.
    Network n;
    Searcher a(n, "alice", 1400), b(n, "bob", 700);
    for (Searcher* s : {&a, &b})
      s->In([] {
        // A value of 1 leaves no random part in the waits, which keeps the two devices' phases at
        // a known distance from each other.
        GameConfiguration::gameMatchMakingRandom(1);
        return 0;
      });
    a.Search(n);
    StepUntil(n, {&a, &b}, 3 * Searcher::wait, [&] {
      return a.status() == Status::TimeToCreateMyRoomSecondTime && a.In([] { return PhotonManager::waitingForOpponent(); });
    });
    // The condition never holds, so this runs the full 5 seconds. It puts Alice about halfway
    // through her second wait, and her widening then begins while Bob is still in his first room.
    StepUntil(n, {&a, &b}, 5, [] { return false; });
    b.Search(n);
    StepUntil(n, {&a, &b}, 2 * Searcher::wait, [&] { return Met(a, b); });
    ASSERT_TRUE(Met(a, b));
    EXPECT_EQ(a.status(), Status::SearchingEnd) << "met in the widening";
    // The gap is 700 cups. A half-width of 480 reaches down to 920 and misses Bob, while the next
    // one, 960, reaches 440 and takes him in.
    EXPECT_EQ(a.In([] { return PhotonManager::cupsFilter(); }), 960);
  }
}

TEST(MatchmakingTest, ALonePlayerReachesTheComputerAfterBothWaitsWithinTheBounds) {
  for (int random : {5, 0, 1}) {
    SCOPED_TRACE("gameMatchMakingRandom " + std::to_string(random));
    Network n;
    Searcher a(n, "alice", 1000);
    a.In([&] {
      // Replaces the 10 seconds set by the constructor, and must come before the search starts.
      // Two waits of 120 make the lower bound of 240.
      GameConfiguration::gameBeforeAIStartInSeconds(120);
      GameConfiguration::gameMatchMakingRandom(random);
      return 0;
    });
    a.Search(n);
    const double took = StepUntil(n, {&a}, 300, [&] { return a.ai->count > 0; });
    EXPECT_EQ(a.ai->count, 1);
    EXPECT_EQ(a.status(), Status::UseAI);
    // The random part is at most one less than the setting: 5 adds up to 4 seconds, three times
    // over, so the upper bound is 240 + 12 + 2 = 254. For 0 and 1 it is 242.
    const int extra = random <= 1 ? 0 : random - 1;
    EXPECT_GE(took, 240);
    EXPECT_LE(took, 240 + 3 * extra + 2) << "a start delay and two waits of 120 s plus their random parts";
    // One more second lets the disconnect finish before it is checked.
    StepUntil(n, {&a}, 1, [] { return false; });
    EXPECT_FALSE(a.In([] { return RealtimeSession::Current().client().connected(); }));
    if (random <= 1) {
      EXPECT_TRUE(a.d.h.capture().Contains("<color=red>WaitForSeconds for 0 seconds</color>"));
    }
  }
}

TEST(MatchmakingTest, APrivateRoomIsNeverFoundAndAThirdClientFindsNoFullRoom) {
  {
    Network n;
    Searcher a(n, "alice", 1000), b(n, "bob", 1000);
    // Set before the search, because the number goes into C1 when Alice's room is created. Bob's
    // filter asks for C1 = 0.
    a.In([] {
      GameConfiguration::matchMakingPrivate(true);
      GameConfiguration::matchMakingPrivateRoom(7);
      return 0;
    });
    a.Search(n);
    StepUntil(n, {&a, &b}, 6, [&] { return a.In([] { return PhotonManager::waitingForOpponent(); }); });
    b.Search(n);
    // Expected to use up its whole time. It stops a second short of one wait, so Bob should still
    // be in his first room when he is checked below.
    StepUntil(n, {&a, &b}, Searcher::wait - 1, [&] { return Met(a, b); });
    EXPECT_FALSE(a.opponent) << "the private room is not found";
    EXPECT_TRUE(b.In([] { return PhotonManager::waitingForOpponent(); })) << "b waits in a room of its own";
  }
  {
    Network n;
    Searcher a(n, "alice", 1000), b(n, "bob", 1000), c(n, "carol", 1000);
    a.Search(n);
    StepUntil(n, {&a, &b, &c}, 6, [&] { return a.In([] { return PhotonManager::waitingForOpponent(); }); });
    b.Search(n);
    StepUntil(n, {&a, &b, &c}, 12, [&] { return Met(a, b); });
    ASSERT_TRUE(Met(a, b));
    // Carol starts after the other two have met, when their room is full and closed, so although
    // her cups match she has to open a room herself.
    c.Search(n);
    StepUntil(n, {&a, &b, &c}, 6, [&] { return c.In([] { return PhotonManager::waitingForOpponent(); }); });
    EXPECT_EQ(c.In([] { return RealtimeSession::Current().client().playerCount(); }), 1) << "c made its own room";
    EXPECT_EQ(a.In([] { return RealtimeSession::Current().client().playerCount(); }), 2);
    EXPECT_FALSE(c.opponent);
  }
}

TEST(MatchmakingTest, TheFriendlyNameBringsBothTogetherWhoeverComesFirstAndItsWaitHasNoDeadline) {
  for (bool aliceFirst : {true, false}) {
    SCOPED_TRACE(aliceFirst ? "alice first" : "bob first");
    Network n;
    // These cups lie leagues apart, which a ranked first search would not bridge; the friendly
    // path joins by name and ignores them.
    Searcher a(n, "alice", 1000), b(n, "bob", 3000);
    const std::string room = "alice-bob";
    Searcher& first = aliceFirst ? a : b;
    Searcher& second = aliceFirst ? b : a;
    first.Search(n, GameType::friendly, room);
    // Twenty times the ranked wait of 10 seconds, so a deadline wrongly applied to a friendly wait
    // would show as a computer opponent.
    StepUntil(n, {&a, &b}, 200, [&] { return false; });
    EXPECT_TRUE(first.In([] { return PhotonManager::waitingForOpponent(); })) << "no deadline";
    EXPECT_EQ(first.ai->count, 0);
    second.Search(n, GameType::friendly, room);
    StepUntil(n, {&a, &b}, 5, [&] { return Met(a, b); });
    EXPECT_TRUE(Met(a, b));
    EXPECT_EQ(a.status(), Status::FriendlyGame);
  }
  // LeaveGame ends a friendly wait with LeaveGameStatus and no computer.
  Network n;
  Searcher a(n, "alice", 1000);
  a.Search(n, GameType::friendly, "alice-x");
  StepUntil(n, {&a}, 2, [&] { return false; });
  a.In([] {
    PhotonManager::LeaveGame();
    return 0;
  });
  // Time for a late fallback to the computer to appear, if leaving had left one pending.
  StepUntil(n, {&a}, 5, [&] { return false; });
  EXPECT_EQ(a.status(), Status::LeaveGameStatus);
  EXPECT_EQ(a.ai->count, 0);
}

TEST(MatchmakingTest, AJoinThatReachedTheRelayBeforeTheCloseLeadsToTheMatch) {
  Network n;
  Searcher a(n, "alice", 1000), b(n, "bob", 1000);
  for (Searcher* s : {&a, &b})
    s->In([] {
      GameConfiguration::gameMatchMakingRandom(1);
      return 0;
    });
  a.Search(n);
  // Has to be read before Bob searches, because his connection would then be the last one and the
  // hold would hit the wrong client.
  const auto aliceConnection = n.net.lastConnection();
  StepUntil(n, {&a}, 6, [&] { return a.In([] { return PhotonManager::waitingForOpponent(); }); });
  // Leaves about 2 seconds of Alice's wait, so the 3 seconds she is given further down carry her
  // past the deadline.
  StepUntil(n, {&a}, Searcher::wait - 2, [] { return false; });
  // Bob joins while Alice hears nothing: her last look at the room still counts one player.
  n.net.HoldToClient(aliceConnection, true);
  b.Search(n);
  // Alice is left out of the stepping, so she does not reach her deadline before Bob's join has
  // arrived at the relay.
  StepUntil(n, {&b}, 6, [&] { return b.In([] { return RealtimeSession::Current().client().playerCount() == 2; }); });
  // Stops the test here if Bob did not get in, since the race between join and close would not
  // exist.
  ASSERT_EQ(b.In([] { return RealtimeSession::Current().client().playerCount(); }), 2);
  // Alice's deadline passes and she closes the room; the join reaches her before the close's
  // acknowledgement.
  StepUntil(n, {&a}, 3, [] { return false; });
  // Releases what was held back, so Alice learns of Bob after she has asked for the close. She
  // must then go on to the match and not leave for the next search.
  n.net.HoldToClient(aliceConnection, false);
  StepUntil(n, {&a, &b}, 5, [&] { return Met(a, b); });
  EXPECT_TRUE(Met(a, b)) << "nobody is left alone in a closed room";
}

TEST(MatchmakingTest, AnOpponentWhoLeavesBeforeTheExchangeIsNoDepartureAndTheWaitGoesOn) {
  Network n;
  Searcher a(n, "alice", 1000);
  // A bare device without the matchmaking setup. The test joins and leaves for it by hand, and no
  // profile is sent in between.
  onlinetest::Device raw(n.net, "bob");
  a.Search(n);
  StepUntil(n, {&a}, 6, [&] { return a.In([] { return PhotonManager::waitingForOpponent(); }); });
  n.Connect(raw);
  n.Step({&a.d, &raw}, 10);
  std::string room = a.In([] { return RealtimeSession::Current().client().roomName(); });
  {
    engine::DeviceScope scope(raw.h.device());
    raw.client().JoinRoom(room);
  }
  // Alice is not stepped here or for the leave, so she later finds both the arrival and the
  // departure waiting for her together.
  n.Step({&raw}, 5);  // bob's join and leave reach the relay before alice polls again
  {
    engine::DeviceScope scope(raw.h.device());
    raw.client().LeaveRoom();
  }
  n.Step({&a.d, &raw}, 30);
  EXPECT_TRUE(a.d.left->heard.empty()) << "no OnPlayerLeft before the data exchange";
  EXPECT_TRUE(a.In([] { return PhotonManager::waitingForOpponent(); })) << "the wait goes on";
  EXPECT_TRUE(a.In([] { return RealtimeSession::Current().client().inRoom(); }));
  // The original deadline still has to fire: the brief visitor must neither cancel the wait nor
  // make it endless.
  StepUntil(n, {&a}, Searcher::wait + 6, [&] { return a.status() == Status::TimeToCreateMyRoomSecondTime; });
  EXPECT_EQ(a.status(), Status::TimeToCreateMyRoomSecondTime) << "to the next search at the deadline";
}

TEST(MatchmakingTest, LeavingCancelsTheDelayedSearchAndNothingSearchesAfterwards) {
  for (bool throughUseAI : {false, true}) {
    SCOPED_TRACE(throughUseAI ? "useAI" : "LeaveGame");
    Network n;
    Searcher a(n, "alice", 1000);
    a.In([] {
      // Gives a start delay of up to 4 seconds, which opens a gap between being connected and
      // searching in which the player can leave.
      GameConfiguration::gameMatchMakingRandom(5);
      return 0;
    });
    a.Search(n);
    // Connected, the delayed search pending (at most 4 s).
    StepUntil(n, {&a}, 1, [&] { return a.In([] { return RealtimeSession::Current().client().connected(); }); });
    a.In([&] {
      if (throughUseAI)
        PhotonManager::setUseAI();
      else
        PhotonManager::LeaveGame();
      return 0;
    });
    // Longer than the longest start delay, so a search that had survived the leaving would have
    // run and left its log line or a room.
    StepUntil(n, {&a}, 10, [] { return false; });
    EXPECT_FALSE(a.d.h.capture().Contains("<color=red>CUPS FILTER:</color>")) << "no filter built after leaving";
    EXPECT_EQ(n.net.core().roomCount(), 0u);
    EXPECT_FALSE(a.In([] { return RealtimeSession::Current().client().connected(); }));
  }
}

}  // namespace
