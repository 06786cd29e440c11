// The game as a new player meets it, headless and by injected gestures only: the start-up against
// the embedded backend (sign-in, then "Menu"), the launch's training match, which for a new profile
// is the tutorial match, played through its overlays to the result panel and home, then a normal
// training match played to its end and its result panel. Nothing is drawn but the screenshots
// taken at fixed points of the run (kept under screenshots/ in the test's build folder): the
// tutorial overlay with its hand, over the chooser and over the figure card, then in the training
// match the placement, a roll, an aim, the swap phase, the goalie panel, and the result panel of
// each match. The first run is at 1080x1920, the second, which must give the same matches, at
// 1080x2340.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/boot.h"
#include "app/embedded_backend.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/core/subscriptions.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/user.h"
#include "match/scene/end_game_presentation_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "match/scene/dice_component.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/game_ui_manager.h"
#include "match/scene/goaler_player_panel.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/swap_players_panel.h"
#include "match/scene/touch_icon_panel.h"
#include "match/scene/tutorial_message_panel.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/play_panel.h"
#include "platform/engine/headless.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "platform/temp_folder.h"
#include "server/backend_server.h"
#include "server/database.h"
#include "support/gesture_driver.h"
#include "support/log_lines.h"

namespace {

using MirellFramework::ApplicationController;

std::string CurrentScene() {
  MirellFramework::SceneManager* m = ApplicationController::CurrentSceneManager();
  return m ? m->SceneName() : "";
}
bool AtMenu() { return CurrentScene() == "Menu" && !ApplicationController::Instance()->transitionRunning(); }

// The diagnostic lines the game logs above info level by design, from the sign-in to the menu and
// through a match; any other warning or error is a fault.
const std::vector<std::string> kDiagnostics = {
    "LoadLanguageFile:", "<color=", "create date", "WriteEvent posted successfully.", "Loadedchallenges",
    "UserChallengeDataJson Loaded", "HandleChallenges:", "BuildChallenge:", "BuildAndChallenge adding",
    "ChallengeMonitorObject Init", "SetActiveChallenge", "PlayfabManager CallUserBack", "PushStatsWithUpdate",
    "GetPlayerStatistics Detection", "GetPlayerStatistics : name:", "Detect stats flusher:", "UpdatePlayerStatistics:",
    "RefreshCups:",
    "LeaderBoardChecking", "UserDataManager.changing :", "arenaIndex:", "_cups change:", "StartGameCommand",
    "StartState: isCancelled  Execute False",
    "SetNextRandomSeedValue", "Macth RegisterHandler", "bonusParameters type:", "ShowOwnedFiguresList",
    "MatchManager OnDiceRollDoneEvent", "Clear PlayerType", "Dices to show", "BeginDicesRollEvent", "SkillEvent:",
    "givenFigure givenFigureLoaded", "PlayerDicesRollState", "SetInfo :", "HandleClickedDice", "AutoClick On:",
    "Print Macth", "Macth skill proxy:", "Match skill owner:", "Macth Board:", "Create Board Data", "MOVING PUCK",
    "ChooseFaceOffPositionCommand", "Get Winner :", "IsShutout :", ":IsWantedResult:", "UserChallenge current",
    "UpdateChallenge Started:", "SaveUserChallengeData", "CheckActiveQuests", "ChallengeCompleted",
    "Challenge Completed:", "LogoEvent:", "Check sync", "SwapPlayer", "Loaded Scene  Top Menu :",
    "updateChallengeNotif :", "_notifNumber:", "ShowTimer: start", "ChallengeEvent element is mine:", "SetPlaceHolderOver:",
    // The starter bundle is an item of the inventory, not a figure.
    "<color=green>item not found 1000:</color>"};

std::vector<std::string> Unexpected(const std::vector<engine::LogEntry>& log) {
  return testing_support::UnexpectedLines(log, kDiagnostics);
}

// The scenes in the order they showed, and the device time of each end of a match.
class Watch : public engine::Behaviour, public MirellFramework::IEventHandler<EndGameEvent> {
 public:
  std::vector<std::string> scenes;
  std::vector<double> ends;
  void Handle(EndGameEvent&) override { ends.push_back(engine::Device::Current().time().realtimeSinceStartup()); }
  void Note() {
    const std::string scene = CurrentScene();
    if (!scene.empty() && (scenes.empty() || scenes.back() != scene)) scenes.push_back(scene);
  }
  const char* TypeName() const override { return "Watch"; }

