// The match scene's loading: the arena, the computer opponent, the takeovers by the computer and
// the stuck-match watch.

#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <set>

#include <nlohmann/json.hpp>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "match/flow/ai_player.h"
#include "match/flow/choose_move_position_state.h"
#include "match/flow/game_state_controller.h"
#include "match/scene/dices_controller.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "match/scene/players_presentation_panel.h"
#include "../flow/match_scene_fixture.h"

namespace {

using MirellFramework::ApplicationController;

// Drives a real GameSceneManager through arena choice, building the computer opponent, handing a
// side to the computer and noticing a match that no longer moves. LoadingTest sets up the
// application controller, a registered owner and the scene; OpponentTest adds leagues, catalogue
// and figures, and WatchTest adds a controller and a hand-moved clock. Tests either call the scene
// directly or publish events, then read the effects from command logs, event logs, the link events
// and the captured log. Model data reaches the scene through ModelLinks callbacks that capture the
// fixture, so a test can change a fixture field after SetUp and the scene sees it.
template <class C>
struct CommandLog : MirellFramework::ICommandHandler<C> {
  int count = 0;
  CommandLog() { ApplicationController::Commands().RegisterHandler<C>(this); }
  ~CommandLog() override {
    // The log may outlive the engine device, for instance as a fixture member, so it unregisters
    // only while a device still exists.
    if (engine::Device::CurrentOrNull()) ApplicationController::Commands().UnregisterHandler<C>(this);
  }
  void Execute(C&) override { ++count; }
};

// The scene transitions asked for; registered before the application controller, so it takes them.
struct Transitions : MirellFramework::ICommandHandler<MirellFramework::SceneTransition> {
  std::vector<std::string> seen;  // "scene parameter"
  Transitions() { ApplicationController::Commands().RegisterHandler<MirellFramework::SceneTransition>(this); }
  ~Transitions() override {
    if (engine::Device::CurrentOrNull()) ApplicationController::Commands().UnregisterHandler<MirellFramework::SceneTransition>(this);
  }
  void Execute(MirellFramework::SceneTransition& t) override {
    // The pointer form of any_cast gives null for a parameter that is not a std::string, where the
    // reference form would throw. Such a transition is recorded as the scene name followed by a
    // space.
    const auto* text = std::any_cast<std::string>(&t.parameter);
    seen.push_back(t.scenes.at(0) + " " + (text ? *text : ""));
  }
};

class LoadingTest : public MatchTest {
 protected:
  // As a member it is constructed before SetUp runs, and so before SetUp creates the
  // ApplicationController. Creating it inside SetUp after that point would lose the precedence it
  // depends on.
  Transitions transitions;
  GameSceneManager* scene = nullptr;
  UserPtr owner = std::make_shared<User>();
  int useAI = 0;

  // The owner goes into the registry before the scene component is added, so it can be found from
  // the scene's first moment. The registry and the fixture share one User, which is why tests can
  // set cups or randomNumber through `owner` and read back what the scene changed.
  void SetUp() override {
    MatchTest::SetUp();
    h->resources().SetRoot(HOCKEY_DATA_DIR);
    engine::GameObject::Create("App")->AddComponent<ApplicationController>();
    GameConfiguration::instance();
    owner->isOwner = true;
    ApplicationController::Registry().Register(owner, "OWNER");
    ModelLinks::Current().useAI = [this] { ++useAI; };
    scene = engine::GameObject::Create("GameSceneManager")->AddComponent<GameSceneManager>();
  }
  // Gives the event names in the order they were written, so comparing with a vector checks order
  // and repeats as well as presence.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : links.events) names.push_back(e[0]);
    return names;
  }
};

// ---------------------------------------------------------------- the arena

