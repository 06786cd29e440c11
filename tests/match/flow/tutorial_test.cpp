// The tutorial script of a move, driven headlessly: the step of each move with its
// preset target and message chain, the preset faces of both rolls, the marks on the profiles,
// the shot-from-defense tie, the interception that turns into the swap step, and the two mends:
// redraws end after tutorial::kMaxTutorialDraws draws (deterministically), and a shot-from-defense
// duel whose counts differ is decided by the normal rule.

#include <gtest/gtest.h>

#include <deque>

#include "framework/core/event_dispatcher.h"
#include "framework/events/application_events.h"
#include "match/flow/ai_player.h"
#include "match/flow/move_puck_state.h"
#include "match/flow/tutorial_script.h"
#include "match/model/match_record.h"
#include "match_scene_fixture.h"

namespace {

using BP = BoardPosition;
using S = TutorialSteps;
using MirellFramework::ApplicationController;
constexpr Dice P = Dice::WINNING, L = Dice::LOSING;

template <class C>
void Send(C command) {
  ApplicationController::Commands().Execute(command);
}

// Answers the turns as a player would, one frame after they are asked: the moves of a script
// (nothing when it is empty) and the picks of a script, else the first candidate.
struct Driver : MirellFramework::IEventHandler<ChooseMovePositionEvent>, MirellFramework::IEventHandler<ShowIntervenantEvent> {
  std::deque<BP> moves;
  std::deque<BP> picks;
  bool proxyPicks = true;  // false: the computer player picks for PROXY
  std::vector<std::function<void()>> pending;
  Driver() {
    ApplicationController::Events().Subscribe<ChooseMovePositionEvent>(this);
    ApplicationController::Events().Subscribe<ShowIntervenantEvent>(this);
  }
  ~Driver() override {
    if (!engine::Device::CurrentOrNull()) return;
    ApplicationController::Events().Unsubscribe<ChooseMovePositionEvent>(this);
    ApplicationController::Events().Unsubscribe<ShowIntervenantEvent>(this);
  }
  void Handle(ChooseMovePositionEvent& e) override {
    if (moves.empty()) return;
    BP target = moves.front();
    moves.pop_front();
    PlayerType side = GameCore::GameGetPlayerType(e.puckPosition);
    pending.push_back([side, target] { Send(MovePuckCommand(side, target)); });
  }
  void Handle(ShowIntervenantEvent& e) override {
    if (e.playerType == PlayerType::PROXY && !proxyPicks) return;
    BP pick = e.intervenantsPosition.front();
    if (!picks.empty()) {
      pick = picks.front();
      picks.pop_front();
    }
    PlayerType side = e.playerType;
    pending.push_back([side, pick] { Send(ChooseIntervenantCommand(side, pick)); });
  }
  void Flush() {
    auto now = std::move(pending);
    pending.clear();
    for (auto& f : now) f();
  }
};

// The faces each roll of a possession was given, with the step it was given under.
struct Roll {
  PlayerType side;
  bool holder;
  std::optional<std::vector<Dice>> preset;
  TutorialSteps step;
  BP intervenant;
};
struct Rolls : MirellFramework::IEventHandler<BeginDicesRollEvent> {
  std::vector<Roll> seen;
  MovePuckState* state = nullptr;
  Rolls() { ApplicationController::Events().Subscribe<BeginDicesRollEvent>(this); }
  ~Rolls() override {
    if (engine::Device::CurrentOrNull()) ApplicationController::Events().Unsubscribe<BeginDicesRollEvent>(this);
  }
  void Handle(BeginDicesRollEvent& e) override {
    if (!state) return;
    bool holder = e.playerType == state->currentPuckHolder();
    seen.push_back({e.playerType, holder, holder ? state->puckHolderPresetDices : state->intervenantPresetDices,
                    state->currentTutorial, state->currentIntervenantPosition()});
  }
  std::vector<Roll> Of(bool holder) const {
    std::vector<Roll> out;
    for (const Roll& r : seen)
      if (r.holder == holder) out.push_back(r);
    return out;
  }
};

// A tutorial text as it showed: blocking (tap to go on) or an instruction, and where.
struct Shown {
  std::string text;
  bool blocking;
  int y;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << "{" << s.text << (s.blocking ? ", blocking, " : ", instruction, ") << s.y << "}";
}

constexpr int kCenter = 0, kTop = 700, kBottom = -700;

class TutorialTest : public MatchSceneTest {
 protected:
  Driver driver;
  Rolls rolls;
  std::vector<Shown> texts;
  bool autoTap = true;
  // Faces a test gives in place of the script's (none: the script's).
  std::deque<std::optional<std::vector<Dice>>> holderFaces, intervenantFaces;