 protected:
  void Awake() override { subscriptions_.Subscribe<EndGameEvent>(this); }
  void Update() override { Note(); }

 private:
  MirellFramework::Subscriptions subscriptions_;
};


// Takes each screenshot once, in the first frame after its condition has held for its delay:
// the renderer draws that frame only.
class Camera : public engine::Behaviour {
 public:
  struct Shot {
    std::string name;
    std::function<bool()> when;
    double delay = 0;
    double since = -1;
    bool taken = false;
  };
  std::vector<Shot> shots;
  engine::SoftwareRenderer* renderer = nullptr;
  std::string shape;
  std::vector<std::string> taken;
  const char* TypeName() const override { return "Camera"; }

 protected:
  void Update() override {
    // The frame drawn last is written; the next ones are not drawn.
    if (drawing_) {
      engine::UiSystem::Current().SetRenderer(nullptr);
      drawing_ = false;
    }
  }
  void LateUpdate() override {
    const double now = engine::Device::Current().time().realtimeSinceStartup();
    for (Shot& shot : shots) {
      if (shot.taken) continue;
      if (!shot.when()) {
        shot.since = -1;
        continue;
      }
      if (shot.since < 0) shot.since = now;
      if (now - shot.since + 1e-6 < shot.delay || drawing_) continue;
      shot.taken = true;
      std::filesystem::create_directories("screenshots");
      engine::UiSystem::Current().SetRenderer(renderer);
      renderer->SaveNextFrame("screenshots/" + shot.name + "_" + shape + ".png");
      taken.push_back(shot.name);
      drawing_ = true;
    }
  }

 private:
  bool drawing_ = false;
};

bool OwnerTraining() {
  GameSceneManager* scene = GameSceneManager::CurrentOrNull();
  return scene && !scene->isTutorial;
}
bool OwnersState(UIState state) {
  GameUIManager* ui = GameUIManager::CurrentOrNull();
  return ui && ui->currentUIState() == state && ui->playerTurn() == PlayerType::OWNER;
}
template <class P>
bool Open(P* panel) {
  return panel && panel->isOpen();
}

// The fixed points of the run.
std::vector<Camera::Shot> Shots() {
  auto tutorialHand = [] {
    TutorialMessagePanel* t = TutorialMessagePanel::CurrentOrNull();
    return Open(t) && t->swipePanel && t->swipePanel->swipeIcon && t->swipePanel->swipeIcon->gameObject()->activeInHierarchy();
  };
  return {
      {"e2e_tutorial_hand", [=] { return tutorialHand() && !Open(FigureStatsCardPanel::CurrentOrNull()); }, 0.8},
      {"e2e_tutorial_card",
       [] {
         TutorialMessagePanel* t = TutorialMessagePanel::CurrentOrNull();
         for (FigureStatsCardPanel* card : engine::Device::Current().world().FindObjectsOfType<FigureStatsCardPanel>())
           if (card->isOpen() && Open(t) && t->blockingImage->enabled()) return true;
         return false;
       },
       0},
      {"e2e_placement",
       [] {
         FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull();
         return OwnerTraining() && chooser && chooser->_currentPlayerType == PlayerType::OWNER &&
                chooser->offset() >= chooser->height() && GameCore::instance().placedFigures[PlayerType::OWNER].size() >= 2;
       },
       0},
      {"e2e_roll",
       [] {
         if (!OwnerTraining()) return false;
         for (DiceComponent* die : engine::Device::Current().world().FindObjectsOfType<DiceComponent>())
           if (die->currentPlayerType == PlayerType::OWNER && die->gameObject()->activeInHierarchy()) return true;
         return false;
       },
       0.5},
      {"e2e_aim",
       [] {
         PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull();
         return OwnerTraining() && OwnersState(UIState::ChooseMovePosition) && board && board->arrowActionTransform &&
                board->arrowActionTransform->activeInHierarchy();
       },
       0},
      {"e2e_swap", [] { return OwnerTraining() && OwnersState(UIState::SwapPlayers); }, 0},
      {"e2e_goalie",
       [] {
         if (!OwnerTraining()) return false;
         for (GoalerPlayerPanel* p : engine::Device::Current().world().FindObjectsOfType<GoalerPlayerPanel>(true))
           if (p->isOpen()) return true;
         return false;
       },
       0},
      {"e2e_result_tutorial", [] { return !OwnerTraining() && Open(EndGamePresentationPanel::CurrentOrNull()); }, 0.4},
      {"e2e_result_training", [] { return OwnerTraining() && Open(EndGamePresentationPanel::CurrentOrNull()); }, 0.4},
  };
}

// One match as the run saw it.
struct Match {
  bool tutorial = false;
  std::array<int, 2> scores{0, 0};
  // The gestures of the match, in order.
  std::vector<std::string> gestures;
  int ownerTimeOuts = 0;
  bool clockWentUp = false;
  float clockAtEnd = -1;
  // Seconds from EndGameEvent, and from the start of the end state, to the open result panel.
  double openedAfterEnd = -1, openedAfterEndState = -1;
  bool timeUp = false;
  // The result panel.
  bool ownerPanel = false, proxyPanel = false, tiePanel = false, rewardPanel = true;
  std::string winnerScore, loserScore, ownerBanner, proxyBanner, tickets, cups, mvpTickets;
  float ownerNameY = 0, proxyNameY = 0;
  // The owner's tickets and the server's rows of the match.
  int ticketsBefore = 0, ticketsAfter = 0;
  int64_t ledgerRows = -1;
  std::vector<std::string> matchFinished;
  bool proxyGoneAfterHome = false;
  bool tutorialSeenAfter = false;
};

struct Journey {
  std::vector<std::string> scenes, screenshots;
  std::vector<Match> matches;
  std::vector<engine::LogEntry> log;
  std::vector<engine::Resources::Miss> misses;
};

class Game {
 public:
  Game(testing_support::TempFolder& dir, int width, int height) : dir_(dir), width_(width), height_(height) {}

