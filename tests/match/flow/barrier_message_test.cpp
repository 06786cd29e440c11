#include <gtest/gtest.h>

#include <deque>

#include "framework/core/event_dispatcher.h"
#include "match/flow/state_synchronizer.h"
#include "match_scene_fixture.h"

namespace {

using MirellFramework::ApplicationController;

// One device of a two-device barrier test: its own match scene facts and a relay that keeps the
// device's own OnSynchStateEvent announcements for the peer, as the message layer sends them.
struct Side : MirellFramework::IEventHandler<OnSynchStateEvent> {
  engine::HeadlessDevice h;
  std::deque<OnSynchStateEvent> outbox;
  Side() {
    engine::DeviceScope scope(h.device());
    engine::GameObject::Create("App")->AddComponent<ApplicationController>();
    auto* scene = engine::GameObject::Create("Scene")->AddComponent<GameSceneManager>();
    scene->gameType = GameType::ranked;
    ApplicationController::Events().Subscribe<OnSynchStateEvent>(this);
  }
  void Handle(OnSynchStateEvent& e) override {
    if (e.eventSender == PlayerType::OWNER) outbox.push_back(e);
  }
  // The peer's message as this device receives it: from PROXY, the turn seen from here.
  void Receive(const OnSynchStateEvent& sent) {
    engine::DeviceScope scope(h.device());
    PlayerType turn = sent.playerTurn == PlayerType::NONE ? PlayerType::NONE : OtherSide(sent.playerTurn);
    auto e = std::make_shared<OnSynchStateEvent>(PlayerType::PROXY, sent.state, turn, sent.isAnswer);
    ApplicationController::Events().Publish(e);
  }
  void Step() { h.StepFrame(); }
};

void Deliver(Side& from, Side& to) {
  while (!from.outbox.empty()) {
    OnSynchStateEvent e = from.outbox.front();
    from.outbox.pop_front();
    to.Receive(e);
  }
}

std::shared_ptr<StateSynchronizer> Barrier(Side& side, SynchronizedStates step, PlayerType turn, int* continued) {
  engine::DeviceScope scope(side.h.device());
  auto b = std::make_shared<StateSynchronizer>(step, turn);
  b->OnCompleted.Add([continued] { ++*continued; });
  b->Start();
  return b;
}

TEST(StateSynchronizerTest, BothDevicesMeetWhicheverArrivesFirst) {
  // a: A reaches the barrier first; b: both announce in the same frame.
  for (bool together : {false, true}) {
    SCOPED_TRACE(together ? "together" : "A first");
    Side a, b;
    int continuedA = 0, continuedB = 0;
    // A places for OWNER; on B the same turn is PROXY's.
    auto barrierA = Barrier(a, SynchronizedStates::placeAFigure, PlayerType::OWNER, &continuedA);
    std::shared_ptr<StateSynchronizer> barrierB;
    if (together) barrierB = Barrier(b, SynchronizedStates::placeAFigure, PlayerType::PROXY, &continuedB);
    Deliver(a, b);
    if (!together) {
      EXPECT_EQ(continuedB, 0) << "nobody waits on B yet: the announcement is dropped";
      barrierB = Barrier(b, SynchronizedStates::placeAFigure, PlayerType::PROXY, &continuedB);
    }
    Deliver(b, a);
    EXPECT_EQ(continuedA, 1) << "A hears B's announcement";
    // The answers are posted: they go out at the end of the frame.
    a.Step();
    b.Step();
    Deliver(a, b);
    Deliver(b, a);
    a.Step();
    b.Step();
    EXPECT_EQ(continuedA, 1);
    EXPECT_EQ(continuedB, 1);
    EXPECT_TRUE(barrierA->isFinished());
    EXPECT_TRUE(barrierB->isFinished());
  }
}

TEST(StateSynchronizerTest, OnlyThePeersMessageOfTheSameStepAndTurnCompletesIt) {
  struct Case {
    const char* name;
    PlayerType sender;
    SynchronizedStates step;
    PlayerType turn;
    bool isAnswer;
    bool completes;
    bool answers;
  };
  const Case cases[] = {
      {"other turn", PlayerType::PROXY, SynchronizedStates::placeAFigure, PlayerType::OWNER, false, false, false},
      {"other step", PlayerType::PROXY, SynchronizedStates::chooseIntervenant, PlayerType::PROXY, false, false, false},
      {"own echo", PlayerType::OWNER, SynchronizedStates::placeAFigure, PlayerType::PROXY, false, false, false},
      {"announcement", PlayerType::PROXY, SynchronizedStates::placeAFigure, PlayerType::PROXY, false, true, true},
      {"answer", PlayerType::PROXY, SynchronizedStates::placeAFigure, PlayerType::PROXY, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side side;
    int continued = 0;
    auto barrier = Barrier(side, SynchronizedStates::placeAFigure, PlayerType::PROXY, &continued);
    ASSERT_EQ(side.outbox.size(), 1u);
    EXPECT_FALSE(side.outbox.front().isAnswer);
    side.outbox.clear();
    {
      engine::DeviceScope scope(side.h.device());
      ApplicationController::Events().Publish(std::make_shared<OnSynchStateEvent>(c.sender, c.step, c.turn, c.isAnswer));
    }
    side.Step();
    EXPECT_EQ(barrier->isFinished(), c.completes);
    EXPECT_EQ(continued, c.completes ? 1 : 0);
    auto answers = std::count_if(side.outbox.begin(), side.outbox.end(), [](const auto& e) { return e.isAnswer; });
    EXPECT_EQ(answers, c.answers ? 1 : 0);
  }
}

TEST(StateSynchronizerTest, NothingWaitsInTrainingOrOnceTheOpponentLeft) {
  Side side;
  engine::DeviceScope scope(side.h.device());
  auto* scene = GameSceneManager::CurrentOrNull();
  scene->gameType = GameType::training;
  int continued = 0;
  auto barrier = std::make_shared<StateSynchronizer>(SynchronizedStates::startGame, PlayerType::NONE);
  barrier->OnCompleted.Add([&] { continued = barrier->isFinished() ? 1 : -1; });
  barrier->Start();
  EXPECT_EQ(continued, 1) << "completes inside Start, the continuation sees it finished";
  EXPECT_TRUE(side.outbox.empty());

  scene->gameType = GameType::friendly;
  auto waiting = std::make_shared<StateSynchronizer>(SynchronizedStates::placeAFigure, PlayerType::OWNER);
  waiting->Start();
  waiting->Update();
  EXPECT_FALSE(waiting->isFinished());
  scene->opponentLeft = true;
  waiting->Update();
  EXPECT_TRUE(waiting->isFinished());
  EXPECT_EQ(waiting->GetDebugMessage(), "[SycnState: isStarted True isFinished True]");
}

class MessageStateTest : public MatchSceneTest {};

TEST_F(MessageStateTest, TimedMessagesEndByTimeOrTapPermanentOnesNever) {
  auto timed = std::make_shared<ShowGameMessageState>("one", PlayerType::OWNER, false);
  timed->Start();
  EXPECT_TRUE(messages->isOpen());
  h.Advance(1.9);
  EXPECT_FALSE(timed->isFinished());
  h.Advance(0.2);
  EXPECT_TRUE(timed->isFinished()) << "after the display time of 2 s";
  EXPECT_FALSE(messages->isOpen());

  auto tapped = std::make_shared<ShowGameMessageState>("two", PlayerType::NONE, false);
  tapped->Start();
  TapMessage();
  EXPECT_TRUE(tapped->isFinished());

  auto replaced = std::make_shared<ShowGameMessageState>("three", PlayerType::PROXY, false);
  replaced->Start();
  auto permanent = std::make_shared<ShowGameMessageState>("four", PlayerType::PROXY, true);
  permanent->Start();
  h.Advance(5);
  TapMessage();
  EXPECT_FALSE(replaced->isFinished()) << "a later message drops the callback";
  EXPECT_FALSE(permanent->isFinished());
  EXPECT_EQ(permanent->GetCurrentStateMessage(), "[_playerType:PROXY _isPermanent:True]");
}

TEST_F(MessageStateTest, PanelLaysOutEachSideAndShowsDelayedMessages) {
  core().GameSetPuckPosition(BoardPosition::PROXY_FORWARD_1);
  messages->SetText("banner", PlayerType::NONE, nullptr);
  EXPECT_EQ(messages->animationClip, "GameMessageProxy");
  EXPECT_EQ(messages->messageText->fontSize, 100);
  EXPECT_NE(messages->messageText->GetComponent<TextShadow>(), nullptr);
  h.Advance(2.1);
  EXPECT_EQ(messages->messageText->GetComponent<TextShadow>(), nullptr) << "the shadow leaves with the banner";
  messages->SetText("side", PlayerType::OWNER, nullptr);
  EXPECT_EQ(messages->messageText->fontSize, 60);
  EXPECT_EQ(messages->animationClip, "");

  messages->SetPermanentTextAfterDelay("later", PlayerType::PROXY, 0);
  h.Advance(2.05);
  EXPECT_NE(messages->messageText->text, "later");
  h.Advance(0.1);
  EXPECT_EQ(messages->messageText->text, "later") << "display time + 0.1 s";
  EXPECT_TRUE(messages->isOpen());
}

}  // namespace
