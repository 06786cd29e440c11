// The in-memory link of the two-device tests carries what the message layer carries.

#include "framework/core/event_dispatcher.h"
#include "peer_link.h"

#include <gtest/gtest.h>

#include "platform/engine/headless.h"

namespace {

// Stands in for the receiving device's game and keeps copies of what arrives, since the references
// passed in are good only during the call.
struct Moves : MirellFramework::ICommandHandler<MovePuckCommand>, MirellFramework::IEventHandler<OnSynchStateEvent> {
  std::vector<std::pair<PlayerType, BoardPosition>> moves;
  std::vector<OnSynchStateEvent> barriers;
  void Execute(MovePuckCommand& c) override { moves.emplace_back(c.playerType, c.position); }
  void Handle(OnSynchStateEvent& e) override { barriers.push_back(e); }
};

TEST(PeerLink, CommandsAndEventsArriveAsTheOpponentsInTheReceiversFrame) {
  engine::HeadlessDevice a, b;
  // Built before anything is published, because the channels begin to listen in their
  // constructors.
  peer::PeerLink link(a.device(), b.device());
  Moves onB;
  {
    // Registered under B's scope, so onB hears deliveries on B and not the originals published on
    // A.
    engine::DeviceScope scope(b.device());
    MirellFramework::ApplicationController::Commands().RegisterHandler<MovePuckCommand>(&onB);
    MirellFramework::ApplicationController::Events().Subscribe<OnSynchStateEvent>(&onB);
  }
  {
    engine::DeviceScope scope(a.device());
    int source = 0;
    AnnounceAndExecute<OnExecuteMovePuckCommand>(&source, std::make_shared<MovePuckCommand>(PlayerType::OWNER, BoardPosition::PROXY_GOAL));
    MirellFramework::ObjectExtensions::Publish(&source, std::make_shared<OnSynchStateEvent>(
                                                            PlayerType::OWNER, SynchronizedStates::placeAFigure, PlayerType::OWNER, false));
    // Relayed events of the opponent are not sent back.
    MirellFramework::ObjectExtensions::Publish(&source, std::make_shared<OnSynchStateEvent>(
                                                            PlayerType::PROXY, SynchronizedStates::placeAFigure, PlayerType::OWNER, false));
  }
  EXPECT_TRUE(onB.moves.empty()) << "nothing arrives before the receiver's turn";
  // Three messages were published on A but two wait: the barrier sent as PROXY was dropped by the
  // side test.
  EXPECT_EQ(link.toB().waiting(), 2u);
  link.toB().Pump();
  ASSERT_EQ(onB.moves.size(), 1u);
  // A's OWNER shot at PROXY_GOAL is, seen from B, the opponent's shot at B's own goal, so side and
  // position both change.
  EXPECT_EQ(onB.moves[0], std::make_pair(PlayerType::PROXY, BoardPosition::OWNER_GOAL));
  ASSERT_EQ(onB.barriers.size(), 1u);
  // The sender's side is fixed to PROXY on arrival, while the turn is computed by exchanging
  // OWNER.
  EXPECT_EQ(onB.barriers[0].eventSender, PlayerType::PROXY);
  EXPECT_EQ(onB.barriers[0].playerTurn, PlayerType::PROXY) << "the turn is exchanged";
}

}  // namespace
