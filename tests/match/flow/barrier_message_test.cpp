/*
 * Tests how two devices meet at a match step before either goes on, and how the message panel ends
 * or keeps its texts. For the barrier tests two headless devices run in one process, and messages
 * move between them only when a test delivers them, so any order of arrival can be played through.
 * A barrier announces itself when it starts, and completes on the peer's announcement or answer
 * for the same step and turn. An announcement that comes before a barrier waits is kept for the
 * next one, while a message that fits nothing is logged as a desync.
 */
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
    // The objects below are created on whichever device is current, so this side's device must be
    // made current first. The controller comes before the subscription, which goes through it.
    engine::DeviceScope scope(h.device());
    engine::GameObject::Create("App")->AddComponent<ApplicationController>();
    auto* scene = engine::GameObject::Create("Scene")->AddComponent<GameSceneManager>();
    scene->gameType = GameType::ranked;
    ApplicationController::Events().Subscribe<OnSynchStateEvent>(this);
    // As the message layer does when the match's objects arrive.
    BarrierInbox::Current().Listen();
  }
  bool desynced() { return h.capture().Contains("barriers apart"); }
  void Handle(OnSynchStateEvent& e) override {
    // Messages received from the peer pass through the same dispatcher, marked PROXY. Keeping just
    // OWNER's stops them from being sent back.
    if (e.eventSender == PlayerType::OWNER) outbox.push_back(e);
  }
  // The peer's message as this device receives it: from PROXY, the turn seen from here.
  void Receive(const OnSynchStateEvent& sent) {
    engine::DeviceScope scope(h.device());
    // The sides are mirrored: what the sender calls OWNER's turn is PROXY's turn here. NONE
    // belongs to no side and stays as it is.
    PlayerType turn = sent.playerTurn == PlayerType::NONE ? PlayerType::NONE : OtherSide(sent.playerTurn);
    auto e = std::make_shared<OnSynchStateEvent>(PlayerType::PROXY, sent.state, turn, sent.isAnswer);
    ApplicationController::Events().Publish(e);
  }
  void Step() { h.StepFrame(); }
};

void Deliver(Side& from, Side& to) {
  // Answers go into the receiver's outbox and not into this one, so the loop ends and a reply
  // needs a Deliver the other way.
  while (!from.outbox.empty()) {
    OnSynchStateEvent e = from.outbox.front();
    from.outbox.pop_front();
    to.Receive(e);
  }
}

std::shared_ptr<StateSynchronizer> Barrier(Side& side, SynchronizedStates step, PlayerType turn, int* continued) {
  engine::DeviceScope scope(side.h.device());
  auto b = std::make_shared<StateSynchronizer>(step, turn);
  // The callback is added before Start, because a kept announcement can complete the barrier
  // inside that call. The counter behind the pointer has to outlive the barrier.
  b->OnCompleted.Add([continued] { ++*continued; });
  b->Start();
  return b;
}

TEST(StateSynchronizerTest, BothDevicesMeetWhicheverArrivesFirst) {
  enum class Order { AFirst, BFirst, Together };
  for (Order order : {Order::AFirst, Order::BFirst, Order::Together}) {
    SCOPED_TRACE(order == Order::AFirst ? "A first" : order == Order::BFirst ? "B first" : "together");
    Side a, b;
    // The roles are swapped, not the code path: when B arrives first, B is simply called the first
    // device.
    Side& first = order == Order::BFirst ? b : a;
    Side& second = order == Order::BFirst ? a : b;
    int continuedFirst = 0, continuedSecond = 0;
    // The same turn is OWNER's on the first device and PROXY's on the second.
    auto barrierFirst = Barrier(first, SynchronizedStates::placeAFigure, PlayerType::OWNER, &continuedFirst);
    std::shared_ptr<StateSynchronizer> barrierSecond;
    // Here both barriers wait before anything is delivered. Each then completes on the other's
    // announcement and neither sends an answer.
    if (order == Order::Together) barrierSecond = Barrier(second, SynchronizedStates::placeAFigure, PlayerType::PROXY, &continuedSecond);
    Deliver(first, second);
    if (order != Order::Together) {
      EXPECT_EQ(continuedSecond, 0) << "nobody waits yet: the announcement is kept";
      barrierSecond = Barrier(second, SynchronizedStates::placeAFigure, PlayerType::PROXY, &continuedSecond);
      EXPECT_EQ(continuedSecond, 1) << "the kept announcement completes the barrier at its start";
      ASSERT_EQ(second.outbox.size(), 1u);
      EXPECT_TRUE(second.outbox.front().isAnswer) << "with one answer, no announcement";
    }
    Deliver(second, first);
    EXPECT_EQ(continuedFirst, 1);
    EXPECT_EQ(continuedSecond, 1);
    EXPECT_TRUE(first.outbox.empty() && second.outbox.empty()) << "nothing is left over";
    // One more frame on both devices shows that nothing is sent late.
    a.Step();
    b.Step();
    EXPECT_TRUE(a.outbox.empty() && b.outbox.empty());
    EXPECT_FALSE(a.desynced() || b.desynced());
  }
}

