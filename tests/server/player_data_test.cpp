// Player data: batch limits, the server's keys, sizes, mailboxes.

#include "server/player_data.h"
#include "server_harness.h"

namespace servertest {
namespace {

// Signs in one player for each test and drives the player data calls through the harness, then
// reads back to see what a write really left. Client requests and direct database changes act on
// the same player, so the tests can mix what a client sends with what the server stores by itself.
// A refused batch is followed by a read, because a write applies as a whole or not at all. The
// mailbox tests depend on the order of calls: what a session has read decides what its deletion
// removes.
class PlayerData : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ticket_ = Login("device", &player_);
  }
  // Null keys leave "Keys" out of the request, which asks for everything; an empty ticket means
  // the session opened in SetUp.
  Json Read(const Json& keys = nullptr, const std::string& ticket = {}) {
    Json body = Json::object();
    if (!keys.is_null()) body["Keys"] = keys;
    return Call("GetUserData", body, ticket.empty() ? ticket_ : ticket).data()["Data"];
  }
  Answer Write(const Json& body) { return Call("UpdateUserData", body, ticket_); }
  // Keys("ten", 10) gives ten0 to ten9 holding "value 0" to "value 9". Two prefixes never share a
  // key, so the sizes of two writes add up.
  static Json Keys(const std::string& prefix, int n) {
    Json data = Json::object();
    for (int i = 0; i < n; ++i) data[prefix + std::to_string(i)] = "value " + std::to_string(i);
    return data;
  }
  // Goes straight to the database, since a client's own write to a mailbox key is refused.
  void ServerAppends(const std::string& mailbox, const Json& record) {
    db().Write([&](server::sql::Connection& c) { server::AppendMailboxRecord(c, player_, mailbox, record, 0); });
  }

  std::string ticket_, player_;
};

TEST_F(PlayerData, TenKeysPerWriteAndNothingOfALargerOne) {
  ASSERT_EQ(Write({{"Data", Keys("ten", 10)}}).status, 200);
  EXPECT_EQ(Read().size(), 10u);

  // The new prefix matters: had even one of eleven0 to eleven10 been stored, the read below would
  // count more than ten.
  const Answer eleven = Write({{"Data", Keys("eleven", 11)}});
  EXPECT_EQ(eleven.status, 400);
  EXPECT_EQ(eleven.error(), "TooManyKeys");
  EXPECT_TRUE(eleven.json["errorDetails"].contains("Data"));
  EXPECT_EQ(Read().size(), 10u) << "none of the eleven keys was written";
}

TEST_F(PlayerData, WritesOfTheServersKeysAreRefusedWithTheirWholeBatch) {
  const char* serverKeys[] = {"TradingOffers", "TradingOffers2",  "TradingWishes",       "EditionToHide",
                              "ChallengeConfigWeek", "Reviewed",   "CustomPlayers",       "CustomPlayersAI",
                              "AcceptedTrades", "LookingForInvitation", "LookingForAcceptation"};
  for (const char* key : serverKeys) {
    // The harmless key and the removal travel with the forbidden key, so the empty read after the
    // loop shows that they fell with it.
    const Answer a = Write({{"Data", {{"mine", "1"}, {key, "[]"}}}, {"KeysToRemove", {"other"}}});
    EXPECT_EQ(a.status, 400) << key;
    EXPECT_EQ(a.error(), "NotAuthorized") << key;
  }
  EXPECT_TRUE(Read().empty()) << "nothing of a refused batch was applied";

  // Removal counts as a write of a server key, by either route. The mailboxes differ: a client may
  // delete those, as the mailbox test below shows.
  EXPECT_EQ(Write({{"KeysToRemove", {"CustomPlayers"}}}).error(), "NotAuthorized");
  EXPECT_EQ(Write({{"Data", {{"EditionToHide", nullptr}}}}).error(), "NotAuthorized") << "a null value deletes";
  // Client keys that begin like a mailbox are the client's.
  EXPECT_EQ(Write({{"Data", {{"AcceptedTradesLog", "[]"}, {"TradesCount", "{}"}}}}).status, 200);

  // The same key the client was refused is stored from the server's side and still reaches the
  // client in a read.
  db().Write([&](server::sql::Connection& c) { server::SetServerData(c, player_, "TradingOffers", "[5,7]", 0); });
  EXPECT_EQ(Call("GetUserCombinedInfo", Json::object(), ticket_).data()["Data"]["TradingOffers"]["Value"], "[5,7]");
}

