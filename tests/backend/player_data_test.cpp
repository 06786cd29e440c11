// The player-data store against the local backend: held writes and their queue, batches of ten,
// reads and deletions; the queue kept until it is written, failed writes put back, and
// deletions that drop a queued write.

#include "backend/play_fab_error_handler.h"
#include "service_fixture.h"

namespace backendtest {
namespace {

using engine::LogLevel;

// Starts each test signed in, with the queue released and its writes settled, so writesBefore
// separates the writes of the test from those of the sign-in.
class PlayerDataTest : public BackendServiceTest {
 protected:
  void SetUp() override {
    // Set before the base set-up, and shorter than the 2.5 seconds of delay in the time-out case
    // further down.
    clientTimeoutSeconds_ = 2;
    BackendServiceTest::SetUp();
    // A fatal failure here keeps the test body from running, so the tests can rely on a session.
    ASSERT_TRUE(SignIn());
    manager().SaveDataToPlayFab();
    Settle();
    writesBefore = client_->DataWrites().size();
  }
  std::vector<json> NewWrites() {
    // Each element is one request, so the size of the result counts batches and the size of an
    // element counts pairs.
    auto all = client_->DataWrites();
    return std::vector<json>(all.begin() + static_cast<long>(writesBefore), all.end());
  }
  std::vector<std::pair<std::string, std::string>> Pairs(int count, const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < count; ++i) out.emplace_back(prefix + std::to_string(i), std::to_string(i));
    return out;
  }
  size_t writesBefore = 0;
};

// Reset starts the holding and SaveDataToPlayFab ends it. The queue has 23 pairs: LastRanking
// once, since the second value replaces the first, then 3 and 19 more. They go out as 10, 10 and
// 3.
TEST_F(PlayerDataTest, HeldWritesWaitInTheQueueAndGoOutInBatchesOfTen) {
  manager().Reset();
  manager().SaveData("LastRanking", "12");
  manager().SaveData("LastRanking", "9");
  int heldCallback = 0;
  manager().SaveData({{"a", "1"}, {"b", "2"}, {"c", "3"}}, [&] { ++heldCallback; });
  for (const auto& [k, v] : Pairs(19, "k")) manager().SaveData(k, v);
  ASSERT_EQ(manager().dataTobeSaved.size(), 23u);
  EXPECT_EQ(*manager().dataTobeSaved.Find("LastRanking"), "9");
  Settle();
  EXPECT_TRUE(NewWrites().empty());

  manager().SaveDataToPlayFab();
  // The queue is empty as soon as the release is asked for, before any answer has come.
  EXPECT_TRUE(manager().dataTobeSaved.empty());
  Settle();
  auto writes = NewWrites();
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].size(), 10u);
  EXPECT_EQ(writes[1].size(), 10u);
  EXPECT_EQ(writes[2].size(), 3u);
  // The replaced value kept the place of the first one, at the head of the queue.
  EXPECT_EQ(writes[0]["LastRanking"], "9");
  EXPECT_TRUE(writes[2].contains("k18")) << "in the queue's order";
  EXPECT_EQ(ServerData("LastRanking"), "9");
  EXPECT_EQ(ServerData("k18"), "18");
  EXPECT_EQ(heldCallback, 0) << "held pairs never call back, also not at the release";
  // The stored copy of the queue is removed once everything is written; otherwise a restart would
  // write old values again.
  EXPECT_FALSE(device()->settings().HasKey(PlayFabManager::kQueueSetting));

  // An empty release sends nothing; writes are no longer held.
  manager().Reset();
  manager().SaveDataToPlayFab();
  EXPECT_TRUE(manager().dataTobeSavedOK);
  Settle();
  EXPECT_EQ(NewWrites().size(), 3u);
  manager().SaveData("tutorialFlag", "3");
  Settle();
  EXPECT_EQ(NewWrites().size(), 4u);
  EXPECT_TRUE(log().Contains(LogLevel::Info, "Data playfab saved: [KEY:tutorialFlag] - [VALUE:3]"));
}