TEST(StateSynchronizerTest, NoMessageOfASimultaneousMeetingCompletesTheNextBarrierOfTheSameStep) {
  Side a, b;
  int continuedA = 0, continuedB = 0;
  auto firstA = Barrier(a, SynchronizedStates::rollDices, PlayerType::OWNER, &continuedA);
  auto firstB = Barrier(b, SynchronizedStates::rollDices, PlayerType::PROXY, &continuedB);
  Deliver(a, b);
  Deliver(b, a);
  ASSERT_EQ(continuedA + continuedB, 2);
  // A runs on to the next roll of the same turn; B is slower.
  auto nextA = Barrier(a, SynchronizedStates::rollDices, PlayerType::OWNER, &continuedA);
  for (int i = 0; i < 3; ++i) {
    a.Step();
    b.Step();
    Deliver(a, b);
    Deliver(b, a);
  }
  EXPECT_FALSE(nextA->isFinished()) << "A waits for B; nothing of the first meeting completes it";
  // A's announcement was delivered in the rounds above and kept, so this barrier finishes inside
  // Start. Its answer then releases A.
  auto nextB = Barrier(b, SynchronizedStates::rollDices, PlayerType::PROXY, &continuedB);
  EXPECT_TRUE(nextB->isFinished());
  Deliver(b, a);
  EXPECT_TRUE(nextA->isFinished());
  EXPECT_FALSE(a.desynced() || b.desynced());
}