TEST_F(LoadingTest, ArenaListAndIndex) {
  // Each entry is a name and a weight: the digit in the name is the arena and the weight says how
  // often it is listed. "arenaTwo2" with 3 gives 2, 2, 2 and "x5x" with 1 gives 5; "plain" has no
  // digit and "arena7" has weight 0, so neither adds anything.
  const std::vector<std::pair<std::string, int>> fourEntries = {{"arenaTwo2", 3}, {"x5x", 1}, {"plain", 4}, {"arena7", 0}};
  struct Case {
    std::vector<std::pair<std::string, int>> config;
    int r;
    std::optional<int> seed;
    int arena;
  };
  const std::vector<Case> cases = {
      // The four-entry configuration reads as 2, 2, 2, 5.
      {fourEntries, 4, std::nullopt, 2},
      {fourEntries, 1, std::nullopt, 2},
      {fourEntries, 2, std::nullopt, 2},
      {fourEntries, 3, std::nullopt, 5},
      // Without a configuration: 1 to 7.
      {{}, 7, std::nullopt, 1},
      {{}, 1, std::nullopt, 2},
      {{}, 3, std::nullopt, 4},
      {{}, 6, std::nullopt, 7},
      // 10 + 25 over 7: index 0.
      {{}, 10, 25, 1},
      // The sum wraps to -2147483648: 2147483648 mod 7 = 2, the same with the shares swapped.
      {{}, INT_MAX, 1, 3},
      {{}, 1, INT_MAX, 3},
  };
  // The arena is the list entry at (owner's number + seed) mod list length. With the four-entry
  // list, 3 mod 4 is index 3, arena 5, and 4 mod 4 is index 0, arena 2. Without a configuration, 6
  // mod 7 is index 6, arena 7.
  for (const Case& c : cases) {
    GameConfiguration::instance().ArenaConfig = c.config;
    owner->randomNumber = c.r;
    EXPECT_EQ(scene->CalculateArenaImage(c.seed), c.arena) << c.r << " " << c.seed.value_or(0);
    // Calculating uses up the owner's number and leaves 0, which is why it is set anew for each
    // case.
    EXPECT_EQ(owner->randomNumber, 0);
  }
}