// Ten pairs fit one request and eleven need two, of 10 and 1, which makes three requests in all.
// The callback runs once for each call of SaveData, not for each batch.
TEST_F(PlayerDataTest, ReleasedMapsOfTenAndElevenAndReads) {
  int calls = 0;
  manager().SaveData(Pairs(10, "t"), [&] { ++calls; });
  Settle();
  EXPECT_EQ(NewWrites().size(), 1u);
  EXPECT_EQ(calls, 1);
  manager().SaveData(Pairs(11, "e"), [&] { ++calls; });
  Settle();
  ASSERT_EQ(NewWrites().size(), 3u);
  EXPECT_EQ(NewWrites()[1].size(), 10u);
  EXPECT_EQ(NewWrites()[2].size(), 1u);
  EXPECT_EQ(calls, 2) << "after the last batch";

  // A read of two keys of which one exists: only its action runs.
  std::vector<std::string> got;
  manager().GetData({{"LookingForInvitation", [&](const std::string& v) { got.push_back("invitation " + v); }},
                     {"t3", [&](const std::string& v) { got.push_back("t3 " + v); }}});
  std::pair<std::string, std::string> one;
  // Unlike GetData above, this one also calls back for a key that does not exist, with an empty
  // value. The added dot tells that call from no call at all.
  manager().getData("missing", [&](const std::string& k, const std::string& v) { one = {k, v + "."}; });
  Settle();
  EXPECT_EQ(got, std::vector<std::string>{"t3 3"});
  EXPECT_EQ(one, (std::pair<std::string, std::string>{"missing", "."}));
}

TEST_F(PlayerDataTest, ADeletionIsSentAtOnceAndDropsAQueuedWriteOfItsKey) {
  // Puts a value on the server first, so that the deletion has something to remove.
  manager().SaveData("GameInProgress", "36");
  Settle();
  manager().Reset();
  manager().SaveData("GameInProgress", "40");
  manager().SaveData("Other", "1");
  manager().DeleteData("GameInProgress");
  auto deletions = client_->Of("UpdateUserData");
  // Looked at before Settle, so the request was already sent within DeleteData.
  EXPECT_EQ(deletions.back().body, json::parse(R"({"KeysToRemove":["GameInProgress"],"Permission":"Private"})"))
      << "sent while writes are held";
  Settle();
  EXPECT_EQ(ServerData("GameInProgress"), std::nullopt);
  manager().SaveDataToPlayFab();
  Settle();
  EXPECT_EQ(ServerData("GameInProgress"), std::nullopt) << "the release cannot bring it back";
  EXPECT_EQ(ServerData("Other"), "1");
}

// The queue is mirrored in the stored settings, so it outlives both another Reset and a restart,
// and the stored copy goes only when the pairs have been written.
TEST_F(PlayerDataTest, TheQueueIsKeptAcrossResetAndRestartUntilItIsWritten) {
  manager().Reset();
  manager().SaveData("UserChallengeData", "[1]");
  manager().Reset();
  EXPECT_EQ(*manager().dataTobeSaved.Find("UserChallengeData"), "[1]") << "Reset keeps it for the next release";

  // A restart of the game (after the frame that saved the stored settings): the pairs come back.
  device().StepFrame();
  StopDevice();
  StartDevice();
  // The pair is back before any sign-in, so it comes from the stored settings and not from the
  // backend.
  ASSERT_NE(manager().dataTobeSaved.Find("UserChallengeData"), nullptr);
  ASSERT_TRUE(SignIn());
  manager().SaveDataToPlayFab();
  Settle();
  EXPECT_EQ(ServerData("UserChallengeData"), "[1]");
  EXPECT_FALSE(device()->settings().HasKey(PlayFabManager::kQueueSetting));
}

