// The leaderboard page: the world read 20 places at a time, the places around the local player
// within its league, the friends with the local player, requests that never answer, names read
// out of backend display names, the season's time left, a row's tap to a profile and the
// platform sign-in buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "backend/jek_social.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "match/model/game_configuration.h"
#include "menus/progress/leaderboard_panel.h"
#include "menus/social/stats_player_panel.h"
#include "online/friends_manager.h"
#include "platform/engine/headless.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/recording_backend_client.h"
#include "platform/ui/input_sim.h"
#include "progression/leagues/league_data.h"
#include "progression/progression_links.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;
using nlohmann::json;

// Set as the signed-in player's id, so an entry carrying it is the local player's own row.
constexpr const char* kOwnId = "OWNER0ID";

// "User" and four digits.
bool GeneratedName(const std::string& s) {
  // The length is checked first, which makes begin() + 4 valid. Searching backwards from position
  // 0 can match only at the start, so rfind works as a prefix test.
  return s.size() == 8 && s.rfind("User", 0) == 0 && std::all_of(s.begin() + 4, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One row of a leaderboard answer. Position counts from zero, while the page shows places from
// one: position 0 appears as "1".
json Entry(const std::string& id, const std::string& name, int cups, int position) {
  return {{"PlayFabId", id}, {"DisplayName", name}, {"StatValue", cups}, {"Position", position}};
}

// The page runs over a backend that records requests and answers none by itself. A test finds a
// request by its operation, answers it by index and then looks at the rows. Building the fixture
// already sends one GetLeaderboard, so most tests begin by answering it.
class LeaderboardPanelTest : public ::testing::Test {
 protected:
  // Static because it runs while h, the first member, is being initialized, when no other member
  // exists yet.
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  // With signIn, the platform's sign-in stand-in and the social layer over it.
  explicit LeaderboardPanelTest(bool signIn = false) {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<LanguageManager>();
    if (signIn) {
      h->Set<engine::services::PlatformGameServices>(platform);
      jek = app->AddComponent<JekSocial>();
    }
    h.StepFrame();
    // The backend has to be in place before the page is created further down, as that creation
    // sends the first read.
    h->Set<engine::services::BackendClient>(backend);
    InstallProgressionLinks();
    // The limits fall from league to league, and a player's league is the number of limits above
    // the player's cups. 700 lies below 3000, 2000, 1500 and 1000, so it is league 4; 2500 is
    // league 1 and 20 is league 8.
    LeagueData::SetStepCups(R"({"stepCups": [3000, 2000, 1500, 1000, 600, 300, 100, 30],
        "stepRewardsCups": [0,0,0,0,0,0,0,0], "stepRewardsTickets": [0,0,0,0,0,0,0,0],
        "cupsadjstep": [50], "cupsadjvalue": [0]})");
    PlayFabManager::Instance().PlayFabUserNameID = kOwnId;
    owner->isOwner = true;
    owner->setDisplayName("Vortex");
    owner->setIcon(Logo::club05);
    owner->setCups(700);  // league 4: 600 to 1000
    // Tests keep using owner after this: a display name changed later shows up in the rows, and
    // the own profile must open on this very object.
    ApplicationController::Registry().Register(owner, "OWNER");
    PlayFabManager::Instance()._user = owner;
    canvas = engine::ui::CreateCanvas("MenuCanvas");
    engine::GameObject* profile = engine::ui::CreateRect("StatsPlayerPanel", canvas->gameObject());
    profile->rectTransform().Stretch();
    // The profile stays hidden until a tap on a row opens it, so a test can tell an opened profile
    // from the starting state.
    profile->SetActive(false);
    stats = profile->AddComponent<StatsPlayerPanel>();
    engine::GameObject* page = engine::ui::CreateRect("LeaderboardPanel", canvas->gameObject());
    page->rectTransform().Stretch();
    page->SetAsFirstSibling();
    panel = page->AddComponent<LeaderboardPanel>();
    h.StepFrame();
  }
  // Returns positions in the client's request list, in sending order. Working with positions lets
  // a test answer an old request after a newer one has been sent.
  std::vector<size_t> Indexes(const std::string& operation) const {
    std::vector<size_t> out;
    for (size_t i = 0; i < backend->requests().size(); ++i)
      if (backend->requests()[i].operation == operation) out.push_back(i);
    return out;
  }
  size_t Last(const std::string& operation) const {
    auto all = Indexes(operation);
    EXPECT_FALSE(all.empty()) << operation;
    // EXPECT records a failure but does not leave the function, and back() on an empty vector is
    // undefined, so a missing request gives 0.
    return all.empty() ? 0 : all.back();
  }
  void Answer(size_t index, const json& rows) {
    // The frame after the answer gives the page time to take it in, so callers can check the rows
    // at once.
    backend->Succeed(index, {{"Leaderboard", rows}, {"Version", 1}});
    h.StepFrame();
  }
  // Rows [from, from + count) of a world of players with descending cups.
  static json World(int from, int count) {
    json rows = json::array();
    // Cups fall by one per place, so the order by cups and the order by position agree. The nine
    // characters before "Player" are a prefix that is dropped for display: position 0 shows as "1
    // Player0 5000".
    for (int p = from; p < from + count; ++p) rows.push_back(Entry("P" + std::to_string(p), "abcdef001Player" + std::to_string(p), 5000 - p, p));
    return rows;
  }
  // Joins each row's place, name and value as displayed, so one string comparison covers all
  // three.
  std::vector<std::string> Shown(LeaderboardEntryUIList* list) const {
    std::vector<std::string> out;
    for (int i = 0; i < list->Count(); ++i) {
      auto* row = dynamic_cast<LeaderboardEntryUIListElement*>(list->ElementAt(i));
      out.push_back(row->_playerPosition->text + " " + row->_playerName->text + " " + row->_playerStatValue->text);
    }
    return out;
  }
  LeaderboardEntryUIListElement* Row(LeaderboardEntryUIList* list, int i) const {
    return dynamic_cast<LeaderboardEntryUIListElement*>(list->ElementAt(i));
  }

  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> backend = std::make_shared<engine::services::RecordingBackendClient>();
  std::shared_ptr<engine::services::ScriptablePlatformGameServices> platform =
      std::make_shared<engine::services::ScriptablePlatformGameServices>();
  // Stays null unless the fixture was built with signIn.
  JekSocial* jek = nullptr;
  UserPtr owner = std::make_shared<User>();
  engine::Canvas* canvas = nullptr;
  StatsPlayerPanel* stats = nullptr;
  LeaderboardPanel* panel = nullptr;
};

// The page asks for the next places from the number it already holds: 0, then 20, then 40. An
// entry for a place that is already held is ignored, and what was read earlier stays.
TEST_F(LeaderboardPanelTest, TheWorldIsReadTwentyPlacesAtATimeAndOnlyGrows) {
  ASSERT_EQ(Indexes("GetLeaderboard").size(), 1u) << "the page's creation reads the first places";
  const json& first = backend->requests()[Last("GetLeaderboard")].body;
  EXPECT_EQ(first["StartPosition"], 0);
  EXPECT_EQ(first["MaxResultsCount"], 20);
  EXPECT_EQ(first["StatisticName"], "TotalCups");
  // True from the sending of a request until it is answered or given up; while it is true, another
  // GetNewData sends nothing.
  EXPECT_TRUE(panel->handlingScrollBar());
  panel->GetNewData(0);
  EXPECT_EQ(Indexes("GetLeaderboard").size(), 1u) << "no second request while one runs";

  Answer(Last("GetLeaderboard"), World(0, 20));
  EXPECT_FALSE(panel->handlingScrollBar());
  EXPECT_FALSE(panel->_loadingFriends->activeSelf());
  ASSERT_EQ(panel->_leaderboard->Count(), 20);
  EXPECT_EQ(Shown(panel->_leaderboard.Get())[0], "1 Player0 5000");
  EXPECT_EQ(Shown(panel->_leaderboard.Get())[19], "20 Player19 4981");

  panel->GetNewData(0);  // the bottom bar opens the page again
  EXPECT_EQ(backend->requests()[Last("GetLeaderboard")].body["StartPosition"], 20);
  // Twenty new places and one repeat. Place 5 is already held by P5, so the total becomes 40 and
  // not 41, and P5 keeps its place.
  json next = World(20, 20);
  next.push_back(Entry("X", "abcdef001Again", 4995, 5));  // a place already held
  Answer(Last("GetLeaderboard"), next);
  ASSERT_EQ(panel->worldEntries().size(), 40u);
  EXPECT_EQ(panel->worldEntries()[5].PlayFabId, "P5");
  EXPECT_EQ(Shown(panel->_leaderboard.Get())[39], "40 Player39 4961");

  // The end of the list asks for more; an empty answer changes nothing.
  panel->_scrollbarLeaderboard->SetVerticalNormalizedPosition(0);
  panel->OnScrollValueChanged({0, 0});
  EXPECT_EQ(backend->requests()[Last("GetLeaderboard")].body["StartPosition"], 40);
  Answer(Last("GetLeaderboard"), json::array());
  EXPECT_EQ(panel->worldEntries().size(), 40u);
}

// Of the players around the owner only those in the same league are kept. They are numbered anew
// from 1, and the list scrolls until the owner is in the middle of the view, or as near to it as
// the ends of the list allow.
TEST_F(LeaderboardPanelTest, YourPositionKeepsTheLeagueAndCentresOnTheOwner) {
  Answer(Last("GetLeaderboard"), World(0, 3));
  struct Case {
    int below, above;  // players of the league around the owner
  } cases[] = {{0, 0}, {4, 20}, {25, 2}};
  // The rounds share one page, so each answer must replace the entries of the round before: 1,
  // then 25, then 28.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.below) + " " + std::to_string(c.above));
    panel->OnYourPositionButtonClick();
    const size_t asked = Last("GetLeaderboardAroundPlayer");
    EXPECT_EQ(backend->requests()[asked].body["MaxResultsCount"], 100);
    json rows = json::array();
    int position = 100;
    rows.push_back(Entry("TOP", "abcdef001Top", 2500, position++));  // league 1
    // The players above have 990 cups down to 971 and those below 690 down to 666, so with the
    // limits 600 and 1000 they all share the owner's league. TOP and LOW fall outside it.
    for (int i = 0; i < c.above; ++i) rows.push_back(Entry("A" + std::to_string(i), "abcdef001A", 990 - i, position++));
    // TOP is filtered out, so the owner's index among the kept entries is just the number of
    // players above.
    const int ownerIndex = c.above;
    rows.push_back(Entry(kOwnId, "A1B2C3005Vortex", 700, position++));
    for (int i = 0; i < c.below; ++i) rows.push_back(Entry("B" + std::to_string(i), "abcdef001B", 690 - i, position++));
    rows.push_back(Entry("LOW", "abcdef001Low", 20, position++));  // league 8
    Answer(asked, rows);
    const auto& mine = panel->yourPositionEntries();
    ASSERT_EQ(mine.size(), static_cast<size_t>(c.above + 1 + c.below)) << "only the owner's league";
    // The backend's positions start at 100 here, so 1 shows that the local place is counted within
    // the league.
    EXPECT_EQ(mine.front().positionLocal, 1);
    EXPECT_EQ(mine.back().positionLocal, static_cast<int>(mine.size()));
    EXPECT_TRUE(mine[static_cast<size_t>(ownerIndex)].isOwnUser);
    // The content's height is measured below, so the new rows get two frames to be laid out first.
    h.StepFrames(2);
    engine::ScrollRect* scroll = panel->_scrollbarLeaderboard.Get();
    const float content = engine::rects::LocalRect(scroll->content.Get()).height;
    const float view = engine::rects::LocalRect(scroll->gameObject()).height;
    // How far down the list the owner is, from 0 for the first entry to 1 for the last. With 20
    // above and 4 below it is 20/24, about 0.83. A single entry would divide by zero and takes 1
    // instead.
    const float ratio = mine.size() == 1 ? 1.f : static_cast<float>(ownerIndex) / static_cast<float>(mine.size() - 1);
    // Half a view is taken off to bring the owner to the middle. With a content of 3000 and a view
    // of 900, 20/24 gives 2500 - 450 = 2050, within the limit of 2100. The inner max keeps the
    // upper bound from falling below 0 when the list is shorter than the view, which clamp does
    // not allow.
    const float expected = std::clamp(content * ratio - view * 0.5f, 0.f, std::max(0.f, content - view));
    EXPECT_NEAR(scroll->content->rectTransform().anchoredPosition.y, expected, 0.5f);
    // Short lists expect 0, which a page that never scrolls would also satisfy; this makes sure
    // that one case needs real movement.
    if (c.above >= 20) {
      EXPECT_GT(expected, 0.f) << "a long list does move";
    }
  }
}

