// Seeded content, the read-only content operations and the operator's commands.

#include <filesystem>
#include <fstream>
#include <map>

#include "server/operator.h"
#include "server_harness.h"

namespace servertest {
namespace {

// Runs the seeding and operator functions on the test database and checks their effect through
// client calls and direct SQL. A test logs in with Login, hands the ticket to Call and reads the
// answer's data. ContentDump and Bundle lease a database connection themselves, so they show what
// is stored rather than what an operation chooses to return. Tests of the real content first call
// OperatorSeed with HOCKEY_DATA_DIR; the others rely on the content the fixture has in place from
// the start.
class Content : public ServerTest {
 protected:
  // The only listed key. The download test expects every other key it tries to be refused.
  void Configure(server::Settings& s) override { s.contentUrls = {{"rink-art", "https://cdn.example/rink.png"}}; }
  // Every row of the content tables, as text.
  std::string ContentDump() {
    std::string out;
    auto lease = db().Acquire();
    // Each query glues its columns into one text, so the loop can read column 0 whatever the
    // table. The ORDER BY clauses make two dumps comparable as plain strings; without them the
    // database may return the same rows in another order.
    for (const char* query : {"SELECT data_key || '=' || value FROM title_data ORDER BY data_key",
                              "SELECT news_id || published_at || title || body FROM title_news ORDER BY news_id",
                              "SELECT item_id || item_class || bundled_items || item_json FROM catalog_items ORDER BY item_id",
                              "SELECT figure_id || ':' || quality FROM figures ORDER BY figure_id",
                              "SELECT name || current_version FROM statistic_definitions ORDER BY name"}) {
      auto row = lease->Query(query);
      while (row.Next()) out += row.Text(0) + "\n";
    }
    return out;
  }
  // Gives the parsed bundle list of one catalogue row, or a null Json when the id has no row. A
  // null Json has size 0 and iterates as empty, so a missing trainer shows up as a failed size or
  // role check and not as an exception.
  Json Bundle(const std::string& itemId) {
    auto lease = db().Acquire();
    auto row = lease->Query("SELECT bundled_items FROM catalog_items WHERE item_id = ?", itemId);
    return row.Next() ? Json::parse(row.Text(0)) : Json();
  }
};

TEST_F(Content, TitleDataAndNews) {
  const std::string ticket = Login("device");
  // A request without Keys asks for all title data, three keys in the fixture.
  const Json all = Call("GetTitleData", Json::object(), ticket).data()["Data"];
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(Json::parse(all["GameConfiguration"].get<std::string>())["gameMaxDurationInSeconds"], 300)
      << "a JSON value of the file is kept as its text";
  // The expected object holds StepCups alone: a key that does not exist is left out of the answer
  // and does not turn the call into an error.
  EXPECT_EQ(Call("GetTitleData", {{"Keys", {"StepCups", "Missing"}}}, ticket).data()["Data"],
            (Json{{"StepCups", "{\"valueCups\":30}"}}));

  const Json news = Call("GetTitleNews", {{"Count", 2}}, ticket).data()["News"];
  ASSERT_EQ(news.size(), 2u);
  EXPECT_EQ(news[0]["NewsId"], "n3") << "latest first";
  EXPECT_EQ(news[0]["Timestamp"], "2026-01-09T10:00:00.000Z");
  EXPECT_EQ(news[1]["Title"], "<EN>Second</EN><FR>Deuxième</FR>");
}

TEST_F(Content, DownloadAddressesComeOnlyFromTheList) {
  const std::string ticket = Login("device");
  EXPECT_EQ(Call("GetContentDownloadUrl", {{"Key", "rink-art"}}, ticket).data()["URL"], "https://cdn.example/rink.png");
  // The last of these begins with the listed key, so matching a prefix would not be enough: a key
  // has to be equal to a listed one.
  for (const char* key : {"arena.png", "../backend.db", "/etc/passwd", "rink-art/../x"})
    EXPECT_EQ(Call("GetContentDownloadUrl", {{"Key", key}}, ticket).error(), "ContentNotFound") << key;
  EXPECT_EQ(Call("RegisterForIOSPushNotification", {{"DeviceToken", "0aff10"}}, ticket).status, 200);
  EXPECT_EQ(Call("RegisterForIOSPushNotification", {{"DeviceToken", "not hex"}}, ticket).error(),
            "InvalidPushNotificationToken");
  EXPECT_TRUE(Call("GetCloudScriptUrl", {{"Testing", false}}, ticket).data()["Url"].is_string());
}

TEST_F(Content, TheCatalogueIsBuiltFromTheFigures) {
  // Figures 1..12 of the fixture, 55 logos, 4 banners, the starter bundle, 8 leagues x 3 trainers.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM catalog_items WHERE catalog_version = 'JEKFIG'"), 12 + 55 + 4 + 1 + 24);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM figures"), 12) << "the fixture's figure 950 is no catalogue id";
  // Bundles name their figures as text, so the list holds "1" and not 1. JSON arrays compare
  // element by element, which makes the order part of the check.
  EXPECT_EQ(Bundle("1000"), Json({"1", "3", "4", "5", "7", "8"}));
  for (int league = 1; league <= 8; ++league) {
    const Json team = Bundle("league" + std::to_string(league) + "trainer1");
    EXPECT_EQ(team.size(), 6u) << "league " << league;
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM catalog_items WHERE item_id = '10049' AND display_name = 'goldtrophy'"), 1);
}

// The computer places a figure of two roles in the first of them it needs: every trainer of our
// own catalogue fields one figure of each single role per position.
TEST_F(Content, EveryTrainerOfOurCatalogueHasAFigureOfItsRoleAloneForEachPosition) {
  // The bundles below come from the database and the roles from the file, so the seeded rows are
  // checked against their source.
  server::OperatorSeed(db(), HOCKEY_DATA_DIR);
  std::ifstream in(std::filesystem::path(HOCKEY_DATA_DIR) / "Figures.json");
  const Json figures = Json::parse(in);
  std::map<std::string, int> types;
  // The numeric id becomes text here because the bundles use text ids as well.
  for (const auto& f : figures["figures"]) types[std::to_string(f["id"].get<int>())] = f["figuretype"].get<int>();
  for (int league = 1; league <= 8; ++league)
    for (int k = 1; k <= 3; ++k) {
      const std::string trainer = "league" + std::to_string(league) + "trainer" + std::to_string(k);
      std::map<int, int> roles;
      // An id the file lacks is counted under type 0, since operator[] inserts a zero for it; that
      // extra entry then fails the comparison.
      for (const auto& id : Bundle(trainer)) ++roles[types[id.get<std::string>()]];
      // Six figures in all: three of type 1, two of type 2 and one of type 4. A figure of any
      // other type adds a key of its own to the map and fails the check, even when the total is
      // still six.
      EXPECT_EQ(roles, (std::map<int, int>{{1, 3}, {2, 2}, {4, 1}})) << trainer;
    }
}

TEST_F(Content, SeedingTwiceChangesNothing) {
  const std::string ticket = Login("device");
  // A player's own value, written before the second seeding, lets the last check show that neither
  // the seeding nor the restart touches player data.
  Call("UpdateUserData", {{"Data", {{"k", "v"}}}}, ticket);
  const std::string before = ContentDump();
  server::OperatorSeed(db(), FixtureData());
  EXPECT_EQ(ContentDump(), before);
  // The ticket from before the restart is used again below, so the session has to outlast it too.
  Restart();
  EXPECT_EQ(ContentDump(), before) << "a restart does not seed again";
  EXPECT_EQ(Call("GetUserData", Json::object(), ticket).data()["Data"]["k"]["Value"], "v");
}

TEST_F(Content, OurOwnNewsSeed) {
  const auto report = server::OperatorSeed(db(), HOCKEY_DATA_DIR);
  // A lower bound, so the news file can grow without a change here.
  EXPECT_GE(report.newsItems, 5);
  const std::string ticket = Login("device");
  const Json news = Call("GetTitleNews", {{"Count", 10}}, ticket).data()["News"];
  for (const auto& item : news)
    for (const char* part : {"Title", "Body"}) {
      const std::string text = item[part];
      EXPECT_NE(text.find("<EN>"), std::string::npos) << text;
      EXPECT_NE(text.find("</FR>"), std::string::npos) << text;
    }
}

TEST_F(Content, OurOwnShopCatalogueAndStore) {
  server::OperatorSeed(db(), HOCKEY_DATA_DIR);
  const std::string ticket = Login("device");
  const auto answer = Call("GetCatalogItems", {{"CatalogVersion", "JEKFIG"}}, ticket);
  ASSERT_EQ(answer.status, 200) << answer.json.dump();
  const Json catalog = answer.data()["Catalog"];
  std::map<std::string, Json> byId;
  // Keyed by id, so the checks below do not depend on the order of the list.
  for (const auto& item : catalog) byId[item["ItemId"]] = item;
  // Stops the test when one of these is missing; operator[] on the map would otherwise insert a
  // null entry and the later failures would hide the cause.
  ASSERT_TRUE(byId.count("902") && byId.count("3000") && byId.count("20003") && byId.count("day1") && byId.count("teampackday1a"));
  EXPECT_EQ(byId["902"]["ItemClass"], "PREMIUM");
  EXPECT_EQ(byId["902"]["VirtualCurrencyPrices"]["tc"], 400);
  // The whole price object is compared, so a second price in tc would fail as well.
  EXPECT_EQ(byId["20003"]["VirtualCurrencyPrices"], (Json{{"RM", 399}}));
  // std::stoi throws when a name does not start with a number, which fails the test just as a
  // value of 0 does.
  for (const char* pack : {"20001", "20002", "20003", "20004"})
    EXPECT_GT(std::stoi(byId[pack]["DisplayName"].get<std::string>()), 0) << "a ticket pack's name is its number";
  EXPECT_EQ(byId["day1"]["Bundle"]["BundledItems"].size(), 3u);
  EXPECT_TRUE(Json::parse(byId["3000"]["CustomData"].get<std::string>()).contains("fr"));
  EXPECT_EQ(byId["10003"]["ItemClass"], "TeamLogo") << "the store sells the seeded logos, it does not rename them";

  const Json store = Call("GetStoreItems", {{"CatalogVersion", "JEKFIG"}, {"StoreId", ""}}, ticket).data();
  ASSERT_TRUE(store.is_object());
  ASSERT_GE(store["Store"].size(), 10u);
  EXPECT_EQ(store["Store"][0], (Json{{"ItemId", "901"}, {"VirtualCurrencyPrices", {{"tc", 150}}}})) << "in the file's order";
  // An unknown store id is answered with an empty list, whereas an id of the wrong type, on the
  // next line, is refused with 400.
  EXPECT_TRUE(Call("GetStoreItems", {{"CatalogVersion", "JEKFIG"}, {"StoreId", "other"}}, ticket).data()["Store"].empty());
  EXPECT_EQ(Call("GetStoreItems", {{"CatalogVersion", "JEKFIG"}, {"StoreId", 5}}, ticket).status, 400);
  EXPECT_EQ(Call("GetCatalogItems", Json::object()).status, 401) << "a session is needed";

  // The pools of the packs hold the figures of their qualities only.
  EXPECT_GT(Count("SELECT COUNT(*) FROM bundle_pools WHERE bundle_id = '902'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM bundle_pools p JOIN figures f ON f.figure_id = CAST(p.item_id AS BIGINT) "
                  "WHERE p.bundle_id = '902' AND f.quality NOT IN (1, 2)"),
            0);
}

TEST_F(Content, OperatorCommands) {
  std::string alice, bob;
  const std::string aliceTicket = Login("alice", &alice);
  Login("bob", &bob);

  server::OperatorFriends(db(), alice, bob, clock_.UtcMilliseconds());
  // The same call again must add nothing. One call writes both directions, so exactly one row for
  // alice and one for bob remain.
  server::OperatorFriends(db(), alice, bob, clock_.UtcMilliseconds());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM friendships WHERE player_id = ?", alice), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM friendships WHERE player_id = ?", bob), 1);
  EXPECT_THROW(server::OperatorFriends(db(), alice, "0000000000000000", 0), std::runtime_error);

  // Two ids yield eight entries: 10007, the trainer bundle itself and its six figures.
  const Json granted = server::OperatorGrant(db(), bob, {"10007", "league3trainer1"}, clock_.UtcMilliseconds());
  EXPECT_EQ(granted.size(), 1u + 1u + 6u) << "a bundle comes with its figures";
  // The good id stands before the bad one, so 10008 would stay in the inventory if items were
  // stored one at a time without being undone.
  EXPECT_THROW(server::OperatorGrant(db(), bob, {"10008", "no-such-item"}, 0), std::runtime_error);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM inventory_items WHERE player_id = ? AND item_id = '10008'", bob), 0)
      << "a refused grant gives nothing";

  server::OperatorSeason(db(), clock_.UtcMilliseconds());
  const Json versions =
      Call("GetPlayerStatisticVersions", {{"StatisticName", "TotalCups"}}, aliceTicket).data()["StatisticVersions"];
  // The new season adds a version to the one that was there before.
  EXPECT_EQ(versions.size(), 2u);
}

}  // namespace
}  // namespace servertest