  Journey Play() {
    Journey out;
    std::string why;
    boot::Backend backend = boot::StartEmbeddedBackend(dir_ / "backend", HOCKEY_DATA_DIR, &why, 0);
    EXPECT_FALSE(backend.baseUrl.empty()) << why;
    if (backend.baseUrl.empty()) return out;
    backend_ = &backend;
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    o.dataFolder = dir_ / "player";
    o.shuffleSeed = 11;
    o.facts.screenWidth = width_;
    o.facts.screenHeight = height_;
    engine::HeadlessDevice h(o);
    engine::DeviceScope scope(h.device());
    auto& configuration = engine::services::LocalConfiguration::Current();
    configuration.backendUrl = backend.baseUrl;
    h.device().Set<engine::services::BackendClient>(
        std::make_shared<engine::services::HttpBackendClient>(configuration.backendUrl, 5));
    // As `hockey --training` starts.
    boot::InstallApplication(h.device());
    PlayPanel::PlayTrainingAtMenu(std::nullopt);
    engine::GameObject* watcher = engine::GameObject::Create("Watch");
    engine::DontDestroyOnLoad(watcher);
    Watch* watch = watcher->AddComponent<Watch>();
    engine::SoftwareRenderer renderer(width_, height_);
    Camera* camera = watcher->AddComponent<Camera>();
    camera->renderer = &renderer;
    camera->shape = std::to_string(width_) + "x" + std::to_string(height_);
    camera->shots = Shots();
    testing_support::GestureDriver driver(h);

    // The sign-in, the menu, and the launch's match: the tutorial.
    EXPECT_TRUE(InRealTime(h, [] { return CurrentScene() == "Game"; }, 30)) << "scene " << CurrentScene();
    out.matches.push_back(PlayMatch(h, driver, *watch, false));
    // The training button's transition (the play page has no button yet): a normal match, in
    // which one turn of OWNER runs out.
    PlayPanel::PlayTraining();
    EXPECT_TRUE(InRealTime(h, [] { return CurrentScene() == "Game"; }, 30)) << "scene " << CurrentScene();
    out.matches.push_back(PlayMatch(h, driver, *watch, true));

    watch->Note();
    out.scenes = watch->scenes;
    out.screenshots = camera->taken;
    engine::UiSystem::Current().SetRenderer(nullptr);
    out.log = h.capture().Entries();
    out.misses = h.device().resources().misses();
    backend_ = nullptr;
    return out;
  }