// The tab reads in two stages, first who the friends are and then their cups. The local player is
// added from local data, and a friend missing from the second answer stays listed with 0 cups.
TEST_F(LeaderboardPanelTest, TheFriendsTabHoldsTheLocalPlayerRankedByCups) {
  Answer(Last("GetLeaderboard"), World(0, 3));
  FriendsList::Current().Friends.push_back(std::make_shared<FriendEntry>());  // emptied by the refresh
  panel->OnFriendButtonClick();
  EXPECT_TRUE(panel->_social->activeSelf());
  EXPECT_TRUE(FriendsList::Current().Friends.empty());
  // The two friends use the two forms of a display name, a prefix with a logo number and a name
  // with a logo after the bar.
  backend->Succeed(Last("GetFriendsList"),
                   {{"Friends", {{{"FriendPlayFabId", "F1"}, {"TitleDisplayName", "abcdef007Amy"}},
                                 {{"FriendPlayFabId", "F2"}, {"TitleDisplayName", "Bo | club02"}}}}});
  h.StepFrame();
  // The entries exist before the cups have arrived; the order by cups is checked only after the
  // second answer.
  ASSERT_EQ(panel->friendEntries().size(), 3u) << "the two friends and the local player";
  Answer(Last("GetFriendLeaderboard"), json::array({Entry("F1", "abcdef007Amy", 900, 0)}));
  EXPECT_EQ(Shown(panel->_leaderboardFriends.Get()), (std::vector<std::string>{"1 Amy 900", "2 Vortex 700", "3 Bo 0"}));
  EXPECT_TRUE(Row(panel->_leaderboardFriends.Get(), 1)->Data().isOwnUser);
  EXPECT_EQ(Row(panel->_leaderboardFriends.Get(), 2)->Data().icon, Logo::club02);
  EXPECT_FALSE(panel->handlingScrollBar());

  // An answer for a tab left meanwhile is not shown, yet ends the request.
  panel->GetNewData();
  backend->Succeed(Last("GetFriendsList"), {{"Friends", json::array()}});
  h.StepFrame();
  // The tab is left between the two answers, so the cups arrive while the world is showing. The
  // request must still end, or handlingScrollBar would stay true and block later reads.
  panel->OnWorldButtonClick();
  Answer(Last("GetFriendLeaderboard"), json::array({Entry("F9", "abcdef001Late", 50, 0)}));
  EXPECT_FALSE(panel->handlingScrollBar());
  EXPECT_EQ(Shown(panel->_leaderboardFriends.Get()), (std::vector<std::string>{"1 Vortex 700"}));
  EXPECT_EQ(panel->_leaderboard->Count(), 3) << "the world tab's rows";
}