TEST_F(PlayerData, SizesAreBounded) {
  // One byte past each limit; the last write of this test, at exactly maxValueBytes, shows that
  // the limit itself is allowed.
  const std::string big(static_cast<size_t>(settings_.maxValueBytes) + 1, 'x');
  const std::string longKey(static_cast<size_t>(settings_.maxKeyLength) + 1, 'k');
  struct Case {
    const char* name;
    Json body;
    const char* error;
  };
  // Each body breaks one rule. The first also carries a valid "a", which must not be kept, and the
  // last repeats one key eleven times, so removals are counted without merging duplicates.
  const Case cases[] = {
      {"value too long", {{"Data", {{"a", "small"}, {"big", big}}}}, "DataLengthExceeded"},
      {"key too long", {{"Data", {{longKey, "v"}}}}, "KeyLengthExceeded"},
      {"empty key", {{"Data", {{"", "v"}}}}, "InvalidParams"},
      {"value not text", {{"Data", {{"n", 5}}}}, "InvalidParams"},
      {"eleven removals", {{"KeysToRemove", Json(std::vector<std::string>(11, "a"))}}, "InvalidParams"},
  };
  for (const auto& c : cases) {
    const Answer a = Write(c.body);
    EXPECT_EQ(a.status, 400) << c.name;
    EXPECT_EQ(a.error(), c.error) << c.name;
  }
  EXPECT_TRUE(Read().empty());
  EXPECT_EQ(Write({{"Data", {{"edge", std::string(static_cast<size_t>(settings_.maxValueBytes), 'x')}}}}).status, 200);
}

TEST_F(PlayerData, WritesDeletionsAndVersions) {
  ASSERT_EQ(Write({{"Data", {{"a", "1"}, {"b", "2"}, {"c", "3"}}}}).status, 200);
  // One batch overwrites a, deletes b by a null value and deletes c by name, leaving a alone.
  const Answer second = Write({{"Data", {{"a", "10"}, {"b", nullptr}}}, {"KeysToRemove", {"c"}}});
  ASSERT_EQ(second.status, 200);
  // The version counts writes, not keys: two batches touched three keys each and give 2.
  EXPECT_EQ(second.data()["DataVersion"], 2);
  const Json data = Read();
  EXPECT_EQ(data.size(), 1u);
  EXPECT_EQ(data["a"]["Value"], "10");
  EXPECT_EQ(data["a"]["Permission"], "Private");
  // A key the player lacks is left out of the answer rather than returned as null.
  EXPECT_EQ(Read(Json{"a", "missing"}).size(), 1u);
}

TEST_F(PlayerData, AMailboxRecordAddedAfterTheReadSurvivesTheDeletion) {
  ServerAppends("AcceptedTrades", {{"kind", "0"}, {"player", "7"}, {"other", "9"}});
  // This read also has an effect: it marks the first record as delivered to this session. The
  // expected text has its keys in alphabetical order because Json objects sort them.
  EXPECT_EQ(Read(Json{"AcceptedTrades"})["AcceptedTrades"]["Value"], R"([{"kind":"0","other":"9","player":"7"}])");

  ServerAppends("AcceptedTrades", {{"kind", "1"}, {"player", "3"}, {"other", "4"}});
  // Only the record already delivered goes, so the one appended since then cannot be lost unseen.
  ASSERT_EQ(Write({{"KeysToRemove", {"AcceptedTrades"}}}).status, 200);
  EXPECT_EQ(Read()["AcceptedTrades"]["Value"], R"([{"kind":"1","other":"4","player":"3"}])")
      << "the record added after the read is still there";

  // Another session's read does not widen this session's deletion, and this one's last read
  // (above) delivered the second record.
  const std::string other = Login("device");
  ServerAppends("AcceptedTrades", {{"kind", "0"}, {"player", "5"}, {"other", "6"}});
  Read(Json{"AcceptedTrades"}, other);
  // This session last saw the second record, so that one goes and the third stays, although the
  // other session has read it.
  ASSERT_EQ(Write({{"Data", {{"AcceptedTrades", nullptr}}}}).status, 200);
  EXPECT_EQ(Read(Json{"AcceptedTrades"})["AcceptedTrades"]["Value"], R"([{"kind":"0","other":"6","player":"5"}])");

  // The read just above delivered the third record here, so this deletion empties the mailbox.
  ASSERT_EQ(Write({{"KeysToRemove", {"AcceptedTrades"}}}).status, 200);
  EXPECT_FALSE(Read().contains("AcceptedTrades")) << "an emptied mailbox is absent";
  EXPECT_EQ(Write({{"KeysToRemove", {"LookingForInvitation"}}}).status, 200) << "an empty mailbox deletes quietly";
}