TEST_F(LoadingTest, ArenaDrawnAtRandomWithoutANumberOrWithSeedZero) {
  GameConfiguration::instance().ArenaConfig = {};
  std::set<int> seen;
  // Each round draws twice: once with a number but seed 0, once with neither. If the 120 draws are
  // uniform, a given arena is missed with probability (6/7)^120, about 1 in 100 million, so
  // expecting all seven does not make the test flaky.
  for (int i = 0; i < 60; ++i) {
    owner->randomNumber = 9;
    int arena = scene->CalculateArenaImage(0);
    EXPECT_EQ(owner->randomNumber, 0);
    seen.insert(arena);
    owner->randomNumber = 0;
    seen.insert(scene->CalculateArenaImage());
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(LoadingTest, ArenaPicturesAndIceRink) {
  // ShowArena works on children found by name, so the image needs "top" and "bottom" below it
  // before the first call.
  engine::Image* arena = engine::ui::CreateImage("Arena", engine::ui::CreateCanvas("C")->gameObject(), engine::Color::White());
  engine::ui::CreateImage("top", arena->gameObject(), engine::Color::White());
  engine::ui::CreateImage("bottom", arena->gameObject(), engine::Color::White());
  engine::GameObject* rink = engine::GameObject::Create("Rink");
  scene->_arenaImage = arena;
  scene->_iceRink = rink;
  // The rink is shown for arena 4 alone; 1 and 7 are the two ends of the range. Going through all
  // three on one scene also checks that the rink is switched off again after 4.
  for (int n : {1, 4, 7}) {
    scene->ShowArena(n, true);
    EXPECT_EQ(rink->activeSelf(), n == 4);
    ASSERT_TRUE(arena->sprite) << n;
    auto* top = arena->gameObject()->Find("top")->GetComponent<engine::Image>();
    EXPECT_EQ(top->sprite, engine::Device::Current().resources().Load<engine::Sprite>("Arenas/arena" + std::to_string(n) + "/arenaTop"));
  }
  EXPECT_FALSE(h.capture().Contains(engine::LogLevel::Error, "Resource"));
}

// ---------------------------------------------------------------- the computer opponent

class OpponentTest : public LoadingTest {
 protected:
  // Starts without a value, which is different from an engaged but empty catalogue.
  std::optional<std::vector<CatalogItemInfo>> catalog;
  std::vector<int> custom;
  void SetUp() override {
    LoadingTest::SetUp();
    auto* languages = engine::GameObject::Create("Languages")->AddComponent<MirellFramework::LanguageManager>();
    languages->LoadLanguageFile(Languages::en);
    auto& l = ModelLinks::Current();
    // League 4 runs from 400 to 500 cups. The upper bound belongs to the next better league, since
    // leagueNumber reads 500 as league 3, so an opponent given exactly the maximum would fail the
    // league check.
    l.minCupsOfLeague = [](int league) { return (8 - league) * 100; };
    l.maxCupsOfLeague = [](int league) { return (9 - league) * 100; };
    l.catalog = [this] { return catalog; };
    l.playersAI = [this] { return custom; };
    // League by cups: 0-99 league 8 ... 700-799 league 1.
    l.leagueNumber = [](int cups) { return 8 - cups / 100; };
    // Ids divisible by 3 are goalers, giving 13 goalers and 27 forwards, so a team can be filled
    // from both kinds. Ids above 40 have no figure.
    for (uint32_t id = 1; id <= 40; ++id)
      GameConfiguration::figuresInfos().Set(id, MakeFigure(id, id % 3 == 0 ? FigureType::GOALER : FigureType::FORWARD));
  }
  // Puts the owner on the lowest cups of the league: league 4 gives 400, and leagueNumber(400) is
  // 4 again. Valid for leagues 1 to 8.
  void SetLeague(int league) { owner->setCups((8 - league) * 100); }
  // The figure ids of the opponents of `draws` loads.
  std::set<uint32_t> FiguresOver(int league, int draws = 40) {
    std::set<uint32_t> ids;
    for (int i = 0; i < draws; ++i) {
      UserPtr ai = scene->BuildComputerOpponent(league);
      for (const FigurePtr& f : ai->ownedFigures) ids.insert(f->id);
    }
    return ids;
  }
};

TEST_F(OpponentTest, NameIconAndCupsByGameTypeAndLeague) {
  GameConfiguration::instance().RankingGameAIName = {"Northbay Otters", "Frostvale Lynx"};
  struct Case {
    GameType type;
    int league;
  };
  for (Case c : {Case{GameType::training, 3}, Case{GameType::friendly, 8}, Case{GameType::ranked, 1}, Case{GameType::ranked, 5}}) {
    scene->gameType = c.type;
    SetLeague(c.league);
    // Name, icon and cups may be drawn at random, so each case is built several times and checked
    // against ranges rather than one value.
    for (int i = 0; i < 10; ++i) {
      UserPtr ai = scene->BuildComputerOpponent(c.league);
      if (c.type == GameType::ranked) {
        EXPECT_TRUE(ai->displayName() == "Northbay Otters" || ai->displayName() == "Frostvale Lynx") << ai->displayName();
        EXPECT_GE(static_cast<int>(ai->icon()), 1);
        EXPECT_LE(static_cast<int>(ai->icon()), 37);
      } else {
        EXPECT_EQ(ai->displayName(), "Trainer " + std::to_string(c.league));
        EXPECT_EQ(static_cast<int>(ai->icon()), 19);
      }
      // The league follows from the opponent's cups, so this checks that the cups given to it lie
      // within the requested league.
      EXPECT_EQ(ai->league(), c.league) << ai->cups();
      EXPECT_FALSE(ai->ownedFigures.empty());
    }
  }
}

// Missing data must still give a playable opponent. An empty name list falls back to the trainer
// name even in a ranked game, and a league without scripted users falls back to catalogue figures;
// both leave an error line.
TEST_F(OpponentTest, EmptyDataFallsBackWithAnErrorLine) {
  scene->gameType = GameType::ranked;
  GameConfiguration::instance().RankingGameAIName.clear();
  SetLeague(4);
  UserPtr ai = scene->BuildComputerOpponent(4);
  EXPECT_EQ(ai->displayName(), "Trainer 4");
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "RankingGameAIName is empty"));

  // No scripted user in a league: a random team of the catalogue.
  h->resources().SetRoot(std::string(HOCKEY_DATA_DIR) + "/Languages");
  ai = scene->BuildComputerOpponent(4);
  EXPECT_FALSE(ai->ownedFigures.empty());
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "No scripted computer user in TrainningUsers/league4"));
}

TEST_F(OpponentTest, TrainerBundlesByLeague) {
  scene->gameType = GameType::training;
  // Gives the optional a value first; the loop below reaches through it with `->`, which needs an
  // engaged optional.
  catalog = std::vector<CatalogItemInfo>{};
  // Bundle n holds figure n.
  const std::vector<std::pair<std::string, std::string>> items = {
      {"league1trainer1", ""}, {"league2trainer1", ""}, {"league3trainer2", ""}, {"league4trainer1", ""},
      {"league5trainer3", ""}, {"league8trainer1", ""}, {"starter", "StarterPack Blue"}, {"other", ""}};
  // The first content entry is the bundle's position plus one, so a figure id in the result names
  // its bundle. "notanumber" cannot be parsed and "999" has no figure; neither may appear in a
  // team or stop the load.
  for (size_t i = 0; i < items.size(); ++i)
    catalog->push_back({items[i].first, items[i].second, {std::to_string(i + 1), "notanumber", "999"}});
  struct Case {
    int league;
    bool tutorialSeen;
    std::set<uint32_t> figures;
  };
  // League 4 takes the bundles of leagues 3 to 5, and league 1, with no better neighbour, those of
  // 1 to 3. League 8 finds only its own bundle, figure 6, and adds the starter pack, figure 7,
  // once the required tutorials are done. The bundle "other", figure 8, is never expected.
  for (const Case& c : {Case{8, true, {6, 7}}, Case{8, false, {6}}, Case{1, true, {1, 2, 3}}, Case{4, true, {3, 4, 5}}}) {
    SetLeague(c.league);
    owner->SetTutorials(c.tutorialSeen ? Tutorials::required : Tutorials::none);
    EXPECT_EQ(FiguresOver(c.league), c.figures) << c.league << " " << c.tutorialSeen;
  }
  // A custom computer team always gives the figures.
  custom = {30, 31, 32};
  SetLeague(4);
  EXPECT_EQ(FiguresOver(4, 3), (std::set<uint32_t>{30, 31, 32}));
}