// The checks at 14.5 and 15.5 seconds enclose the limit. Giving up has to clear both the running
// mark and the loading indicator, so that the page can ask again.
TEST_F(LeaderboardPanelTest, ARequestThatNeverAnswersIsGivenUpAfterFifteenSeconds) {
  const size_t abandoned = Last("GetLeaderboard");
  h.Advance(14.5);
  EXPECT_TRUE(panel->handlingScrollBar());
  h.Advance(1);
  EXPECT_FALSE(panel->handlingScrollBar());
  EXPECT_FALSE(panel->_loadingFriends->activeSelf());

  panel->GetNewData();
  const size_t current = Last("GetLeaderboard");
  ASSERT_NE(current, abandoned);
  // The old request is answered while a newer one runs. The page has to tell them apart, or the
  // late answer would fill the list and end the wrong request.
  Answer(abandoned, World(0, 20));
  EXPECT_TRUE(panel->worldEntries().empty()) << "the late answer is dropped";
  EXPECT_TRUE(panel->handlingScrollBar()) << "and does not end the request running now";
  Answer(current, World(0, 20));
  EXPECT_EQ(panel->worldEntries().size(), 20u);
  EXPECT_FALSE(panel->handlingScrollBar());
  // Longer than the limit, so a timeout left over from the answered request would have fired by
  // now.
  h.Advance(20);
  EXPECT_FALSE(panel->handlingScrollBar());
}

