/*
 * Checks the values that two devices exchange during a match: how a board position is turned into
 * the other side's frame, what the record constructors derive from their arguments, and in what
 * order an announced command is published and executed. The last two tests make a headless device
 * current before they touch the framework. The match clock source is a shared setting, so the test
 * that installs one also removes it.
 */
#include <gtest/gtest.h>

#include "framework/core/event_dispatcher.h"
#include "match/flow/match_events.h"
#include "platform/engine/headless.h"

namespace {

TEST(MatchRecords, APeersPositionsComeIntoThisDevicesFrame) {
  struct Case {
    // Crossing over reverses the numbering as well as the side: forward n becomes 4 - n and
    // defender n becomes 3 - n, so forward 2 keeps its number. The PROXY skaters listed give NONE,
    // but PROXY_GOAL is translated, since it is the target a peer names when it shoots.
    BoardPosition sent, received;
  } cases[] = {
      {BoardPosition::OWNER_GOAL, BoardPosition::PROXY_GOAL},       {BoardPosition::OWNER_FORWARD_1, BoardPosition::PROXY_FORWARD_3},
      {BoardPosition::OWNER_FORWARD_2, BoardPosition::PROXY_FORWARD_2}, {BoardPosition::OWNER_FORWARD_3, BoardPosition::PROXY_FORWARD_1},
      {BoardPosition::OWNER_DEFENDER_1, BoardPosition::PROXY_DEFENDER_2}, {BoardPosition::OWNER_DEFENDER_2, BoardPosition::PROXY_DEFENDER_1},
      {BoardPosition::PROXY_GOAL, BoardPosition::OWNER_GOAL},       {BoardPosition::PROXY_FORWARD_1, BoardPosition::NONE},
      {BoardPosition::PROXY_DEFENDER_2, BoardPosition::NONE},       {BoardPosition::FACE_OFF, BoardPosition::NONE},
      {BoardPosition::NONE, BoardPosition::NONE},
  };
  for (auto c : cases) EXPECT_EQ(MirrorPosition(c.sent), c.received) << ToString(c.sent);
}

TEST(MatchRecords, ConstructorsFillTheirFieldsAsDocumented) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  GoalerChoiceCommand goalie(PlayerType::PROXY, GoalerChoice::faceoff);
  EXPECT_EQ(goalie.player, PlayerType::PROXY);
  EXPECT_EQ(goalie.Choice, GoalerChoice::faceoff);
  // The single argument is not the winner: given PROXY, the record still says that OWNER won.
  OnDicesWinnerFound settle(PlayerType::PROXY);
  EXPECT_TRUE(settle.ownerResult);
  EXPECT_EQ(settle.winnerType, PlayerType::OWNER);
  EXPECT_EQ(OnPlayerLeft(PlayerType::PROXY).GetDisconnectedCause(), "NONE");
  EXPECT_EQ(OnPlayerLeft(PlayerType::PROXY, OnPlayerLeftCause::OnConnectionFail, "Timeout").GetDisconnectedCause(), "Timeout");
  SkillEvent duel(PlayerType::PROXY, nullptr, nullptr, true, false, -1);
  EXPECT_EQ(duel.IntervenantFigureType, PlayerType::OWNER);
  EXPECT_TRUE(duel.isActionTypeToBeDetermined);
  EXPECT_EQ(duel.TimeLeft, -1) << "no match timer: -1 stays";
  // With a clock source set, a TimeLeft of -1 is replaced by the clock's reading; without one it
  // stays -1.
  SetMatchClockSource([] { return 123.5f; });
  EXPECT_EQ(SkillEvent(nullptr, ActionType::faceoff, true, -1).TimeLeft, 123.5f);
  SetMatchClockSource(nullptr);
}

TEST(MatchRecords, AnnouncedCommandsArePublishedBeforeTheyAreExecuted) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  std::vector<std::string> order;
  struct Announce : MirellFramework::IEventHandler<OnExecuteMovePuckCommand> {
    std::vector<std::string>* order;
    void Handle(OnExecuteMovePuckCommand& e) override { order->push_back("announce " + ToString(e.command->position)); }
  } announce;
  struct Handler : MirellFramework::ICommandHandler<MovePuckCommand> {
    std::vector<std::string>* order;
    void Execute(MovePuckCommand& c) override { order->push_back("execute " + ToString(c.position)); }
  } handler;
  // Both handlers write to one vector, so its sequence shows which of them ran first.
  announce.order = handler.order = &order;
  MirellFramework::ApplicationController::Events().Subscribe<OnExecuteMovePuckCommand>(&announce);
  MirellFramework::ApplicationController::Commands().RegisterHandler<MovePuckCommand>(&handler);
  int source = 0;
  AnnounceAndExecute<OnExecuteMovePuckCommand>(&source, std::make_shared<MovePuckCommand>(PlayerType::OWNER, BoardPosition::PROXY_GOAL));
  EXPECT_EQ(order, (std::vector<std::string>{"announce PROXY_GOAL", "execute PROXY_GOAL"}));
}

}  // namespace