TEST_F(OpponentTest, ScriptedUsersOfEveryLeague) {
  GameConfiguration::GetFigures();
  scene->gameType = GameType::training;
  for (int league = 1; league <= 8; ++league) {
    SetLeague(league);
    UserPtr ai = scene->BuildComputerOpponent(league);
    EXPECT_GE(ai->ownedFigures.size(), 6u) << league;
  }
  // Without this check the random fallback team could also satisfy the size test; no such error
  // line means every league found its scripted users.
  EXPECT_FALSE(h.capture().Contains(engine::LogLevel::Error, "TrainningUsers"));
}

// ---------------------------------------------------------------- takeovers

TEST_F(LoadingTest, TakeoversByTheComputer) {
  struct Case {
    std::string name;
    std::function<void()> act;
    bool opponentLeft;
    std::optional<AIDifficulty> ai;
    std::vector<std::string> events;
    int timeOuts;
    int errorsPublished;
  };
  // Publishes without a sender, the way the scene receives these events through the dispatcher.
  auto publish = [](auto event) { MirellFramework::ObjectExtensions::Publish(nullptr, event); };
  std::vector<Case> cases = {
      {"proxy left", [&] { publish(std::make_shared<OnPlayerLeft>(PlayerType::PROXY, OnPlayerLeftCause::OnPhotonPlayerDisconnected)); },
       true, AIDifficulty::medium, {"OpponentLeft"}, 1, 0},
      {"owner left without controller", [&] { publish(std::make_shared<OnPlayerLeft>(PlayerType::OWNER, OnPlayerLeftCause::OnConnectionFail, "Timeout")); },
       false, std::nullopt, {"UserDisconnected"}, 0, 1},
      {"owner service unavailable", [&] { publish(std::make_shared<OnPlayerLeft>(PlayerType::OWNER, OnPlayerLeftCause::ServiceUnavailable)); },
       false, std::nullopt, {}, 0, 1},
      {"none", [&] { publish(std::make_shared<OnPlayerLeft>(PlayerType::NONE)); }, false, std::nullopt, {}, 0, 0},
      {"backend 503", [&] { scene->HandleBackendError(503, "ServiceUnavailable"); }, false, std::nullopt, {}, 0, 1},
      {"backend 400", [&] { scene->HandleBackendError(400, "InvalidParams"); }, false, std::nullopt, {}, 0, 0},
      {"ai before an opponent", [&] { publish(std::make_shared<OnPlayingGameWithAI>()); }, true, AIDifficulty::medium, {"PlayingAgainstAI"}, 0, 0},
      {"ai after an opponent", [&] { scene->_opponentFound = true; publish(std::make_shared<OnPlayingGameWithAI>()); },
       true, AIDifficulty::medium, {"PlayingAgainstAI"}, 0, 0},
  };
  // Codes 1 to 6 hand the opponent's side to the computer, and 5 also times out the running
  // action; 7 only cancels. `code` is captured by value because the stored lambdas run after this
  // loop has ended.
  for (int code = 1; code <= 7; ++code)
    cases.push_back({"error " + std::to_string(code), [&, code] { publish(std::make_shared<ErrorEvents>(static_cast<ErrorCodes>(code), "m")); },
                     code <= 6, code <= 6 ? std::optional(AIDifficulty::medium) : std::nullopt, {}, code == 5 ? 1 : 0, 0});
  for (Case& c : cases) {
    // A takeover leaves flags and an AIPlayer component behind, so each case gets a new scene. The
    // frame step between lets the destruction finish before the successor is created. The case
    // lambdas read `scene` through the fixture and so act on the new one.
    engine::Destroy(scene->gameObject());
    h.StepFrame();
    scene = engine::GameObject::Create("GameSceneManager")->AddComponent<GameSceneManager>();
    scene->opponent = std::make_shared<User>(std::string("peer"));
    links.events.clear();
    // Created inside the loop, so each case counts from zero and the handlers are gone before the
    // next case registers its own.
    CommandLog<TimedActionTimeOutCommand> timeOuts;
    EventLog<ErrorEvents> errors;
    EventLog<OnPlayerLeft> left;
    EventLog<OnDicesWinnerFound> winners;
    c.act();
    EXPECT_EQ(scene->opponentLeft, c.opponentLeft) << c.name;
    EXPECT_EQ(scene->UseAI(), c.ai.has_value()) << c.name;
    if (c.ai) {
      EXPECT_EQ(scene->getAIDifficulty(), *c.ai) << c.name;
    }
    EXPECT_EQ(scene->gameObject()->GetComponent<AIPlayer>() != nullptr, c.ai.has_value()) << c.name;
    EXPECT_EQ(EventNames(), c.events) << c.name;
    EXPECT_EQ(timeOuts.count, c.timeOuts) << c.name;
    // The errors the handlers published, past the one a case published itself.
    const int published = static_cast<int>(errors.size()) - (c.name.rfind("error", 0) == 0 ? 1 : 0);
    EXPECT_EQ(published, c.errorsPublished) << c.name;
    // A 503 is turned into an OnPlayerLeft event, which is why its expected row is the same as
    // that of "owner service unavailable".
    if (c.name == "backend 503") {
      EXPECT_EQ(left.size(), 1u);
    }
    // These two codes also settle the dice throw, exactly once, so the match can go on without the
    // other side's throw.
    if (c.name == "error 3" || c.name == "error 4") {
      EXPECT_EQ(winners.size(), 1u) << c.name;
    }
    if (c.name == "error 7" || c.errorsPublished == 1) {
      EXPECT_TRUE(scene->_cancel) << c.name;
    }
  }
}