TEST(LeaderboardNames, TheNameAndLogoOtherDevicesRead) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  // With a bar, the name stands before it and the logo after it, both trimmed, and further parts
  // are ignored; an unknown or empty logo gives club01. Without a bar, a long name starts with six
  // characters to skip and three digits for the logo: "abcdef005Skater" is Skater with club05.
  // Three characters that are not digits give club01, and a short name is kept whole.
  struct Case {
    std::string backendName, name;
    Logo icon;
  } cases[] = {
      {"a|club05", "a", Logo::club05},
      {" Ann  |  club07 | x", "Ann", Logo::club07},
      {"a|nosuch", "a", Logo::club01},
      {"a|", "a", Logo::club01},
      {"abcdef005Skater", "Skater", Logo::club05},
      {"abcdef054Zo\xc3\xab", "Zo\xc3\xab", Logo::club54},
      {"abcdefxyzSkater", "Skater", Logo::club01},
      {"abcdef0191234567890123456789", "1234567890123456789", Logo::partner19},
      {"Shorty", "Shorty", Logo::club01},
      {"0123456789", "0123456789", Logo::club01},  // ten characters: the name as it stands
  };
  for (const Case& c : cases) {
    const auto parsed = LeaderboardPanel::ParseDisplayName(c.backendName);
    EXPECT_EQ(parsed.name, c.name) << c.backendName;
    EXPECT_EQ(parsed.icon, c.icon) << c.backendName;
  }
  // An empty name gets a generated one, so only its pattern can be checked.
  const auto empty = LeaderboardPanel::ParseDisplayName("");
  EXPECT_TRUE(GeneratedName(empty.name)) << empty.name;
  EXPECT_EQ(empty.icon, Logo::club01);
}

