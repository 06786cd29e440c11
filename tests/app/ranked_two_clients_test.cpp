// A whole ranked match between two clients over the embedded backend and its relay on loopback:
// two headless devices in one process, each with its own profile and the real HTTP and realtime
// clients, started as `hockey --ranked` starts, sign in, search, meet and play the match to its
// end, each OWNER side settled by the computer's decision of a time-out shortly after its turn
// opens. Both devices see the same result, and the server's cups of both players move by the
// league rewards. Each client's match screen is kept under screenshots/ in the test's build
// folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include <nlohmann/json.hpp>

#include "app/boot.h"
#include "app/headless_match.h"
#include "embedded_players.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "match/flow/game_state_controller.h"
#include "match/model/game_core.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "online/photon_manager.h"
#include "platform/render/renderer.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "server/backend_server.h"
#include "server/player_data.h"
#include "server/statistics.h"

namespace {

using nlohmann::json;
using Client = testing_support::EmbeddedPlayer;

class RankedTwoClientsTest : public testing_support::EmbeddedPlayersTest {
 protected:
  Client a_, b_;

  void SetUp() override {
    EmbeddedPlayersTest::SetUp();
    ASSERT_FALSE(backend_.relayAddress.empty()) << "the relay beside the backend";
  }
  void TearDown() override {
    a_.h.reset();
    b_.h.reset();
  }
  // The profile's device, which starts the ranked match at its first arrival in the menu.
  void StartRanked(Client& c, const std::string& profile) {
    boot::Options boot;
    boot.rankedAfterSignIn = true;
    StartDevice(c, profile, boot);
  }
  static bool Waiting(Client& c) {
    return In(c, [] { return PhotonManager::waitingForOpponent(); });
  }
  json Statistics(const std::string& player) {
    auto lease = backend_.embedded->database().Acquire();
    return server::CurrentStatistics(*lease, player);
  }
  // The cups of the daily bonuses the server granted the player.
  int64_t BonusCups(const std::string& player) {
    auto lease = backend_.embedded->database().Acquire();
    auto row = lease->Query("SELECT COALESCE(SUM(cups), 0) FROM daily_bonus WHERE player_id = ?", player);
    return row.Next() ? row.Int(0) : 0;
  }
  int64_t Statistic(const std::string& player, const char* name) { return Statistics(player).value(name, int64_t{0}); }
};

// Cups of a ranked result by the league rewards of the shipped "StepCups": the base of the winner
// type, with the compensation of the cup difference added for the player with fewer cups (or
// equal) and taken off for the other; a tie moves nothing.
int ExpectedCups(int result, int ownCups, int opponentCups) {
  std::ifstream file(std::filesystem::path(HOCKEY_DATA_DIR) / "TitleData.json");
  const json steps = json::parse(file)["StepCups"];
  if (result == 0) return 0;
  const int base = result > 0 ? steps.value("valueCups", 30) : -steps.value("valueCups", 30);
  const int difference = std::abs(ownCups - opponentCups);
  int compensation = steps["cupsadjvalue"].back();
  for (size_t i = 0; i < steps["cupsadjstep"].size(); ++i)
    if (steps["cupsadjstep"][i].get<int>() >= difference) {
      compensation = steps["cupsadjvalue"][i];
      break;
    }
  if (compensation <= 0) return base;
  return ownCups <= opponentCups ? base + compensation : base - compensation;
}

TEST_F(RankedTwoClientsTest, TwoProfilesMeetPlayAWholeMatchAndTheServerMovesBothPlayersCups) {
  // Both sign in once and finish their tutorials; both are given cups on the server (no loss
  // takes a count below 0), Bob more, so that the compensation acts.
  Start(a_, "alice");
  Start(b_, "bob");
  TutorialsDone(a_.id);
  TutorialsDone(b_.id);
  a_.h.reset();
  const int aliceCups = 300, bobCups = 450;
  backend_.embedded->database().Write([&](server::sql::Connection& db) {
    server::AddToStatistic(db, a_.id, "TotalCups", aliceCups - Statistic(a_.id, "TotalCups"), 0, "test");
    server::AddToStatistic(db, b_.id, "TotalCups", bobCups - Statistic(b_.id, "TotalCups"), 0, "test");
  });
  b_.h.reset();

  StartRanked(a_, "alice");
  // Alice alone first, until she waits in a room of her own.
  const bool waited = StepAll({&a_}, [&] { return Waiting(a_); });
  if (!waited) Dump(a_, "alice");
  ASSERT_TRUE(waited) << "alice reaches the ranked search";
  StartRanked(b_, "bob");
  ASSERT_TRUE(StepAll({&a_, &b_}, [&] { return Opponent(a_) && Opponent(b_); })) << "both find the other";

  ASSERT_NE(a_.id, b_.id);
  EXPECT_EQ(Opponent(a_)->username.value_or(""), b_.id);
  EXPECT_EQ(Opponent(b_)->username.value_or(""), a_.id);
  EXPECT_EQ(Opponent(a_)->cups(), bobCups);
  EXPECT_EQ(Opponent(b_)->cups(), aliceCups);
  for (Client* c : {&a_, &b_}) {
    EXPECT_TRUE(In(*c, [] { return PhotonManager::Ingame(); }));
    EXPECT_FALSE(In(*c, [] { return PhotonManager::useAI(); }));
  }

  std::map<std::string, int64_t> bonusBefore{{a_.id, BonusCups(a_.id)}, {b_.id, BonusCups(b_.id)}};
  // The match, to its end; each client's match screen once, at the first timed turn after both
  // teams are placed.
  std::filesystem::create_directories("screenshots");
  std::map<Client*, bool> shot;
  auto screenshot = [&](Client& c, const char* who) {
    if (shot[&c]) return;
    const bool turn = In(c, [] {
      GameTimer* timer = GameTimer::Find();
      int placed = 0;
      for (const auto& [position, figure] : GameCore::instance().figuresPositions) placed += figure != nullptr;
      return timer && timer->timedActionEnabled() && !timer->_lastActionIsPlacement && placed >= 10;
    });
    if (!turn) return;
    shot[&c] = true;
    engine::DeviceScope scope(c.h->device());
    engine::SoftwareRenderer renderer(1080, 1920);
    engine::UiSystem::Current().SetRenderer(&renderer);
    c.h->StepFrame();
    const std::string file = std::string("screenshots/ranked_match_") + who + "_1080x1920.png";
    EXPECT_TRUE(renderer.SavePng(file)) << file;
    engine::UiSystem::Current().SetRenderer(nullptr);
  };
  const auto started = std::chrono::steady_clock::now();
  const bool ended = StepAll({&a_, &b_}, [&] {
    screenshot(a_, "alice");
    screenshot(b_, "bob");
    return MatchEnded(a_) && MatchEnded(b_);
  }, 120);
  std::cerr << "match played in " << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
            << " s\n";
  if (!ended) {
    Dump(a_, "alice");
    Dump(b_, "bob");
  }
  ASSERT_TRUE(ended) << "both clients reach the end of the match";

  EXPECT_EQ(shot.size(), 2u);

  // One result, seen from both sides.
  const SideArray<int> seenByA = Scores(a_), seenByB = Scores(b_);
  EXPECT_EQ(seenByA[PlayerType::OWNER], seenByB[PlayerType::PROXY]);
  EXPECT_EQ(seenByA[PlayerType::PROXY], seenByB[PlayerType::OWNER]);
  const int aliceResult = (seenByA[PlayerType::OWNER] > seenByA[PlayerType::PROXY]) - (seenByA[PlayerType::OWNER] < seenByA[PlayerType::PROXY]);
  std::cerr << "score " << seenByA[PlayerType::OWNER] << ":" << seenByA[PlayerType::PROXY] << "\n";

  // Each result panel writes its result as a player event and pushes its player's cups.
  std::map<std::string, std::string> finished;
  const bool written = StepAll({&a_, &b_}, [&] {
    for (const std::string& id : {a_.id, b_.id}) {
      auto lease = backend_.embedded->database().Acquire();
      auto row = lease->Query("SELECT subject FROM player_events WHERE player_id = ? AND event_name = 'MatchFinished'", id);
      if (row.Next()) finished[id] = row.Text(0);
    }
    return finished.size() == 2;
  });
  if (!written) {
    Dump(a_, "alice");
    Dump(b_, "bob");
  }
  ASSERT_TRUE(written) << "both results reach the server";
  const char* subjects[] = {"Opponent won", "Draw", "User won"};
  EXPECT_EQ(finished[a_.id], subjects[aliceResult + 1]);
  EXPECT_EQ(finished[b_.id], subjects[-aliceResult + 1]);
  // A won ranked match also asks for the daily bonus, whose cups the client pushes as well.
  auto expected = [&](const std::string& id, int cups, int result, int opponentCups) {
    return cups + ExpectedCups(result, cups, opponentCups) + BonusCups(id) - bonusBefore[id];
  };
  StepAll({&a_, &b_}, [&] {
    return Statistic(a_.id, "TotalCups") == expected(a_.id, aliceCups, aliceResult, bobCups) &&
           Statistic(b_.id, "TotalCups") == expected(b_.id, bobCups, -aliceResult, aliceCups) &&
           Statistic(a_.id, "TotalGamesPlayed") == 1 && Statistic(b_.id, "TotalGamesPlayed") == 1;
  });
  EXPECT_EQ(Statistic(a_.id, "TotalCups"), expected(a_.id, aliceCups, aliceResult, bobCups));
  EXPECT_EQ(Statistic(b_.id, "TotalCups"), expected(b_.id, bobCups, -aliceResult, aliceCups));
  // The counts of new players reach the server with their first match.
  for (const std::string& id : {a_.id, b_.id}) EXPECT_EQ(Statistic(id, "TotalGamesPlayed"), 1) << id;
  if (HasFailure()) {
    Dump(a_, "alice");
    Dump(b_, "bob");
  }
}

}  // namespace