// What the owner's departure does depends on whether the computer already plays and how far the
// controller is. With a computer player, inactivity cancels the match while a lost connection
// changes nothing; without one, the computer takes over if a controller exists, and otherwise the
// scene is marked cancelled.
TEST_F(LoadingTest, TheOwnersDepartureByComputerPlayerAndControllerStep) {
  enum class Step { none, start, placement };
  struct Case {
    std::string name;
    bool computerBefore;
    Step step;
    OnPlayerLeftCause cause;
    std::vector<std::string> events;
    bool computerAfter;
    bool controllerCancelled;
    std::vector<std::string> transitions;
  };
  const std::vector<Case> cases = {
      {"computer, inactive", true, Step::placement, OnPlayerLeftCause::Inactivities, {}, true, true, {"DummyScene Menu"}},
      {"computer, disconnected", true, Step::placement, OnPlayerLeftCause::OnPhotonPlayerDisconnected, {}, true, false, {}},
      {"at the start", false, Step::start, OnPlayerLeftCause::OnConnectionFail, {"UserDisconnected", "PlayingAgainstAI"}, true, false, {}},
      {"past the start", false, Step::placement, OnPlayerLeftCause::Inactivities, {"UserDisconnected"}, true, false, {}},
      {"no controller", false, Step::none, OnPlayerLeftCause::Inactivities, {"UserDisconnected"}, false, false, {}},
  };
  int left = 0;
  ModelLinks::Current().leaveGame = [&] { ++left; };
  for (const Case& c : cases) {
    engine::Destroy(scene->gameObject());
    h.StepFrame();
    scene = engine::GameObject::Create("GameSceneManager")->AddComponent<GameSceneManager>();
    // The test keeps its own reference because a cancelled match makes the scene drop its
    // controller, and isFinished is still asked afterwards.
    std::shared_ptr<GameStateController> controller;
    if (c.step != Step::none) {
      controller = std::make_shared<GameStateController>();
      scene->controller = controller;
      // The controller is built by hand, so the link from its cancellation back to the scene must
      // be made here. Without it the scene would keep its controller and no menu transition would
      // follow.
      controller->OnCancelled.Add([this] { scene->GameCancelled(); });
      if (c.step == Step::placement) controller->startState->Complete();
    }
    if (c.computerBefore) scene->ReplacePlayerByAI(AIDifficulty::hard);
    // Cleared after the setup, since ReplacePlayerByAI may write events of its own; what is
    // compared below then stems from the departure alone.
    links.events.clear();
    transitions.seen.clear();
    left = 0;
    MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<OnPlayerLeft>(PlayerType::OWNER, c.cause, "Timeout"));
    EXPECT_EQ(EventNames(), c.events) << c.name;
    EXPECT_EQ(scene->UseAI(), c.computerAfter) << c.name;
    // Only a takeover caused by the departure is checked for medium. Where the computer was
    // already playing, it had been set to hard.
    if (c.computerAfter && !c.computerBefore) {
      EXPECT_EQ(scene->getAIDifficulty(), AIDifficulty::medium) << c.name;
      EXPECT_TRUE(scene->opponentLeft) << c.name;
    }
    if (controller) {
      EXPECT_EQ(controller->isFinished(), c.controllerCancelled) << c.name;
      EXPECT_EQ(scene->controller == nullptr, c.controllerCancelled) << c.name;
    }
    EXPECT_EQ(transitions.seen, c.transitions) << c.name;
    // The cancelled match leaves the online game, and so does the way back to the menu.
    EXPECT_EQ(left, c.controllerCancelled ? 2 : 0) << c.name;
    EXPECT_EQ(scene->_cancel, c.step == Step::none) << c.name;
  }
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "UserDisconnected OnConnectionFail:Timeout OnConnectionFail"));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "OWNER disconnected with USEAI"));
}