// Lowers the bounds so that a few small writes reach them.
class PlayerDataBounds : public PlayerData {
 protected:
  void Configure(server::Settings& s) override {
    s.maxDataKeysPerPlayer = 12;
    s.maxDataBytesPerPlayer = 4000;
  }
};

TEST_F(PlayerDataBounds, APlayersKeysAndBytesAreBounded) {
  ASSERT_EQ(Write({{"Data", Keys("k", 10)}}).status, 200);
  // 10 + 3 = 13 keys pass the bound of 12; the two keys written next make exactly 12.
  const Answer tooMany = Write({{"Data", Keys("more", 3)}});
  EXPECT_EQ(tooMany.error(), "TooManyKeys");
  EXPECT_EQ(Read().size(), 10u) << "nothing of the refused write";
  ASSERT_EQ(Write({{"Data", Keys("more", 2)}}).status, 200) << "up to the bound";

  // The values alone would fit: 3900 plus eleven of 7 bytes is 3977. The key names add 30 bytes,
  // and 4007 is over 4000.
  const Answer tooBig = Write({{"Data", {{"k0", std::string(3900, 'x')}}}});
  EXPECT_EQ(tooBig.error(), "DataLengthExceeded");
  EXPECT_EQ(Read(Json{"k0"})["k0"]["Value"], "value 0");
  // The new value replaces the old one in the sum, so 3000 bytes fit.
  ASSERT_EQ(Write({{"Data", {{"k0", std::string(3000, 'x')}}}}).status, 200);

  // The server's own keys count; past the bound, a client may change keys it has, not add one.
  db().Write([&](server::sql::Connection& c) { server::SetServerData(c, player_, "TradingOffers", "[1,2,3]", 0); });
  EXPECT_EQ(Write({{"Data", {{"new", "v"}}}}).error(), "TooManyKeys");
  EXPECT_EQ(Write({{"Data", {{"k1", "a longer value than before"}}}}).status, 200);
  // The server's key brought the player to 13. Removing two and adding one gives 12, so the batch
  // is judged by its result.
  EXPECT_EQ(Write({{"Data", {{"new", "v"}}}, {"KeysToRemove", {"k2", "k3"}}}).status, 200);
}

TEST_F(PlayerData, AReadShowsAMailboxInBoundedParts) {
  db().Write([&](server::sql::Connection& c) {
    for (int i = 0; i < 250; ++i) server::AppendMailboxRecord(c, player_, "AcceptedTrades", Json(i), 0);
  });
  // The mailbox value is JSON held as text, so it is parsed before counting. 250 records are
  // stored and one read shows 200.
  EXPECT_EQ(Json::parse(Read(Json{"AcceptedTrades"})["AcceptedTrades"]["Value"].get<std::string>()).size(), 200u);
  // Deletes the 200 records the read delivered, not the whole mailbox.
  ASSERT_EQ(Write({{"KeysToRemove", {"AcceptedTrades"}}}).status, 200);
  const Json rest = Json::parse(Read()["AcceptedTrades"]["Value"].get<std::string>());
  ASSERT_EQ(rest.size(), 50u);
  // Record i is the number i, so a first value of 200 means that 0 to 199 are gone and the order
  // was kept.
  EXPECT_EQ(rest[0], 200) << "the oldest first";
}

}  // namespace
}  // namespace servertest