 private:
  // Steps frames until `done`, for at most `seconds` of real time (the backend answers on its own
  // threads).
  static bool InRealTime(engine::HeadlessDevice& h, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h.StepFrame();
    }
    return true;
  }

  // Rows of a table of the server (its only player is the one signed in).
  int64_t Rows(const std::string& table, const std::string& where = "") {
    auto lease = backend_->embedded->database().Acquire();
    auto row = lease->Query("SELECT COUNT(*) FROM " + table + where);
    row.Next();
    return row.Int(0);
  }
  std::vector<std::string> MatchFinishedEvents() {
    std::vector<std::string> out;
    auto lease = backend_->embedded->database().Acquire();
    auto row = lease->Query("SELECT subject || ' | ' || body FROM player_events WHERE event_name = 'MatchFinished' ORDER BY received_at");
    while (row.Next()) out.push_back(row.Text(0));
    return out;
  }

  static double Now() { return engine::Device::Current().time().realtimeSinceStartup(); }

  Match PlayMatch(engine::HeadlessDevice& h, testing_support::GestureDriver& driver, Watch& watch, bool letATurnRunOut) {
    Match m;
    const size_t gesturesBefore = driver.done.size();
    const size_t eventsBefore = MatchFinishedEvents().size();
    const int64_t ledgerBefore = Rows("currency_ledger");
    User* owner = ApplicationController::Registry().Resolve<User>("OWNER");
    m.ticketsBefore = owner ? owner->tickets() : -1;
    GameSceneManager* scene = nullptr;
    EXPECT_TRUE(h.StepUntil([&] { return (scene = GameSceneManager::CurrentOrNull()) != nullptr; }, 600));
    if (!scene) return m;
    m.tutorial = scene->isTutorial;

    const size_t ends = watch.ends.size();
    int frames = 0;
    float lastClock = -1;
    // 0: waiting for a turn of OWNER to let run out, 1: letting it run out, 2: done.
    int runOut = letATurnRunOut ? 0 : 2;
    int timeOutsBefore = 0;
    double endStateStarted = -1;
    const int timeUpsBefore = h.capture().Count(engine::LogLevel::Info, "DoGameTimeOut");
    const int endStatesBefore = h.capture().Count(engine::LogLevel::Info, "EndGameState started");
    while (watch.ends.size() == ends && frames < 60 * 60 * 20) {
      h.StepFrame();
      ++frames;
      const float clock = MatchClockSecondsLeft();
      if (clock >= 0 && lastClock >= 0 && clock > lastClock + 1e-4f) m.clockWentUp = true;
      if (clock >= 0) lastClock = clock;
      GameUIManager* ui = GameUIManager::CurrentOrNull();
      GameTimer* timer = GameTimer::Find();
      if (runOut == 0 && ui && timer && ui->currentUIState() == UIState::ChooseMovePosition &&
          ui->playerTurn() == PlayerType::OWNER && timer->timedActionEnabled() && driver.done.size() > gesturesBefore + 20) {
        driver.answering = false;
        timeOutsBefore = h.capture().Count(engine::LogLevel::Info, "TimedActionTimeOutCommand:");
        runOut = 1;
      } else if (runOut == 1 && timer && !timer->timedActionEnabled()) {
        driver.answering = true;
        runOut = 2;
      }
      driver.Act();
    }
    EXPECT_EQ(watch.ends.size(), ends + 1) << "the match ended";
    m.clockAtEnd = lastClock;
    m.ownerTimeOuts = h.capture().Count(engine::LogLevel::Info, "TimedActionTimeOutCommand:") - timeOutsBefore;
    if (watch.ends.size() == ends) return m;
    m.timeUp = h.capture().Count(engine::LogLevel::Info, "DoGameTimeOut") > timeUpsBefore;

    EndGamePresentationPanel* panel = nullptr;
    EXPECT_TRUE(h.StepUntil([&] {
      if (endStateStarted < 0 && h.capture().Count(engine::LogLevel::Info, "EndGameState started") > endStatesBefore)
        endStateStarted = Now();
      panel = EndGamePresentationPanel::CurrentOrNull();
      return panel && panel->isOpen();
    }, 600));
    if (!panel) return m;
    m.openedAfterEnd = Now() - watch.ends.back();
    m.openedAfterEndState = Now() - endStateStarted;
    m.scores = GameCore::instance().scores;
    m.ownerPanel = panel->_ownerWinnerPanel->activeSelf();
    m.proxyPanel = panel->_proxyWinnerPanel->activeSelf();
    m.tiePanel = panel->_tiePanel->activeSelf();
    m.winnerScore = panel->_winnerScore->text;
    m.loserScore = panel->_loserScore->text;
    m.ownerBanner = panel->_ownerBannerScore->text;
    m.proxyBanner = panel->_proxyBannerScore->text;
    m.tickets = panel->_rewardTicketsText->text;
    m.cups = panel->_rewardCupsText->text;
    m.mvpTickets = panel->_mvpRewardTickets->text;
    m.rewardPanel = panel->_rewardPanelImage->gameObject()->activeSelf();
    m.ownerNameY = panel->_ownerUsername->gameObject()->rectTransform().anchoredPosition.y;
    m.proxyNameY = panel->_proxyUsername->gameObject()->rectTransform().anchoredPosition.y;

    // The result's event reaches the server.
    InRealTime(h, [&] { return MatchFinishedEvents().size() > eventsBefore; }, 10);
    h.StepFrames(10);
    const std::vector<std::string> events = MatchFinishedEvents();
    m.matchFinished.assign(events.begin() + static_cast<long>(std::min(eventsBefore, events.size())), events.end());
    m.ledgerRows = Rows("currency_ledger") - ledgerBefore;
    m.ticketsAfter = owner ? owner->tickets() : -1;
    m.tutorialSeenAfter = owner && owner->HasSeenRequiredTutorialStep(TutorialSteps::allRequired);

    // Home, by the panel's button.
    h.StepFrames(30);
    driver.Tap(panel->_homeButton->gameObject());
    EXPECT_TRUE(InRealTime(h, [] { return AtMenu(); }, 30)) << "scene " << CurrentScene();
    m.proxyGoneAfterHome = ApplicationController::Registry().Resolve<User>("PROXY") == nullptr;
    m.gestures.assign(driver.done.begin() + static_cast<long>(gesturesBefore), driver.done.end());
    return m;
  }