TEST_F(LoadingTest, ComputerDifficultyInLeagueEight) {
  // The same event gives medium in the takeover cases; only the league changes it to easy.
  ModelLinks::Current().leagueNumber = [](int) { return 8; };
  MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<OnPlayingGameWithAI>());
  EXPECT_EQ(scene->getAIDifficulty(), AIDifficulty::easy);
}

// ---------------------------------------------------------------- the stuck-match watch

// A step that stays as it is: the placement list's queued turns.
struct Queued : State {
  void Update() override {}
  void OnStateStarted() override {}
  void OnStateCompleted() override {}
  void OnStateCancelled() override {}
};

// The watch over a controller that is never stepped: the test moves it from step to step and
// moves the UTC clock.
class WatchTest : public LoadingTest {
 protected:
  std::shared_ptr<GameStateController> controller = std::make_shared<GameStateController>();
  // The logs are pointers so that SetUp can create them after LoadingTest::SetUp has built the
  // application controller.
  std::unique_ptr<CommandLog<TimedActionTimeOutCommand>> timeOuts;
  std::unique_ptr<EventLog<OnPlayingGameWithAI>> handovers;
  std::unique_ptr<EventLog<ErrorEvents>> errors;
  void SetUp() override {
    LoadingTest::SetUp();
    // A 30 s turn makes the watch limit 60 s, the number the waits in the tests below are built
    // around. It must be set before InitShowGameState, which computes the limit.
    GameConfiguration::gameTurnDurationInSeconds(30);
    GameConfiguration::placingTurnDurationInSeconds(30);
    timeOuts = std::make_unique<CommandLog<TimedActionTimeOutCommand>>();
    handovers = std::make_unique<EventLog<OnPlayingGameWithAI>>();
    errors = std::make_unique<EventLog<ErrorEvents>>();
    scene->controller = controller;
    scene->InitShowGameState();
  }
  // Moves only the clock. The watch acts when ShowGameState is called, so time passing alone
  // triggers nothing.
  void Wait(double seconds) { h.clock().Advance(seconds); }
  void ToPlacement() { controller->startState->Complete(); }
  // Completes start and placement in order so that the game loop is the current state, then sets
  // the move step by hand, because no one steps the controller into it.
  void ToMoveStep() {
    ToPlacement();
    controller->placeFigureState->Complete();
    controller->gameLoopState->_movePuckState = std::make_shared<MovePuckState>();
  }
  // The watch's own events written since the last call (name, subject, body).
  std::vector<std::array<std::string, 3>> Stuck() {
    std::vector<std::array<std::string, 3>> stuck;
    for (const auto& e : links.events)
      if (e[0].rfind("ShowGameState_", 0) == 0) stuck.push_back(e);
    links.events.clear();
    return stuck;
  }
  std::vector<std::string> Written() {
    std::vector<std::string> names;
    for (const auto& e : Stuck()) names.push_back(e[0]);
    return names;
  }
};