TEST(StateSynchronizerTest, OnlyThePeersMessageOfTheSameStepAndTurnCompletesIt) {
  struct Case {
    const char* name;
    PlayerType sender;
    SynchronizedStates step;
    PlayerType turn;
    bool isAnswer;
    bool completes;
    bool desync;
  };
  // The barrier under test waits for placeAFigure on PROXY's turn. A peer message with another
  // turn or step leaves it waiting and is reported, the device's own message is ignored without a
  // report, and both an announcement and an answer that match complete it.
  const Case cases[] = {
      {"other turn", PlayerType::PROXY, SynchronizedStates::placeAFigure, PlayerType::OWNER, false, false, true},
      {"other step", PlayerType::PROXY, SynchronizedStates::chooseIntervenant, PlayerType::PROXY, false, false, true},
      {"own echo", PlayerType::OWNER, SynchronizedStates::placeAFigure, PlayerType::PROXY, false, false, false},
      {"announcement", PlayerType::PROXY, SynchronizedStates::placeAFigure, PlayerType::PROXY, false, true, false},
      {"answer", PlayerType::PROXY, SynchronizedStates::placeAFigure, PlayerType::PROXY, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side side;
    int continued = 0;
    auto barrier = Barrier(side, SynchronizedStates::placeAFigure, PlayerType::PROXY, &continued);
    ASSERT_EQ(side.outbox.size(), 1u);
    EXPECT_FALSE(side.outbox.front().isAnswer);
    // The barrier's own announcement is removed, so what follows is a reaction to the published
    // message.
    side.outbox.clear();
    {
      engine::DeviceScope scope(side.h.device());
      ApplicationController::Events().Publish(std::make_shared<OnSynchStateEvent>(c.sender, c.step, c.turn, c.isAnswer));
    }
    side.Step();
    EXPECT_EQ(barrier->isFinished(), c.completes);
    EXPECT_EQ(continued, c.completes ? 1 : 0);
    EXPECT_EQ(side.desynced(), c.desync);
    // Answers are counted instead of checking for an empty outbox, because in the "own echo" row
    // the published message itself is recorded there.
    auto answers = std::count_if(side.outbox.begin(), side.outbox.end(), [](const auto& e) { return e.isAnswer; });
    EXPECT_EQ(answers, 0) << "a waiting barrier never answers";
  }
}

TEST(StateSynchronizerTest, StrayMessagesAreDesyncsExceptThoseOfACancelledBarrier) {
  {
    Side side;
    engine::DeviceScope scope(side.h.device());
    ApplicationController::Events().Publish(
        std::make_shared<OnSynchStateEvent>(PlayerType::PROXY, SynchronizedStates::swapPlayer, PlayerType::OWNER, true));
    EXPECT_TRUE(side.desynced()) << "an answer while no barrier waits";
  }
  {
    Side side;
    int continued = 0;
    auto cancelled = Barrier(side, SynchronizedStates::goalerChoice, PlayerType::OWNER, &continued);
    engine::DeviceScope scope(side.h.device());
    // Cancelling leaves a trace of the barrier, so the peer's answer, which may already be on its
    // way, is not taken for a stray one.
    cancelled->Cancel();
    ApplicationController::Events().Publish(
        std::make_shared<OnSynchStateEvent>(PlayerType::PROXY, SynchronizedStates::goalerChoice, PlayerType::OWNER, true));
    EXPECT_FALSE(side.desynced()) << "the late answer of a cancelled barrier is dropped";
    // No barrier waits now, so this announcement is kept. The barrier started next is for another
    // step, and it finds the mismatch in Start.
    ApplicationController::Events().Publish(
        std::make_shared<OnSynchStateEvent>(PlayerType::PROXY, SynchronizedStates::placeAFigure, PlayerType::OWNER, false));
    auto later = std::make_shared<StateSynchronizer>(SynchronizedStates::chooseIntervenant, PlayerType::OWNER);
    later->Start();
    EXPECT_TRUE(side.desynced()) << "a barrier that finds a kept announcement of another step";
  }
}

TEST(StateSynchronizerTest, NothingWaitsInTrainingOrOnceTheOpponentLeft) {
  Side side;
  engine::DeviceScope scope(side.h.device());
  auto* scene = GameSceneManager::CurrentOrNull();
  scene->gameType = GameType::training;
  int continued = 0;
  auto barrier = std::make_shared<StateSynchronizer>(SynchronizedStates::startGame, PlayerType::NONE);
  // The value tells whether the barrier was already marked finished when the callback ran: 1 if
  // so, -1 if not.
  barrier->OnCompleted.Add([&] { continued = barrier->isFinished() ? 1 : -1; });
  barrier->Start();
  EXPECT_EQ(continued, 1) << "completes inside Start, the continuation sees it finished";
  EXPECT_TRUE(side.outbox.empty());

  scene->gameType = GameType::friendly;
  auto waiting = std::make_shared<StateSynchronizer>(SynchronizedStates::placeAFigure, PlayerType::OWNER);
  waiting->Start();
  waiting->Update();
  EXPECT_FALSE(waiting->isFinished());
  // The barrier looks at this flag in Update, so a departed opponent releases it at its next
  // update and not at once.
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
  // The two advances bracket the 2 s display time: still open at 1.9 s, over at 2.1 s.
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
  // Showing the next message takes the panel over, and the earlier state is no longer told about
  // time or taps. A flow that waits for a message must let it end before showing another.
  auto permanent = std::make_shared<ShowGameMessageState>("four", PlayerType::PROXY, true);
  permanent->Start();
  h.Advance(5);
  TapMessage();
  EXPECT_FALSE(replaced->isFinished()) << "a later message drops the callback";
  EXPECT_FALSE(permanent->isFinished());
  EXPECT_EQ(permanent->GetCurrentStateMessage(), "[_playerType:PROXY _isPermanent:True]");
}

TEST_F(MessageStateTest, PanelLaysOutEachSideAndShowsDelayedMessages) {
  // The message below names no player, and the puck's position with a PROXY forward decides that
  // the banner uses PROXY's clip.
  core().GameSetPuckPosition(BoardPosition::PROXY_FORWARD_1);
  messages->SetText("banner", PlayerType::NONE, nullptr);
  EXPECT_EQ(messages->animationClip, "GameMessageProxy");
  EXPECT_EQ(messages->messageText->fontSize, 100);
  EXPECT_NE(messages->messageText->GetComponent<TextShadow>(), nullptr);
  h.Advance(2.1);
  EXPECT_EQ(messages->messageText->GetComponent<TextShadow>(), nullptr) << "the shadow leaves with the banner";
  // A message for one side uses the smaller font and clears the clip name left by the banner.
  messages->SetText("side", PlayerType::OWNER, nullptr);
  EXPECT_EQ(messages->messageText->fontSize, 60);
  EXPECT_EQ(messages->animationClip, "");

  // Even a delay of 0 waits out the display time and a further 0.1 s, so the text is absent at
  // 2.05 s and present at 2.15 s.
  messages->SetPermanentTextAfterDelay("later", PlayerType::PROXY, 0);
  h.Advance(2.05);
  EXPECT_NE(messages->messageText->text, "later");
  h.Advance(0.1);
  EXPECT_EQ(messages->messageText->text, "later") << "display time + 0.1 s";
  EXPECT_TRUE(messages->isOpen());
}

}  // namespace
