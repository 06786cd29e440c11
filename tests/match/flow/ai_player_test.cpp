/*
 * Drives the AIPlayer component on a headless device whose clock the tests advance themselves.
 * Events such as a turn opening, a goal or the end of the game are published, and a recorder notes
 * when the component answers with a swap command or an emoticon. The setup seeds the component's
 * randomness and registers the recorder before the component is created.
 */
#include "framework/core/event_dispatcher.h"
#include "match/flow/ai_player.h"

#include <gtest/gtest.h>

#include "framework/core/object_extensions.h"
#include "match/model/match_record.h"
#include "match/scene/scene_events.h"
#include "platform/engine/headless.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::ObjectExtensions;

// Only PROXY's swaps are timed; a swap for OWNER is dropped here without a trace. The time pointer
// has to be set before the first such command arrives, which SetUp does.
struct Swaps : MirellFramework::ICommandHandler<SwapFigureOnBoardCommand>, MirellFramework::IEventHandler<EmoticonEvent> {
  std::vector<double> at;
  std::vector<std::pair<int, int>> emoticons;
  const engine::Time* time = nullptr;
  void Execute(SwapFigureOnBoardCommand& c) override {
    if (c.playerType == PlayerType::PROXY) at.push_back(time->realtimeSinceStartup());
  }
  void Handle(EmoticonEvent& e) override { emoticons.emplace_back(static_cast<int>(e.kindOfEmoticon), e.index); }
};

class AIPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AIPlayer::SetRandomSeed(7);
    swaps.time = &h->time();
    ApplicationController::Commands().RegisterHandler<SwapFigureOnBoardCommand>(&swaps);
    ApplicationController::Events().Subscribe<EmoticonEvent>(&swaps);
    engine::GameObject::Create("AI")->AddComponent<AIPlayer>(AIDifficulty::easy);
    h.StepFrame();
  }
  engine::HeadlessDevice h{engine::DeviceOptions{}, 20.0};
  // Declared after the device and before the recorder, so the device is current while the recorder
  // exists and outlives the scope.
  engine::DeviceScope scope{h.device()};
  Swaps swaps;
  int sender = 0;
};

TEST_F(AIPlayerTest, ActsOneSecondAfterItsTurnOpensAndNeverForTheOwner) {
  MatchManager::CreateNewMatch(GameType::training, 1, 1);
  ObjectExtensions::Publish(&sender, std::make_shared<ReadyToSwapPlayersEvent>(PlayerType::OWNER, BoardPosition::NONE));
  // Taken after OWNER's event and just before PROXY's, so the measured delay belongs to PROXY's
  // turn.
  const double opened = h->time().realtimeSinceStartup();
  ObjectExtensions::Publish(&sender, std::make_shared<ReadyToSwapPlayersEvent>(PlayerType::PROXY, BoardPosition::NONE));
  h.Advance(0.9);
  EXPECT_TRUE(swaps.at.empty());
  h.Advance(0.2);
  ASSERT_EQ(swaps.at.size(), 1u) << "one PROXY turn, one action";
  EXPECT_NEAR(swaps.at[0] - opened, 1.0, 0.051);
}

TEST_F(AIPlayerTest, InARankedMatchTheDelayIsOneToFourSeconds) {
  MatchManager::CreateNewMatch(GameType::ranked, 1, 1);
  for (int i = 0; i < 12; ++i) {
    const double opened = h->time().realtimeSinceStartup();
    ObjectExtensions::Publish(&sender, std::make_shared<ReadyToSwapPlayersEvent>(PlayerType::PROXY, BoardPosition::NONE));
    // Waiting for this turn's swap before opening the next keeps the delays from overlapping, so
    // each one is measured against its own start.
    ASSERT_TRUE(h.StepUntil([&] { return swaps.at.size() == static_cast<size_t>(i + 1); }, 200));
    const double delay = swaps.at.back() - opened;
    EXPECT_GE(delay, 1.0 - 1e-6);
    EXPECT_LE(delay, 4.0 + 0.051);
  }
}

TEST_F(AIPlayerTest, EmoticonsOnGoalsOnGoalAreasAndAlwaysAtTheEnd) {
  int goals = 0;
  // Three in seven goals should bring an emoticon, about 300 of 700, and the tolerance admits
  // roughly 258 to 342. No time is advanced, so the reaction has to come while the event is being
  // published.
  for (int i = 0; i < 700; ++i) {
    ObjectExtensions::Publish(&sender, std::make_shared<OnGoalEvent>(i % 2 ? PlayerType::OWNER : PlayerType::PROXY));
    ++goals;
  }
  const double share = static_cast<double>(swaps.emoticons.size()) / goals;
  EXPECT_NEAR(share, 3.0 / 7.0, 0.06);
  swaps.emoticons.clear();
  ObjectExtensions::Publish(&sender, std::make_shared<NewPuckPositionEvent>(BoardPosition::FACE_OFF, BoardPosition::OWNER_FORWARD_1));
  EXPECT_TRUE(swaps.emoticons.empty()) << "elsewhere: nothing";
  ObjectExtensions::Publish(&sender, std::make_shared<EndGameEvent>());
  ASSERT_EQ(swaps.emoticons.size(), 1u);
  EXPECT_EQ(swaps.emoticons[0], std::make_pair(1, 2));
}

}  // namespace