  void SetUp() override {
    MatchSceneTest::SetUp();
    FillBoard();
    scene->isTutorial = true;
    owner->SetTutorials(Tutorials::none);
    proxy->SetTutorials(Tutorials::none);
    // What the placement and the faceoff of the tutorial have taught before the first move.
    See({S::placeFigure, S::checkFigureStats, S::faceoffDiceRoll, S::faceoffPuckPosition});
  }
  void See(std::initializer_list<S> steps) {
    for (S s : steps) owner->AddSeenTutorialStep(s);
  }
  // A new board model with its seed, the same figures.
  void Reseed(int seed) {
    auto board = core().figuresPositions;
    GameCore::GameReset();
    core().SetPlayer1Type(PlayerType::OWNER);
    core().SetBaseSeedValue(seed);
    core().figuresPositions = board;
  }
  FigurePtr On(BP p) { return core().figuresPositions.at(p); }

  std::shared_ptr<MovePuckState> Possession(BP puck) {
    core().GameSetPuckPosition(puck);
    auto state = std::make_shared<MovePuckState>();
    rolls.state = state.get();
    if (!holderFaces.empty() || !intervenantFaces.empty())
      state->scriptDices = [this](bool holder) -> std::optional<std::vector<Dice>> {
        auto& queue = holder ? holderFaces : intervenantFaces;
        if (queue.empty()) return std::nullopt;
        auto faces = queue.front();
        queue.pop_front();
        return faces;
      };
    state->Start();
    Note();
    return state;
  }
  bool Blocking() const { return tutorial->isOpen() && static_cast<bool>(tutorial->_onClickCallback); }
  // Notes the tutorial text on screen when it is a new one.
  void Note() {
    if (!tutorial->isOpen()) return;
    Shown now{tutorial->_messageText->text, static_cast<bool>(tutorial->_onClickCallback),
              static_cast<int>(tutorial->content->rectTransform().anchoredPosition.y)};
    if (texts.empty() || !(texts.back() == now)) texts.push_back(now);
  }
  // Each frame: notes the tutorial text; taps a blocking one as the player reads it, and only
  // while none blocks answers the turns (the overlay takes the touches).
  bool Drive(const std::function<bool()>& done, double seconds = 120) {
    return RunUntil(
        [&] {
          Note();
          if (Blocking()) {
            if (autoTap) TapTutorial();
          } else {
            driver.Flush();
          }
          return done();
        },
        seconds);
  }
  std::string Message() { return messages->messageText->text; }
  bool Warned(const char* text) { return h.capture().Contains(engine::LogLevel::Warning, text); }
};

// ---------------------------------------------------------------- pass

TEST_F(TutorialTest, AFreshProfileHoldingThePuckIsLedToPassToForwardOneAndThePassGoesThrough) {
  // A strong interceptor: without the script the pass would often be taken.
  On(BP::PROXY_FORWARD_2)->interception = 5;
  for (int seed : {12345, 1, 2, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Reseed(seed);
    owner->ResetSeenRequiredTutorials();
    See({S::placeFigure, S::checkFigureStats, S::faceoffDiceRoll, S::faceoffPuckPosition});
    texts.clear();
    rolls.seen.clear();
    tutorial->Remove();
    autoTap = false;
    EventLog<ChooseMovePositionEvent> asked;

    auto possession = Possession(BP::OWNER_DEFENDER_2);
    EXPECT_EQ(possession->currentTutorial, S::pass);
    ASSERT_TRUE(possession->chooseMoveState);
    EXPECT_EQ(possession->chooseMoveState->presetTarget, BP::OWNER_FORWARD_1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.seen[0]->presetTarget, BP::OWNER_FORWARD_1);
    // The chain, tap by tap.
    TapTutorial();
    Note();
    TapTutorial();
    Note();
    EXPECT_EQ(texts, (std::vector<Shown>{{"tutorial_pass_1", true, kCenter},
                                         {"tutorial_pass_2", true, kCenter},
                                         {"tutorial_pass_3", false, kTop}}));
    EXPECT_FALSE(owner->HasSeenRequiredTutorialStep(S::pass));
    // Only the preset target is accepted.
    Send(MovePuckCommand(PlayerType::OWNER, BP::OWNER_FORWARD_2));
    EXPECT_TRUE(Warned("A preset board move target has been set for tutorial"));
    Send(MovePuckCommand(PlayerType::OWNER, BP::OWNER_FORWARD_1));
    EXPECT_FALSE(tutorial->isOpen()) << "the accepted move removes the instruction";
    EXPECT_TRUE(owner->HasSeenRequiredTutorialStep(S::pass)) << "marked on the accepted move";
    EXPECT_FALSE(proxy->HasSeenRequiredTutorialStep(S::pass));

    autoTap = true;
    ASSERT_TRUE(Drive([&] { return asked.size() == 2; })) << "the next move";
    EXPECT_EQ(core().currentPuckPosition(), BP::OWNER_FORWARD_1) << "the pass goes through";
    // Its faces: the holder shows at least one puck, the intervenant no more than the holder.
    auto holder = rolls.Of(true), intervenant = rolls.Of(false);
    ASSERT_EQ(holder.size(), 1u);
    ASSERT_EQ(intervenant.size(), 1u);
    ASSERT_TRUE(holder[0].preset && intervenant[0].preset);
    EXPECT_EQ(holder[0].preset->size(), 3u) << "the holder's pass statistic";
    EXPECT_GE(tutorial::WX(*holder[0].preset), 1);
    EXPECT_EQ(tutorial::X(*holder[0].preset), 0) << "drawn without fire pucks";
    EXPECT_EQ(intervenant[0].preset->size(), 5u) << "the interceptor's statistic";
    EXPECT_LE(tutorial::W(*intervenant[0].preset), tutorial::WX(*holder[0].preset));
    // The next OWNER move is the shot-from-attack step.
    EXPECT_EQ(possession->currentTutorial, S::shotFromAttack);
    EXPECT_EQ(asked.seen[1]->presetTarget, BP::PROXY_GOAL);
    EXPECT_EQ(texts.back(), (Shown{"tutorial_shotFromForward_1", true, kCenter}));
    possession->Cancel();
  }
}

// ---------------------------------------------------------------- shot from attack

TEST_F(TutorialTest, TheShotFromAttackBeatsEveryIntervenantAndScores) {
  See({S::pass});
  // Blockers stronger than the shooter: without the script the shot would rarely score.
  On(BP::OWNER_FORWARD_1)->shot = 5;
  On(BP::PROXY_DEFENDER_1)->shotblock = 6;
  On(BP::PROXY_GOAL)->shotblock = 6;
  for (int seed : {12345, 11, 12, 13, 14, 15}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Reseed(seed);
    owner->ResetSeenRequiredTutorials();
    See({S::placeFigure, S::checkFigureStats, S::faceoffDiceRoll, S::faceoffPuckPosition, S::pass});
    texts.clear();
    rolls.seen.clear();
    tutorial->Remove();
    EventLog<OnGoalEvent> goals;

    auto possession = Possession(BP::OWNER_FORWARD_1);
    EXPECT_EQ(possession->currentTutorial, S::shotFromAttack);
    EXPECT_EQ(possession->chooseMoveState->presetTarget, BP::PROXY_GOAL);
    EXPECT_FALSE(possession->chooseMoveState->_messageState) << "the tutorial panel speaks instead of the turn banner";
    TapTutorial();
    Note();
    EXPECT_EQ(texts, (std::vector<Shown>{{"tutorial_shotFromForward_1", true, kCenter},
                                         {"tutorial_shotFromForward_2", false, kBottom}}));
    Send(MovePuckCommand(PlayerType::OWNER, BP::PROXY_GOAL));
    EXPECT_TRUE(owner->HasSeenRequiredTutorialStep(S::shotFromAttack)) << "added before the last message";
    Note();
    EXPECT_EQ(texts.back(), (Shown{"tutorial_shotFromForward_3", true, kCenter}));
    EXPECT_FALSE(possession->chooseMoveState->isFinished()) << "the choice completes on the tap";
    TapTutorial();
    EXPECT_TRUE(possession->chooseMoveState->isFinished());

    ASSERT_TRUE(Drive([&] { return possession->isFinished(); }));
    EXPECT_EQ(core().scores[0], 1);
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals.seen[0]->playerType, PlayerType::OWNER);
    auto holder = rolls.Of(true), intervenant = rolls.Of(false);
    ASSERT_EQ(holder.size(), 1u);
    ASSERT_TRUE(holder[0].preset);
    const int wH = tutorial::W(*holder[0].preset);
    EXPECT_GE(wH, 1) << "at least one WINNING face";
    EXPECT_EQ(tutorial::X(*holder[0].preset), 0);
    ASSERT_EQ(intervenant.size(), 2u) << "the defender, then the goalie";
    for (const Roll& r : intervenant) {
      ASSERT_TRUE(r.preset);
      EXPECT_EQ(r.preset->size(), 6u);
      EXPECT_LT(tutorial::W(*r.preset), wH) << ToString(r.intervenant);
    }
  }
}

// ---------------------------------------------------------------- shot from defense

TEST_F(TutorialTest, TheShotFromDefenseMeetsForwardThreeOnATieAndTheDefenderWins) {
  See({S::pass, S::shotFromAttack});
  MatchManager::CreateNewMatch(GameType::training, 1, 1);
  AIPlayer::SetRandomSeed(3);
  scene->AttachAIPlayer(AIDifficulty::easy);
  engine::GameObject::Create("AI")->AddComponent<AIPlayer>(AIDifficulty::easy);
  h.StepFrame();
  driver.proxyPicks = false;
  // A strong shooter: the holder's draw must come down to the forward's base count.
  On(BP::OWNER_DEFENDER_2)->shot = 9;
  On(BP::PROXY_FORWARD_3)->shotblock = 3;
  EventLog<MirellFramework::OnFirstGoal> firstGoal;
  EventLog<IntervenantChosenEvent> picked;
  EventLog<NewPuckPositionEvent> moved;
  EventLog<ChooseMovePositionEvent> asked;

  driver.moves = {BP::PROXY_GOAL};
  auto possession = Possession(BP::OWNER_DEFENDER_2);
  EXPECT_EQ(possession->currentTutorial, S::shotFromDefense);
  EXPECT_EQ(possession->chooseMoveState->presetTarget, BP::PROXY_GOAL);
  EXPECT_EQ(firstGoal.size(), 1u) << "published when the chain begins";
  ASSERT_TRUE(Drive([&] { return !picked.seen.empty(); }));
  EXPECT_EQ(texts, (std::vector<Shown>{{"tutorial_shotFromDefense_1", true, kCenter},
                                       {"tutorial_shotFromDefense_2", true, kCenter},
                                       {"tutorial_shotFromDefense_3", false, kBottom}}));
  EXPECT_TRUE(owner->HasSeenRequiredTutorialStep(S::shotFromDefense));
  EXPECT_EQ(picked.seen[0]->playerType, PlayerType::PROXY);
  EXPECT_EQ(picked.seen[0]->intervenantPosition, BP::PROXY_FORWARD_3) << "the computer's scripted pick";

  ASSERT_TRUE(Drive([&] { return asked.size() == 2; })) << "the next move, the computer's";
  auto holder = rolls.Of(true), intervenant = rolls.Of(false);
  ASSERT_EQ(holder.size(), 1u);
  ASSERT_EQ(intervenant.size(), 1u);
  ASSERT_TRUE(holder[0].preset && intervenant[0].preset);
  const int wH = tutorial::W(*holder[0].preset);
  EXPECT_EQ(holder[0].preset->size(), 9u);
  EXPECT_LE(wH, 3) << "drawn again while W exceeds the intervenant's base count";
  EXPECT_EQ(intervenant[0].preset->size(), 5u) << "five faces, not the forward's three";
  EXPECT_EQ(tutorial::W(*intervenant[0].preset), wH);
  EXPECT_EQ(tutorial::WX(*intervenant[0].preset), wH) << "the rest LOSING";
  // The tie: the defender stops the shot and takes the puck.
  EXPECT_TRUE(owner->HasSeenRequiredTutorialStep(S::equality));
  EXPECT_FALSE(h.capture().Contains(engine::LogLevel::Error, tutorial::kEqualityError));
  ASSERT_FALSE(moved.seen.empty());
  EXPECT_EQ(moved.seen.back()->newPosition, BP::PROXY_FORWARD_3);
  EXPECT_EQ(core().scores[0], 0);
  // The computer now holds the puck: the interception step, aimed at the player's goal.
  EXPECT_EQ(possession->currentTutorial, S::interception);
  EXPECT_EQ(asked.seen[1]->presetTarget, BP::OWNER_GOAL);
  possession->Cancel();
}

// ---------------------------------------------------------------- interception, then swap

TEST_F(TutorialTest, TheInterceptionTurnsIntoTheSwapStepAfterTheFirstPickAndTheComputerScores) {
  See({S::pass, S::shotFromAttack, S::shotFromDefense, S::equality});
  On(BP::PROXY_FORWARD_2)->shot = 9;
  On(BP::OWNER_DEFENDER_1)->shotblock = 5;
  On(BP::OWNER_GOAL)->shotblock = 5;
  EventLog<OnGoalEvent> goals;

  auto possession = Possession(BP::PROXY_FORWARD_2);
  EXPECT_EQ(possession->currentTutorial, S::interception);
  EXPECT_EQ(possession->chooseMoveState->presetTarget, BP::OWNER_GOAL);
  EXPECT_TRUE(texts.empty()) << "no chain at the move";
  Send(MovePuckCommand(PlayerType::PROXY, BP::PROXY_FORWARD_3));
  EXPECT_TRUE(Warned("A preset board move target has been set for tutorial"));
  Send(MovePuckCommand(PlayerType::PROXY, BP::OWNER_GOAL));
  EXPECT_TRUE(proxy->HasSeenRequiredTutorialStep(S::interception)) << "the computer's profile, on the accepted move";
  EXPECT_FALSE(owner->HasSeenRequiredTutorialStep(S::interception));

  autoTap = false;
  driver.picks = {BP::OWNER_DEFENDER_1};
  ASSERT_TRUE(Drive([&] { return Blocking(); }));
  ASSERT_TRUE(possession->_chooseIntervenantState) << "the pick starts with the chain";
  TapTutorial();
  Note();
  TapTutorial();
  Note();
  EXPECT_EQ(texts, (std::vector<Shown>{{"tutorial_interception_1", true, kCenter},
                                       {"tutorial_interception_2", true, kCenter},
                                       {"tutorial_interception_3", false, kTop}}));
  EXPECT_EQ(possession->currentTutorial, S::interception);
  ASSERT_TRUE(Drive([&] { return possession->currentTutorial != S::interception; }));
  EXPECT_EQ(possession->currentTutorial, S::swap) << "after the first pick";
  EXPECT_TRUE(owner->HasSeenRequiredTutorialStep(S::interception));
  EXPECT_FALSE(tutorial->isOpen());

  autoTap = true;
  ASSERT_TRUE(Drive([&] { return possession->isFinished(); }));
  EXPECT_EQ(core().scores[1], 1) << "a goal for the computer";
  ASSERT_EQ(goals.size(), 1u);
  EXPECT_EQ(goals.seen[0]->playerType, PlayerType::PROXY);
  EXPECT_EQ(texts.size(), 3u) << "the goalie's pick shows no chain";
  auto holder = rolls.Of(true), intervenant = rolls.Of(false);
  ASSERT_EQ(holder.size(), 1u);
  ASSERT_TRUE(holder[0].preset);
  const int wxH = tutorial::WX(*holder[0].preset);
  EXPECT_GE(wxH, 1);
  ASSERT_EQ(intervenant.size(), 2u);
  EXPECT_EQ(intervenant[0].intervenant, BP::OWNER_DEFENDER_1);
  EXPECT_EQ(intervenant[1].intervenant, BP::OWNER_GOAL);
  for (const Roll& r : intervenant) {
    EXPECT_EQ(r.step, S::swap) << "the same shot's duels use the swap row";
    ASSERT_TRUE(r.preset);
    EXPECT_EQ(r.preset->size(), 5u) << "the player's blockers' statistic";
    EXPECT_LT(tutorial::W(*r.preset), wxH);
  }
}

TEST_F(TutorialTest, OnceEveryStepIsSeenTheComputersShotsAreHeldToTheGoaliesShotblockAndSaved) {
  See({S::pass, S::shotFromAttack, S::shotFromDefense, S::equality, S::interception, S::swap});
  ASSERT_TRUE(owner->HasSeenTutorial(Tutorials::required));
  // The holder's rule, read where the state reads it: nine dice held to a shotblock of two.
  On(BP::OWNER_GOAL)->shotblock = 2;
  for (int seed : {12345, 21, 22, 23}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Reseed(seed);
    core().GameSetPuckPosition(BP::PROXY_FORWARD_1);
    ASSERT_TRUE(core().GameMovePuck(BP::OWNER_GOAL));
    MovePuckState reader;
    reader.proxyNbBaseDices = 9;
    auto faces = reader.GetPuckHolderTutorialDices();
    ASSERT_TRUE(faces);
    EXPECT_EQ(faces->size(), 9u);
    EXPECT_LE(tutorial::W(*faces), 2);
    EXPECT_EQ(tutorial::X(*faces), 0);
  }
  // A whole shot: the defender is beaten (its faces are the test's), the goalie saves.
  On(BP::OWNER_GOAL)->shotblock = 9;
  On(BP::PROXY_FORWARD_1)->shot = 9;
  for (int seed : {12345, 31, 32}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Reseed(seed);
    rolls.seen.clear();
    intervenantFaces = {std::vector<Dice>{L}};
    driver.moves = {BP::OWNER_GOAL};
    driver.picks = {BP::OWNER_DEFENDER_1, BP::OWNER_GOAL};
    auto possession = Possession(BP::PROXY_FORWARD_1);
    EXPECT_EQ(possession->currentTutorial, S::none);
    EXPECT_EQ(possession->chooseMoveState->presetTarget, BP::NONE);
    ASSERT_TRUE(Drive([&] { return possession->isFinished(); }));
    auto holder = rolls.Of(true), intervenant = rolls.Of(false);
    ASSERT_EQ(holder.size(), 1u);
    ASSERT_TRUE(holder[0].preset);
    ASSERT_GE(tutorial::W(*holder[0].preset), 1) << "the seed gives the computer a puck to beat the defender with";
    ASSERT_EQ(intervenant.size(), 2u);
    ASSERT_TRUE(intervenant[1].preset);
    EXPECT_EQ(intervenant[1].intervenant, BP::OWNER_GOAL);
    EXPECT_EQ(intervenant[1].preset->size(), 9u);
    EXPECT_GE(tutorial::WX(*intervenant[1].preset), tutorial::W(*holder[0].preset));
    EXPECT_EQ(core().scores[1], 0);
    EXPECT_EQ(core().currentPuckPosition(), BP::OWNER_GOAL) << "saved";
  }
}

// ---------------------------------------------------------------- mend 1: bounded redraws

TEST_F(TutorialTest, ARedrawEndsAfterItsBoundAndKeepsItsLastDraw) {
  auto never = [](const std::vector<Dice>&) { return false; };
  Reseed(4242);
  tutorial::Draw bounded = tutorial::DrawUntil(4, PlayerType::PROXY, true, AIDifficulty::medium, never, "a rule that never holds");
  EXPECT_TRUE(bounded.boundHit);
  EXPECT_EQ(bounded.draws, tutorial::kMaxTutorialDraws);
  EXPECT_EQ(tutorial::kMaxTutorialDraws, 100);
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Warning, "a rule that never holds still does not hold after 100 draws"), 1);
  // The kept faces are the hundredth draw of the same seed.
  Reseed(4242);
  std::optional<std::vector<Dice>> last;
  for (int i = 0; i < 100; ++i) last = GameCore::GetNewDicesElement(4, PlayerType::PROXY, true, AIDifficulty::medium);
  EXPECT_EQ(bounded.faces, last);
  // A rule that holds at once takes one draw and warns of nothing.
  h.capture().Clear();
  tutorial::Draw once = tutorial::DrawUntil(4, PlayerType::PROXY, true, AIDifficulty::medium,
                                            [](const std::vector<Dice>&) { return true; }, "a rule that holds");
  EXPECT_EQ(once.draws, 1);
  EXPECT_FALSE(once.boundHit);
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Warning), 0);
  // A refused draw (more dice than a sequence holds) ends the loop with no faces.
  tutorial::Draw refused = tutorial::DrawUntil(GameCore::MAX_DICE + 1, PlayerType::PROXY, true, AIDifficulty::medium, never, "x");
  EXPECT_FALSE(refused.faces);
  EXPECT_EQ(refused.draws, 1);
}