// Failures that say nothing about the content put the pairs back for the next release. A write
// refused for its content is dropped, as it would be refused each time. A put-back pair must not
// replace a newer value queued meanwhile.
TEST_F(PlayerDataTest, AWriteLostToTheConnectionIsPutBackAndARefusedOneIsDropped) {
  struct Case {
    const char* name;
    std::function<void()> fault;
    bool putBack;
  };
  const Case cases[] = {
      {"503", [&] { server_->faults().SetStatus("UpdateUserData", 503); }, true},
      {"401", [&] { server_->faults().SetStatus("UpdateUserData", 401); }, true},
      {"time-out", [&] { server_->faults().SetDelay("UpdateUserData", 2.5); }, true},
      {"answer lost", [&] { server_->faults().SetDropAnswer("UpdateUserData"); }, true},
      {"refused content", [] {}, false},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case sets no fault: there the server itself turns down "v4" as a value of
    // TradingOffers. The other cases take a new key each round, so an earlier round's value cannot
    // pass for this one's.
    const std::string key = c.putBack ? "Achievement" + std::to_string(round) : "TradingOffers";
    const std::string value = "v" + std::to_string(round++);
    c.fault();
    manager().SaveData({{key, value}, {"LastRanking", value}}, nullptr);
    // A newer value of one key, queued while the write is under way, wins over it.
    manager().Reset();
    manager().SaveData("LastRanking", "newer-" + value);
    Settle();
    // The fault must be gone before the release below, or the pairs put back would fail again.
    server_->faults().Clear();
    if (c.putBack) {
      ASSERT_NE(manager().dataTobeSaved.Find(key), nullptr);
      EXPECT_EQ(*manager().dataTobeSaved.Find(key), value);
    } else {
      // The refusal covers the whole request: the log names LastRanking too, though nothing was
      // wrong with its key. What is still queued for it is the newer value.
      EXPECT_EQ(manager().dataTobeSaved.Find(key), nullptr);
      EXPECT_TRUE(log().Contains(LogLevel::Error, "Player data refused by the backend, not written again: TradingOffers, LastRanking"));
    }
    ASSERT_NE(manager().dataTobeSaved.Find("LastRanking"), nullptr);
    EXPECT_EQ(*manager().dataTobeSaved.Find("LastRanking"), "newer-" + value);
    // A failed write can lead to a new sign-in, so the release waits until the session stands and
    // no login is pending.
    ASSERT_TRUE(StepUntil([&] { return manager().IsConnected() && !manager().loginAsked; }));
    manager().SaveDataToPlayFab();
    Settle();
    if (c.putBack) {
      EXPECT_EQ(ServerData(key), value);
    }
    if (std::string(c.name) != "time-out") {
      // (A timed-out write may still land on the server after the newer one.)
      EXPECT_EQ(ServerData("LastRanking"), "newer-" + value);
    }
    EXPECT_TRUE(manager().dataTobeSaved.empty());
  }
}

// The backend holds 3 and the queue 7. A sign-in loads the 3, and without the kept pairs laid over
// it the player would fall back to the older value until the next release.
TEST_F(PlayerDataTest, ASignInAgainLaysTheKeptPairsOverWhatItLoads) {
  manager().SaveData("tutorialFlag", "3");
  Settle();
  manager().Reset();
  manager().SaveData("tutorialFlag", "7");
  ASSERT_TRUE(SignIn());
  EXPECT_EQ(static_cast<int>(manager()._user->seenTutorials()), 7) << "the backend still holds 3";
  std::map<std::string, engine::services::UserDataRecord> loaded{{"tutorialFlag", {"3", "", std::nullopt}}};
  // Changes the loaded records in place. That it still yields 7 also shows that the sign-in left
  // the pair in the queue.
  manager().LayKeptPairsOver(loaded);
  EXPECT_EQ(loaded["tutorialFlag"].Value, "7");
}

}  // namespace
}  // namespace backendtest