TEST_F(WatchTest, TheLimitIsTwiceTheTurnOr45AndSetOncePerScene) {
  // (turn seconds, limit)
  for (auto [turn, limit] : std::vector<std::pair<float, int>>{{30, 60}, {22.7f, 45}, {0, 45}, {0.4f, 45}}) {
    GameConfiguration::gameTurnDurationInSeconds(turn);
    // Zero stands for "not set yet"; without this the limit of the previous round would be kept.
    scene->delaiToAI = 0;
    scene->InitShowGameState();
    EXPECT_EQ(scene->delaiToAI, limit) << turn;
  }
  GameConfiguration::gameTurnDurationInSeconds(10);
  // Non-zero values make the reset visible: InitShowGameState keeps the limit but sets the three
  // counters back.
  scene->firstTime = scene->firstTimeStarting = scene->firstTimePlace = 3;
  scene->InitShowGameState();
  EXPECT_EQ(scene->delaiToAI, 45) << "kept once set";
  EXPECT_EQ(scene->firstTime + scene->firstTimeStarting + scene->firstTimePlace, 0u);
}

TEST_F(WatchTest, TheReportInOrderAndTheQuietCases) {
  // ordered_json keeps insertion order, so comparing the dumped text checks the order of the
  // fields too; a plain json object would sort them.
  EXPECT_EQ(nlohmann::ordered_json::parse(scene->ShowGameState()).dump(),
            nlohmann::ordered_json({{"Scores", "0:0"},
                                    {"TimeLeft", "no game timer"},
                                    {"opponentLeft", "False"},
                                    {"useAI", "False"},
                                    {"gameCurrentState", "StartState"},
                                    {"GetCurrentStateMessage", controller->GetCurrentStateMessage()}})
                .dump());
  EXPECT_TRUE(h.capture().Contains("<color=green>GrabInformation UtcNow:</color>2026-01-01T00:00:00.000Z"));
  // 125 s is 2 minutes and 5 seconds, shown as "02:05". The timer is created only now, because the
  // first report needs it absent.
  GameConfiguration::gameMaxDurationInSeconds(125);
  engine::GameObject::Create("Timer")->AddComponent<GameTimer>();
  ASSERT_NE(GameTimer::Find(), nullptr);
  EXPECT_EQ(nlohmann::json::parse(scene->ShowGameState())["TimeLeft"], "02:05");

  // Far past every limit: nothing acts in a tutorial or without a controller.
  Wait(1000);
  DiceAutoCorrection::Current().AutoCorrectionOnTutorial = true;
  EXPECT_EQ(scene->ShowGameState(), "In tutorial");
  DiceAutoCorrection::Current().AutoCorrectionOnTutorial = false;
  scene->controller.reset();
  EXPECT_EQ(scene->ShowGameState(), "Not Started Controller");
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(handovers->size(), 0u);
  EXPECT_EQ(timeOuts->count, 0);
}

TEST_F(WatchTest, AStuckStartHandsTheMatchToTheComputerAtEveryCallPastTheLimit) {
  scene->ShowGameState();
  // Exactly at the limit nothing happens: the wait must be greater than 60 s, which the extra 0.01
  // s below achieves.
  Wait(60);
  scene->ShowGameState();
  EXPECT_EQ(handovers->size(), 0u) << "not later than the limit yet";
  Wait(0.01);
  // Each call hands over again because the start step never changes. The number in the event name
  // rises with the calls and stops at 5, so the sixth and seventh share a name.
  for (int i = 0; i < 7; ++i) scene->ShowGameState();
  EXPECT_EQ(handovers->size(), 7u);
  EXPECT_EQ(Written(), (std::vector<std::string>{"ShowGameState_StuckEvent_Start_0", "ShowGameState_StuckEvent_Start_1",
                                                 "ShowGameState_StuckEvent_Start_2", "ShowGameState_StuckEvent_Start_3",
                                                 "ShowGameState_StuckEvent_Start_4", "ShowGameState_StuckEvent_Start_5",
                                                 "ShowGameState_StuckEvent_Start_5"}));
  EXPECT_EQ(timeOuts->count, 0);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "<color=red>We got a problem with StartState:</color>"));
}