// Masking ignores case: with "heck" as the word, "Heckler" becomes "****ler". The own row takes
// its name from the local user, so the backend's "Whatever" does not appear.
TEST_F(LeaderboardPanelTest, RowsMaskOtherPlayersNamesAndShowTheirLogos) {
  GameConfiguration::SetSwearWordsSetting("heck");
  owner->setDisplayName("Heckboy");
  Answer(Last("GetLeaderboard"), json::array({Entry("P0", "abcdef001Heckler", 900, 0), Entry(kOwnId, "abcdef005Whatever", 700, 1),
                                              Entry("P2", "", 600, 2), Entry("P3", "Zed|", 500, 3),
                                              Entry("P4", "abcdef000Blank", 400, 4), Entry("P5", "abcdef777Odd", 300, 5)}));
  auto* list = panel->_leaderboard.Get();
  ASSERT_EQ(list->Count(), 6);
  EXPECT_EQ(Row(list, 0)->_playerName->text, "****ler");
  EXPECT_EQ(Row(list, 1)->_playerName->text, "Heckboy") << "the own entry shows the local name, unmasked";
  EXPECT_EQ(Row(list, 1)->_backgroundImage->sprite, Row(list, 1)->_ownerBackgroundTexture);
  EXPECT_EQ(Row(list, 0)->_backgroundImage->sprite, Row(list, 0)->_otherPlayersBackgroundTexture);
  // An empty backend name is displayed as a generated one instead of a blank row.
  EXPECT_TRUE(GeneratedName(Row(list, 2)->_playerName->text)) << Row(list, 2)->_playerName->text;
  EXPECT_EQ(Row(list, 3)->_playerTeamImage->sprite, MirellFramework::ResourcesCache::Load<engine::Sprite>("iconTeamLogo/club01"));
  // The numbers 000 and 777 name no logo and show the blank picture, unlike the missing logo of
  // "Zed|" above, which falls back to club01.
  for (int blank : {4, 5})
    EXPECT_EQ(Row(list, blank)->_playerTeamImage->sprite, MirellFramework::ResourcesCache::Load<engine::Sprite>("iconTeamLogo/blank"));
  EXPECT_EQ(Row(list, 0)->_playerLeague->text, "LEAGUE 4");
}