  testing_support::TempFolder& dir_;
  int width_, height_;
  boot::Backend* backend_ = nullptr;
};

int Count(const std::vector<std::string>& gestures, const std::string& prefix) {
  return static_cast<int>(std::count_if(gestures.begin(), gestures.end(), [&](const std::string& g) { return g.rfind(prefix, 0) == 0; }));
}

Journey PlayJourney(int width, int height) {
  testing_support::TempFolder dir;
  return Game(dir, width, height).Play();
}

TEST(EndToEnd, ANewPlayerSignsInPlaysTheTutorialThenATrainingMatchByGesturesAloneAndTheSameSeedsGiveTheSameJourney) {
  const Journey run = PlayJourney(1080, 1920);
  EXPECT_EQ(run.scenes, (std::vector<std::string>{"Connection", "Menu", "DummyScene", "Game", "DummyScene", "Menu",
                                                  "DummyScene", "Game", "DummyScene", "Menu"}));
  ASSERT_EQ(run.matches.size(), 2u);
  const Match& tutorial = run.matches[0];
  const Match& training = run.matches[1];

  // The tutorial: its messages tapped through, a card read before the first placement.
  EXPECT_TRUE(tutorial.tutorial);
  EXPECT_GE(Count(tutorial.gestures, "tutorial tap"), 10);
  EXPECT_EQ(Count(tutorial.gestures, "card"), 1);
  EXPECT_EQ(Count(tutorial.gestures, "place"), 6);
  EXPECT_TRUE(tutorial.tutorialSeenAfter);

  // The normal match: every kind of answer, and one turn of OWNER left to run out.
  EXPECT_FALSE(training.tutorial);
  EXPECT_EQ(Count(training.gestures, "tutorial tap"), 0);
  EXPECT_EQ(Count(training.gestures, "place"), 6);
  for (const char* kind : {"faceoff", "move", "die", "swap", "skip", "goalie", "message tap"})
    EXPECT_GE(Count(training.gestures, kind), 1) << kind;
  EXPECT_EQ(training.ownerTimeOuts, 1);

  for (const Match& m : run.matches) {
    SCOPED_TRACE(m.tutorial ? "the tutorial" : "the training match");
    EXPECT_FALSE(m.clockWentUp);
    // The result panel opens 2 s after the end state starts: at EndGameEvent when a side reaches
    // the score cap, after the time-up message when the clock ran out.
    EXPECT_NEAR(m.openedAfterEndState, 2.0, 0.02);
    EXPECT_GE(m.openedAfterEnd, 2.0);
    if (m.timeUp) {
      EXPECT_LT(m.clockAtEnd, 0.1f);
    }
    const int owner = m.scores[0], proxy = m.scores[1];
    EXPECT_EQ(m.ownerPanel, owner > proxy);
    EXPECT_EQ(m.proxyPanel, proxy > owner);
    EXPECT_EQ(m.tiePanel, owner == proxy);
    EXPECT_EQ(m.winnerScore, std::to_string(std::max(owner, proxy)));
    EXPECT_EQ(m.loserScore, std::to_string(std::min(owner, proxy)));
    EXPECT_EQ(m.ownerBanner, std::to_string(owner));
    EXPECT_EQ(m.proxyBanner, std::to_string(proxy));
    // The winner's name sits under its logo, the loser's lower; both lower in a draw.
    EXPECT_EQ(m.ownerNameY, owner > proxy ? -50.0f : -85.0f);
    EXPECT_EQ(m.proxyNameY, proxy > owner ? -50.0f : -85.0f);
    // A training match rewards nothing.
    EXPECT_FALSE(m.rewardPanel);
    EXPECT_EQ(m.tickets, "");
    EXPECT_EQ(m.cups, "");
    EXPECT_EQ(m.mvpTickets, "");
    EXPECT_EQ(m.ticketsAfter, m.ticketsBefore);
    EXPECT_EQ(m.ledgerRows, 0);
    ASSERT_EQ(m.matchFinished.size(), 1u);
    const std::string subject = owner > proxy ? "User won" : proxy > owner ? "Opponent won" : "Draw";
    EXPECT_EQ(m.matchFinished[0].substr(0, m.matchFinished[0].find(" | ")), subject);
    EXPECT_NE(m.matchFinished[0].find("Score: " + std::to_string(owner) + " / " + std::to_string(proxy)), std::string::npos);
    EXPECT_NE(m.matchFinished[0].find("USEDAI: True, opponentLeft:False Kind: training"), std::string::npos);
    EXPECT_TRUE(m.proxyGoneAfterHome);
  }
  for (const std::string& line : Unexpected(run.log)) ADD_FAILURE() << "unexpected: " << line;
  for (const auto& miss : run.misses) ADD_FAILURE() << "missing " << miss.kind << ": " << miss.path;
  const std::vector<std::string> everyShot = {"e2e_tutorial_hand", "e2e_tutorial_card", "e2e_placement", "e2e_roll",
                                              "e2e_aim", "e2e_swap", "e2e_goalie", "e2e_result_tutorial",
                                              "e2e_result_training"};
  std::vector<std::string> shots = run.screenshots;
  std::sort(shots.begin(), shots.end());
  std::vector<std::string> wanted = everyShot;
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(shots, wanted);

  const Journey again = PlayJourney(1080, 2340);
  ASSERT_EQ(again.matches.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(again.matches[i].scores, run.matches[i].scores) << "match " << i;
    EXPECT_EQ(again.matches[i].gestures, run.matches[i].gestures) << "match " << i;
  }
  EXPECT_EQ(again.screenshots.size(), everyShot.size());
}

}  // namespace