TEST_F(WatchTest, APlacementWithoutANewFigureFor39SecondsIsTimedOutAndHandedOver) {
  ToPlacement();
  controller->placeFigureState->Add(std::make_shared<Queued>());
  scene->ShowGameState();  // a new step
  scene->ShowGameState();  // the queued turns counted
  Wait(30);
  scene->ShowGameState();
  // One figure more: the wait starts again, so 68.9 s after the start nothing acts.
  controller->placeFigureState->Add(std::make_shared<Queued>());
  scene->ShowGameState();
  EXPECT_EQ(scene->OnBoardCount, 2);
  // The new figure came at 30 s, so this is 68.9 s into the step but only 38.9 s into the wait.
  // 68.9 is past the 60 s limit of the other steps, so placement goes by its own wait. The next
  // 0.2 s bring it to 39.1 and it acts.
  Wait(38.9);
  scene->ShowGameState();
  EXPECT_EQ(timeOuts->count, 0);
  EXPECT_EQ(handovers->size(), 0u);
  Wait(0.2);
  scene->ShowGameState();
  EXPECT_EQ(timeOuts->count, 1);
  EXPECT_EQ(handovers->size(), 1u);
  auto stuck = Stuck();
  ASSERT_EQ(stuck.size(), 1u);
  EXPECT_EQ(stuck[0][0], "ShowGameState_StuckEvent_Place_0");
  // Only the beginning is compared, since the full state report follows it in the subject.
  EXPECT_EQ(stuck[0][1].rfind("We got a problem PlaceAllFiguresState::PlaceAllFiguresState:{\"Scores\"", 0), 0u) << stuck[0][1];
  EXPECT_EQ(stuck[0][2], "");
  // Still stuck: it acts again at the next call.
  scene->ShowGameState();
  EXPECT_EQ(timeOuts->count, 2);
  EXPECT_EQ(Written(), (std::vector<std::string>{"ShowGameState_StuckEvent_Place_1"}));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "<color=red> PlaceAllFiguresState:</color>2"));
}

TEST_F(WatchTest, AStuckMoveStepTimesOutAtEveryCallAndTheFourthHandsOver) {
  ToMoveStep();
  scene->ShowGameState();
  // Just past the 60 s limit. The clock then stands still, so the calls below differ only in the
  // watch's own counter.
  Wait(60.01);
  for (int call = 1; call <= 4; ++call) {
    scene->ShowGameState();
    EXPECT_EQ(timeOuts->count, call);
    ASSERT_EQ(errors->size(), static_cast<size_t>(call));
    EXPECT_EQ(errors->seen.back()->Code, ErrorCodes::TimeOutOnGameState);
    EXPECT_EQ(errors->seen.back()->Message, "We got a problem with:MovePuckState");
    EXPECT_EQ(handovers->size(), call < 4 ? 0u : 1u) << call;
  }
  // The counter is carried over into the next step and numbers the skip events below, which
  // therefore start at 5.
  EXPECT_EQ(scene->firstTime, 5u);
  auto stuck = Stuck();
  ASSERT_EQ(stuck.size(), 4u);
  EXPECT_EQ(stuck[0][1].rfind("We got a problem::60:MovePuckState:{", 0), 0u) << stuck[0][1];
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stuck[i][0], "ShowGameState_StuckEvent_" + std::to_string(i));
  // The error reports handed the side to the computer: from now on a move step within the limit
  // is timed out at every call.
  ASSERT_TRUE(scene->UseAI());
  // Setting the inner choice changes the current step, so the next call only notes it. The calls
  // after that time it out although no time has passed, because the counter is high and the
  // computer plays.
  controller->gameLoopState->_movePuckState->chooseMoveState =
      std::make_shared<ChooseMovePositionState>(TutorialSteps::none, BoardPosition::NONE, false);
  scene->ShowGameState();  // a new step
  EXPECT_EQ(timeOuts->count, 4);
  scene->ShowGameState();
  scene->ShowGameState();
  EXPECT_EQ(timeOuts->count, 6);
  EXPECT_EQ(Written(), (std::vector<std::string>{"ShowGameState_StuckEvent_TimeJumpSkip_5", "ShowGameState_StuckEvent_TimeJumpSkip_6"}));
  // A skip times the step out without publishing an error, so the count stays at the four from the
  // stuck calls.
  EXPECT_EQ(errors->size(), 4u);
}

TEST_F(WatchTest, OnlyMoveStepsAreWatchedAndTheSkipNeedsAComputerPlayer) {
  ToMoveStep();
  // Without a computer player a high counter does not skip.
  scene->firstTime = 4;
  scene->ShowGameState();
  scene->ShowGameState();
  EXPECT_EQ(timeOuts->count, 0);
  // Another step of the loop is never acted on.
  controller->gameLoopState->_movePuckState->Complete();
  controller->gameLoopState->_faceoffState = std::make_shared<FaceoffState>();
  scene->ShowGameState();
  Wait(1000);
  scene->ShowGameState();
  EXPECT_EQ(timeOuts->count, 0);
  EXPECT_TRUE(Written().empty());
}

}  // namespace