// A season ends at 18:00 UTC on the last day of the month and is named after the month in which it
// ends. From that minute the next one counts, so 31 December at 18:00 already shows January of the
// next year with 31 days left. A day or more is shown in days and hours, less in hours and
// minutes, and under an hour in minutes alone.
TEST_F(LeaderboardPanelTest, TheSeasonTextAgainstAFixedClock) {
  using namespace std::chrono;
  // Gives a UTC calendar time as milliseconds since the Unix epoch, the unit the device clock
  // reports.
  auto at = [](int y, unsigned m, unsigned d, int hh, int mm) {
    return duration_cast<milliseconds>((sys_days{year{y} / month{m} / day{d}} + hours(hh) + minutes(mm)).time_since_epoch()).count();
  };
  struct Case {
    int64_t now;
    const char* season;
    const char* left;
  } cases[] = {
      {at(2026, 4, 10, 10, 30), "SEASON APRIL 2026", "Ends in 20 days 7 h"},
      {at(2026, 4, 30, 16, 30), "SEASON APRIL 2026", "Ends in 1 h 30 min"},
      {at(2026, 4, 30, 17, 30), "SEASON APRIL 2026", "Ends in 30 min"},
      {at(2026, 1, 31, 16, 0), "SEASON JANUARY 2026", "Ends in 2 h 0 min"},
      {at(2026, 1, 31, 18, 30), "SEASON FEBRUARY 2026", "Ends in 27 days 23 h"},
      {at(2026, 1, 31, 23, 59), "SEASON FEBRUARY 2026", "Ends in 27 days 18 h"},
      {at(2026, 2, 1, 0, 0), "SEASON FEBRUARY 2026", "Ends in 27 days 18 h"},
      {at(2026, 12, 31, 18, 0), "SEASON JANUARY 2027", "Ends in 31 days 0 h"},
  };
  for (const Case& c : cases) {
    h.clock().SetUtcStart(0);
    // With the start at 0 the clock reads only the time the device has already run. Subtracting
    // that from the wanted moment makes the clock show exactly c.now, whatever the earlier frames
    // added.
    h.clock().SetUtcStart(c.now - h->time().UtcNowMilliseconds());
    ASSERT_EQ(h->time().UtcNowMilliseconds(), c.now);
    panel->CurrentSeasonTimeLeft();
    EXPECT_EQ(panel->_currentSeason->text, c.season) << c.left;
    EXPECT_EQ(panel->_currentSeasonTimeLeft->text, c.left) << c.season;
  }
  // The table holds whole minutes only. This is 17:59:30, half a minute before the end, and must
  // round up to 1 instead of showing 0.
  const auto justBefore = LeaderboardPanel::SeasonTimeLeft(at(2026, 4, 30, 17, 59) + 30000);
  EXPECT_EQ(justBefore.minutes, 1) << "a part of a minute counts as one";
}