TEST_F(TutorialTest, TwoDevicesWithTheSameSeedDrawTheSameTutorialFaces) {
  auto run = [](int seed) {
    engine::HeadlessDevice other;
    engine::DeviceScope s{other.device()};
    GameCore::GameReset();
    GameCore::instance().SetPlayer1Type(PlayerType::OWNER);
    GameCore::instance().SetBaseSeedValue(seed);
    std::vector<tutorial::Draw> out;
    // A rule that needs a few draws, one that never holds, then one more after both.
    out.push_back(tutorial::DrawUntil(5, PlayerType::OWNER, true, AIDifficulty::medium,
                                      [](const std::vector<Dice>& f) { return tutorial::W(f) == 0; }, "no puck of five"));
    out.push_back(tutorial::DrawUntil(3, PlayerType::PROXY, false, AIDifficulty::hard,
                                      [](const std::vector<Dice>&) { return false; }, "never"));
    out.push_back(tutorial::DrawUntil(3, PlayerType::PROXY, true, AIDifficulty::easy,
                                      [](const std::vector<Dice>&) { return true; }, "at once"));
    return out;
  };
  auto a = run(9001), b = run(9001);
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(a[k].faces, b[k].faces);
    EXPECT_EQ(a[k].draws, b[k].draws);
  }
  EXPECT_GT(a[0].draws, 1) << "the first rule took a redraw";
  EXPECT_EQ(tutorial::W(*a[0].faces), 0);
  EXPECT_EQ(a[1].draws, tutorial::kMaxTutorialDraws);
}