// The own profile opens from local data within a frame, while another player's waits for the
// backend's answer.
TEST_F(LeaderboardPanelTest, ARowOpensThatPlayersProfileAndTheOwnRowTheOwnProfile) {
  Answer(Last("GetLeaderboard"), json::array({Entry("P0", "abcdef007Rival", 900, 0), Entry(kOwnId, "A1B2C3005Vortex", 700, 1)}));
  engine::InputSimulator input{h};
  input.Tap(input.CenterOf(Row(panel->_leaderboard.Get(), 1)->gameObject()));
  h.StepFrame();
  ASSERT_TRUE(stats->isOpen());
  EXPECT_TRUE(stats->isOwner());
  EXPECT_EQ(stats->shown(), owner);
  // Counted after the own profile has opened, so the growth checked below comes from the tap on
  // the other row.
  const size_t scripts = backend->requests().size();
  stats->Close();
  h.StepFrame();

  input.Tap(input.CenterOf(Row(panel->_leaderboard.Get(), 0)->gameObject()));
  h.StepFrame();
  ASSERT_GT(backend->requests().size(), scripts);
  const auto& asked = backend->requests().back();
  // Looks for the id anywhere in the body, so the check does not depend on which parameter carries
  // it.
  EXPECT_EQ(asked.body.dump().find("P0") != std::string::npos, true) << asked.operation << " " << asked.body.dump();
  EXPECT_FALSE(stats->isOpen()) << "opens with the answer";
  // The reply holds only the id and one statistic. The name Rival and the logo club07 checked
  // below therefore have to come from the tapped row.
  backend->Succeed(backend->requests().size() - 1,
                   {{"ActionId", "GetStats"}, {"Results", {{"PlayFabId", "P0"}, {"UserStatistics", {{"TotalGamesPlayed", 9}}}}}});
  h.StepFrame();
  ASSERT_TRUE(stats->isOpen());
  EXPECT_FALSE(stats->isOwner());
  EXPECT_EQ(stats->_displayName->text, "Rival");
  EXPECT_EQ(stats->shown()->icon(), Logo::club07);
  // Padded to three digits, so 9 shows as 009.
  EXPECT_EQ(stats->_statsPlayedGames->text, "009");
  // The name field can be edited only in the player's own profile, so it is locked here.
  EXPECT_FALSE(stats->_inputField->IsInteractable());
}

// Passing true makes the base constructor register the platform service and create JekSocial
// before the page exists. Shown for a button hides the base's Shown for a list inside this class.
class LeaderboardSignInTest : public LeaderboardPanelTest {
 protected:
  LeaderboardSignInTest() : LeaderboardPanelTest(true) {}
  static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject()->activeInHierarchy(); }
  void Click(const engine::Ref<engine::Button>& b) {
    // Runs the click handlers directly, without a tap on the screen, then gives the sign-in time
    // to finish.
    b->onClick.Invoke();
    h.Advance(0.3);
  }
};

TEST_F(LeaderboardSignInTest, ThePlatformSignInShowsTheConnectedNameCutAndSignsOut) {
  platform->playerName = "Annabelle-Maximiliana Oakes 30";
  // Brings up the sign-in buttons without a friends read; the start state is checked first, so the
  // swap after each click can be seen.
  panel->SocialOn();
  ASSERT_TRUE(Shown(panel->_connectGameCenter));
  EXPECT_FALSE(Shown(panel->_disconnectGameCenter));

  Click(panel->_connectGameCenter);
  ASSERT_TRUE(jek->IsConnected());
  EXPECT_FALSE(Shown(panel->_connectGameCenter));
  EXPECT_TRUE(Shown(panel->_disconnectGameCenter));
  // "Connected: " and the name, cut to 22 characters and "...".
  EXPECT_EQ(panel->_connectGameCenterText->text, "Connected: Annabelle-M...");

  Click(panel->_disconnectGameCenter);
  EXPECT_FALSE(jek->IsConnected());
  EXPECT_TRUE(Shown(panel->_connectGameCenter));
  EXPECT_FALSE(Shown(panel->_disconnectGameCenter));
}

}  // namespace