TEST_F(TutorialTest, AnIntervenantRuleThatCannotHoldStillLetsTheDuelBeDecided) {
  See({S::pass});
  // A holder without a puck: the shot-from-attack intervenant cannot show fewer than none.
  holderFaces = {std::vector<Dice>{L, L}};
  driver.moves = {BP::PROXY_GOAL};
  EventLog<OnGameActionResult> results;
  auto possession = Possession(BP::OWNER_FORWARD_1);
  EXPECT_EQ(possession->currentTutorial, S::shotFromAttack);
  ASSERT_TRUE(Drive([&] { return !results.seen.empty(); }));
  EXPECT_TRUE(Warned("the shot from attack's WX(H) > W(I) still does not hold after 100 draws"));
  EXPECT_FALSE(results.seen[0]->succedded) << "0 against 0 on a shot: the defender";
  ASSERT_TRUE(Drive([&] { return core().currentPuckPosition() == BP::PROXY_DEFENDER_1; })) << "the possession goes on";
  possession->Cancel();
}

TEST_F(TutorialTest, TheScriptsOperationsWarnAtTheBoundThroughTheState) {
  // The state's own operation, called directly: a shot-from-attack holder preset without a puck
  // asks the intervenant to show fewer than none.
  auto state = std::make_shared<MovePuckState>();
  core().GameSetPuckPosition(BP::OWNER_FORWARD_1);
  state->currentTutorial = S::shotFromAttack;
  state->proxyNbBaseDices = 4;
  state->puckHolderPresetDices = std::vector<Dice>{L};
  auto faces = state->GetIntervenantTutorialDices();
  ASSERT_TRUE(faces);
  EXPECT_EQ(faces->size(), 4u) << "the last draw is kept";
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Warning, "still does not hold after 100 draws"), 1);
  // Outside the tutorial match the script fixes nothing.
  scene->isTutorial = false;
  EXPECT_FALSE(state->GetIntervenantTutorialDices());
  EXPECT_FALSE(state->GetPuckHolderTutorialDices());
}

// ---------------------------------------------------------------- mend 2: counts that differ

TEST_F(TutorialTest, AShotFromDefenseWhoseCountsDifferIsDecidedByTheNormalRule) {
  See({S::pass, S::shotFromAttack});
  struct Case {
    const char* name;
    std::vector<Dice> holder;
    std::optional<std::vector<Dice>> firstIntervenant;
    bool holderWins;
  };
  const Case cases[] = {
      // Six pucks against the script's five: the shot beats the forward.
      {"6 against the script's 5", {P, P, P, P, P, P}, std::nullopt, true},
      // Two against three: the forward stops it.
      {"2 against 3", {P, P, L}, std::vector<Dice>{P, P, P, L, L}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner->ResetSeenRequiredTutorials();
    See({S::placeFigure, S::checkFigureStats, S::faceoffDiceRoll, S::faceoffPuckPosition, S::pass, S::shotFromAttack});
    h.capture().Clear();
    rolls.seen.clear();
    holderFaces = {c.holder};
    intervenantFaces = {c.firstIntervenant};
    driver.moves = {BP::PROXY_GOAL};
    driver.picks = {BP::PROXY_FORWARD_3};
    EventLog<OnGameActionResult> results;
    auto possession = Possession(BP::OWNER_DEFENDER_2);
    EXPECT_EQ(possession->currentTutorial, S::shotFromDefense);
    ASSERT_TRUE(Drive([&] {
      return possession->isFinished() || !results.seen.empty() ||
             Message() == "gameMessage_interceptionFailed_shot_intervenantLeft";
    })) << "decided, not waiting";
    EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, tutorial::kEqualityError));
    EXPECT_FALSE(owner->HasSeenRequiredTutorialStep(S::equality)) << "no tie was shown";
    EXPECT_TRUE(possession->rollEndDone);
    if (c.holderWins) {
      EXPECT_EQ(Message(), "gameMessage_interceptionFailed_shot_intervenantLeft");
      ASSERT_FALSE(rolls.Of(false).empty());
      EXPECT_EQ(rolls.Of(false)[0].preset->size(), 5u);
      EXPECT_EQ(tutorial::W(*rolls.Of(false)[0].preset), 5) << "the script's five, all WINNING";
      // The rest of the shot is decided the same way: defenders, then the goalie.
      ASSERT_TRUE(Drive([&] { return possession->isFinished(); }));
      EXPECT_EQ(core().scores[0], 1);
      core().scores = {0, 0};
    } else {
      ASSERT_EQ(results.size(), 1u);
      EXPECT_FALSE(results.seen[0]->succedded);
      ASSERT_TRUE(Drive([&] { return core().currentPuckPosition() == BP::PROXY_FORWARD_3; }));
      possession->Cancel();
    }
  }
}

}  // namespace
