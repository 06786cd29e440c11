// The player profile: names read from the backend's display name, tickets, cups and leagues,
// statistics with pending changes, tutorials, logos, favourites and unseen figures.

#include <gtest/gtest.h>


#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/events/application_events.h"
#include "framework/services/language_manager.h"
#include "support.h"

namespace {

using MirellFramework::ApplicationController;

// Subscribes under its own address for exactly its lifetime, so it has to be declared before the
// action whose events it should see.
template <class E>
struct Listener : MirellFramework::IEventHandler<E> {
  std::vector<std::shared_ptr<E>> got;
  std::vector<std::any> senders;
  Listener() { ApplicationController::Events().Subscribe<E>(this); }
  ~Listener() override { ApplicationController::Events().Unsubscribe<E>(this); }
  void Handle(E& e) override {
    // The event arrives by reference and may be gone after the call, so a copy is kept.
    got.push_back(std::make_shared<E>(e));
    senders.push_back(e.sender);
  }
};

class UserTest : public MatchTest {};

// "User" and four digits.
bool IsGeneratedName(const std::string& name) {
  // rfind with position 0 matches at the start only, which makes it a prefix test. The size check
  // comes first, so substr(4) holds exactly four characters.
  return name.size() == 8 && name.rfind("User", 0) == 0 && IsDecimalDigits(name.substr(4));
}

// A display name is read as six characters, three logo digits and then the shown name:
// "abcdef054Puck" gives logo 54 and "Puck". The whole text stays in username.
TEST_F(UserTest, TheBackendDisplayNameGivesTheShownNameAndTheLogo) {
  struct Case {
    std::optional<std::string> backend;
    std::optional<std::string> shown;  // none: a generated name
    Logo icon;
    std::optional<std::string> username;
  };
  // In the last row the accented letter is one character but two bytes, so the row passes only if
  // the six leading places are counted in characters. Its literal is split because a hex escape
  // would otherwise swallow the letters "def" that follow.
  const Case cases[] = {
      {std::nullopt, std::nullopt, Logo::partner19, std::nullopt},
      {"0123456789", std::nullopt, Logo::partner19, "club01"},
      {"abcdef019Xy", "Xy", Logo::partner19, "abcdef019Xy"},
      {"abcdef054Puck", "Puck", Logo::club54, "abcdef054Puck"},
      {"abcdef000Puck", "Puck", Logo::blank, "abcdef000Puck"},
      // Only 0 to 54 name a logo; any other number, like a non-number, is club01.
      {"abcdef055Puck", "Puck", Logo::club01, "abcdef055Puck"},
      {"abcdef999Puck", "Puck", Logo::club01, "abcdef999Puck"},
      {"abcdef0x7Puck", "Puck", Logo::club01, "abcdef0x7Puck"},
      {"abcdef-07Puck", "Puck", Logo::club01, "abcdef-07Puck"},
      {"ab\xC3\xA9" "def012Zo\xC3\xAB", "Zo\xC3\xAB", Logo::club12, "ab\xC3\xA9" "def012Zo\xC3\xAB"},
  };
  for (const Case& c : cases) {
    User u(c.backend);
    if (c.shown) EXPECT_EQ(u.displayName(), *c.shown);
    else EXPECT_TRUE(IsGeneratedName(u.displayName())) << u.displayName();
    EXPECT_EQ(u.icon(), c.icon) << c.backend.value_or("none");
    EXPECT_EQ(u.username, c.username);
  }
}

TEST_F(UserTest, DisplayNameIsCutToTwentyCharactersAndFilteredForOthers) {
  User u("noname");
  std::vector<std::string> changes;
  // Called only when the shown name really changes. Of the three calls below just the first does
  // that: the empty name is ignored, and the third equals the name already cut to 20, which also
  // leaves the complete name at its 25 letters.
  u.OnDisplayNameChange = [&](const std::string& n) { changes.push_back(n); };
  std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  u.setDisplayName(longName);
  u.setDisplayName("");
  u.setDisplayName("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(u.displayName(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(u.completeDisplayName, longName);
  EXPECT_EQ(changes, (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST"}));

  // The filter answers with the replacement text, or with an empty string when the name may stay.
  ModelLinks::Current().checkWords = [](const std::string& n) { return n == "Bad Name" ? std::string("Bad****") : ""; };
  u.setDisplayName("Bad Name");
  EXPECT_EQ(u.displayName(), "Bad****");
  // Flipping the flag is enough to bring the stored name back, so filtering is done when the name
  // is read and not when it is set.
  u.isOwner = true;
  EXPECT_EQ(u.displayName(), "Bad Name") << "the local player sees the name as stored";
}

TEST_F(UserTest, AnotherPlayersNameCarriesNoMarkupAndNoPlaceholder) {
  User other("noname");
  other.setDisplayName("#TICKETS<color=red>");
  // The expected text comes from EscapeOuterText itself, so the two searches after it check on
  // their own that neither the placeholder nor the tag survives the escaping.
  EXPECT_EQ(other.displayName(), MirellFramework::EscapeOuterText("#TICKETS<color=red>"));
  EXPECT_EQ(other.displayName().find("#TICKETS"), std::string::npos);
  EXPECT_EQ(other.displayName().find("<color"), std::string::npos);
  EXPECT_EQ(other.completeDisplayName, "#TICKETS<color=red>") << "kept as received";
  other.isOwner = true;
  EXPECT_EQ(other.displayName(), "#TICKETS<color=red>");
}

TEST_F(UserTest, TicketsFromTheServer) {
  User u;
  std::vector<int> fired;
  u.OnTicketsChange = [&](int t) { fired.push_back(t); };
  // -1 stands for a count not yet received.
  EXPECT_EQ(u.tickets(), -1);
  u.SetTickets(40);
  u.OffsetTickets = 5;
  // A -1 from the server does not overwrite the known 40, but it still clears the offset and still
  // reaches the callback, which gets the raw argument.
  u.SetTickets(-1);
  EXPECT_EQ(u.tickets(), 40);
  EXPECT_EQ(u.OffsetTickets, 0);
  EXPECT_EQ(fired, (std::vector<int>{40, -1}));
}

TEST_F(UserTest, CupsAreNeverNegativeAndALocalLeagueChangeIsAnnounced) {
  auto owner = std::make_shared<User>("noname");
  owner->isOwner = true;
  std::vector<int> cupsFired;
  owner->OnCupsChange = [&](int c) { cupsFired.push_back(c); };
  Listener<MirellFramework::OnLeagueChangeEvent> leagues;

  // Below zero is cut to 0 and logged as an error. As the count was already 0, no callback runs.
  owner->setCups(-5);
  EXPECT_EQ(owner->cups(), 0);
  EXPECT_TRUE(cupsFired.empty()) << "0 cups before and after";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "_cups change:0"));

  // The recorder puts the league border at 100 cups, so 120 crosses it and 130 does not. The cups
  // callback runs for both, the league event for the first only.
  owner->setCups(120);  // league 4 -> 3
  owner->setCups(130);
  EXPECT_EQ(cupsFired, (std::vector<int>{120, 130}));
  EXPECT_EQ(owner->topCups(), 130);
  EXPECT_EQ(owner->UserStatistics[UserStatType::ForeverTotalCups], 130);
  EXPECT_EQ(owner->leagueChange, LeagueChange::UP);

  // The current count falls back under 100 while the top count keeps its highest value of 130.
  owner->setCups(90);  // league 3 -> 4, a lower league
  EXPECT_EQ(owner->leagueChange, LeagueChange::DOWN);
  EXPECT_EQ(owner->topCups(), 130);
  // One event for 4 to 3 and one for 3 to 4; a league number that grows means a step down.
  ASSERT_EQ(leagues.got.size(), 2u);
  EXPECT_EQ(leagues.got[1]->League, 4);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "new league:4"));
  // After the announcement the profile can be found in the registry under the event's name.
  EXPECT_EQ(ApplicationController::Registry().Resolve<User>("OnLeagueChangeEvent"), owner.get());

  auto opponent = std::make_shared<User>("noname");
  // 500 cups cross the border just as the owner's 120 did; only the missing owner flag keeps this
  // one quiet.
  opponent->setCups(500);
  EXPECT_EQ(leagues.got.size(), 2u) << "an opponent's profile never announces a league";
  EXPECT_EQ(opponent->leagueChange, LeagueChange::NONE);
}

TEST_F(UserTest, StatisticsReadServerValuesPlusPendingChanges) {
  User::Stats s;
  EXPECT_EQ(s[UserStatType::TotalGamesWin], 0);
  // Set stores the difference to the server value as pending, and reading adds the two up again.
  s.Set(UserStatType::TotalGamesWin, 3);  // no server value: base 0, pending 3
  EXPECT_EQ(s[UserStatType::TotalGamesWin], 3);
  s.Update({{"TotalGamesWin", 10}, {"TotalCups", 200}});
  EXPECT_EQ(s[UserStatType::TotalGamesWin], 10);
  EXPECT_FALSE(s.DataChange().count("TotalGamesWin")) << "a new server value drops the pending entry";
  // The server value is 200, so 230 leaves 30 pending.
  s.Set(UserStatType::TotalCups, 230);
  EXPECT_EQ(s.DataChange().at("TotalCups"), 30);
  EXPECT_EQ(s[UserStatType::TotalCups], 230);
  // Takes away the server value but not the pending 30, so the change can still be sent although
  // reading gives 0.
  s.ClearStat(UserStatType::TotalCups);
  EXPECT_EQ(s[UserStatType::TotalCups], 0) << "without a server value whatever is pending";
  EXPECT_EQ(s.DataChange().at("TotalCups"), 30);

  // A statistic set outright reads its value, and the push sends it as it stands.
  s.SetUserStat(UserStatType::ForeverTotalCups, 700);
  // Setting the same statistic twice keeps one mark with the latest value, so the name is listed
  // once.
  s.SetUserStat(UserStatType::ForeverTotalCups, 750);
  EXPECT_EQ(s[UserStatType::ForeverTotalCups], 750);
  EXPECT_EQ(s.GetClean(), (std::vector<std::string>{"ForeverTotalCups"}));
  EXPECT_EQ(s.GetCleanLocal("ForeverTotalCups"), 750);
  // On a statistic already set outright, Set replaces the value to send as well and stores no
  // difference beside it.
  s.Set(UserStatType::ForeverTotalCups, 760);
  EXPECT_EQ(s[UserStatType::ForeverTotalCups], 760);
  EXPECT_EQ(s.GetCleanLocal("ForeverTotalCups"), 760);
  // The server value wins for reading, yet the statistic stays marked for sending.
  s.Update({{"ForeverTotalCups", 800}});
  EXPECT_EQ(s[UserStatType::ForeverTotalCups], 800);
  EXPECT_TRUE(s.IsCleanLocal()) << "the mark stays until the push clears it";

  // An entry that is not a number is left out while the others are taken. The pending changes go
  // too, since they were differences to the old values.
  s.SetDataJson(R"({"TotalCups": 5, "Wrong": "x"})");
  EXPECT_EQ(s.Data(), (std::map<std::string, int>{{"TotalCups", 5}}));
  EXPECT_TRUE(s.DataChange().empty());
  // Text that cannot be parsed leaves the earlier data in place.
  s.SetDataJson("not json");
  EXPECT_EQ(s[UserStatType::TotalCups], 5);

  // The answer tells whether a known version was replaced by another one: the first 3 is new, the
  // second is equal, and only 4 counts as a change.
  EXPECT_FALSE(s.SetVersion("TotalCups", 3));
  EXPECT_FALSE(s.SetVersion("TotalCups", 3));
  EXPECT_TRUE(s.SetVersion("TotalCups", 4));
  EXPECT_EQ(s.GetVersion(UserStatType::TotalCups), 4u);
  // A statistic without a version gives an empty result, not version 0.
  EXPECT_FALSE(s.GetVersion("TotalTrades"));
}

TEST_F(UserTest, FinishingTheRequiredTutorialSavesOnceAndGivesTheStarterLogos) {
  User u("noname");
  EXPECT_TRUE(u.HasSeenTutorial(Tutorials::friendly)) << "everything counts as seen before loading";
  // The first value coming in is the loaded progress, which needs no saving back; only later
  // changes are written.
  u.setSeenTutorials(Tutorials::dices);
  EXPECT_TRUE(links.savedTutorials.empty()) << "leaving the unset state saves nothing";
  Listener<MirellFramework::OnEndedTutorial> ended;

  // Nine of the ten required steps. Nothing may be saved until the tenth, equality, is added
  // below.
  const TutorialSteps steps[] = {TutorialSteps::placeFigure,  TutorialSteps::checkFigureStats, TutorialSteps::faceoffDiceRoll,
                                 TutorialSteps::faceoffPuckPosition, TutorialSteps::pass, TutorialSteps::shotFromAttack,
                                 TutorialSteps::shotFromDefense, TutorialSteps::interception, TutorialSteps::swap};
  for (TutorialSteps s : steps) u.AddSeenTutorialStep(s);
  EXPECT_TRUE(links.savedTutorials.empty());
  u.AddSeenTutorialStep(TutorialSteps::equality);
  // The repeated step must not save, announce or grant a second time.
  u.AddSeenTutorialStep(TutorialSteps::equality);
  EXPECT_EQ(links.savedTutorials, (std::vector<int>{3}));
  ASSERT_EQ(ended.got.size(), 1u);
  EXPECT_TRUE(ended.got[0]->SentBy(&u));
  EXPECT_TRUE(u.justGotLogosFromTutorial());
  EXPECT_EQ(u.logos, (std::vector<Logo>{Logo::partner19, Logo::conference34, Logo::conference35, Logo::partner38,
                                        Logo::partner36, Logo::partner37}));
  ASSERT_EQ(links.grants.size(), 1u);
  // An item id is 10000 plus the logo's number, so partner19 becomes "10019".
  EXPECT_EQ(links.grants[0], (std::vector<std::string>{"10019", "10034", "10035", "10038", "10036", "10037"}));
  ASSERT_EQ(links.logosGiven.size(), 1u);

  // The later tutorials add their own bit.
  u.AddSeenTutorialStep(TutorialSteps::ranked);
  // Progress is a set of bits: 3 from before and 16 for ranked are saved together as 19.
  EXPECT_EQ(links.savedTutorials.back(), 3 | 16);
  EXPECT_TRUE(u.HasSeenTutorial(Tutorials::ranked));
  // The same question was answered with yes before loading; now the real bits decide.
  EXPECT_FALSE(u.HasSeenTutorial(Tutorials::friendly));
  EXPECT_EQ(links.grants.size(), 1u);
}

TEST_F(UserTest, OnlyNewLogosAreGivenAndGranted) {
  User u;
  u.logos = {Logo::club03};
  // A logo already owned makes the call do nothing, not even send an empty grant.
  u.logosTogive({Logo::club03});
  EXPECT_TRUE(links.grants.empty());
  EXPECT_TRUE(links.logosGiven.empty());
  // The owned club03 is filtered out and the doubled club07 is given once.
  u.logosTogive({Logo::club03, Logo::club07, Logo::club07});
  EXPECT_EQ(links.grants, (std::vector<std::vector<std::string>>{{"10007"}}));
  EXPECT_EQ(links.logosGiven, (std::vector<std::vector<Logo>>{{Logo::club07}}));
}

TEST_F(UserTest, FavouritesLoadOnceForTheOwnerAndDropFiguresNoLongerOwned) {
  GameConfiguration::figuresInfos().Set(1, MakeFigure(1, FigureType::FORWARD));
  GameConfiguration::figuresInfos().Set(2, MakeFigure(2, FigureType::FORWARD));
  links.storedFavorites = {2, 9, 1};

  User opponent;
  opponent.ownedFigures = {MakeFigure(1, FigureType::FORWARD)};
  // Figure 1 is both owned and stored as a favourite, so the empty answer comes from the missing
  // owner flag: the stored list belongs to the local player.
  EXPECT_TRUE(opponent.favoriteFigures().empty());

  User owner;
  owner.isOwner = true;
  owner.ownedFigures = {MakeFigure(1, FigureType::FORWARD), MakeFigure(2, FigureType::FORWARD)};
  // Id 9 is not owned and drops out, the others keep their stored order, and the shortened list is
  // saved back at once.
  EXPECT_EQ(owner.favoriteFigures(), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(links.savedFavorites, (std::vector<std::vector<uint32_t>>{{2, 1}}));
  links.storedFavorites = {1};
  EXPECT_EQ(owner.favoriteFigures().size(), 2u) << "never reloaded";

  // Already a favourite, so it is not added a second time.
  owner.AddFigureToFavorites(2);
  // An id is accepted without being owned or known. It stays in the saved list and is skipped only
  // where ids are turned into figures.
  owner.AddFigureToFavorites(7);
  EXPECT_EQ(links.savedFavorites.back(), (std::vector<uint32_t>{2, 1, 7}));
  auto list = owner.favoriteFiguresList();
  ASSERT_EQ(list.size(), 2u) << "7 is not in the catalogue";
  EXPECT_EQ(list[0]->id, 2u);
}

// The last copy of a favourite leaving the collection takes the id off the favourites, whether the
// list was read already or is still only stored; another copy left keeps it.
TEST_F(UserTest, TheLastCopyLeavingTheCollectionLeavesTheFavourites) {
  // saved holds the expected save calls in order, so an empty list means that nothing was written.
  struct Case {
    const char* name;
    int copies;
    bool loaded;
    std::vector<uint32_t> favourites;
    std::vector<std::vector<uint32_t>> saved;
  };
  const Case cases[] = {
      {"the last copy, list read", 1, true, {2}, {{2}}},
      {"the last copy, list only stored", 1, false, {2}, {{2}}},
      {"one of two copies", 2, true, {1, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is shared by all rows, so the saves of the row before have to go.
    links.savedFavorites.clear();
    links.storedFavorites = {1, 2};
    User owner;
    owner.isOwner = true;
    for (int i = 0; i < c.copies; ++i) owner.ownedFigures.push_back(MakeFigure(1, FigureType::FORWARD));
    owner.ownedFigures.push_back(MakeFigure(2, FigureType::DEFENDER));
    // Reading the favourites is what loads them. Without it the removal has to bring in the stored
    // list first, or id 1 would come back with the next load.
    if (c.loaded) {
      ASSERT_EQ(owner.favoriteFigures().size(), 2u);
    }
    ASSERT_TRUE(owner.RemoveOwnedFigure(1));
    EXPECT_EQ(links.savedFavorites, c.saved);
    EXPECT_EQ(owner.favoriteFigures(), c.favourites);
    // The copies and figure 2 make copies + 1, and one was removed.
    EXPECT_EQ(owner.ownedFigures.size(), static_cast<size_t>(c.copies));
  }
  User owner;
  owner.isOwner = true;
  EXPECT_FALSE(owner.RemoveOwnedFigure(1)) << "none owned";
}

TEST_F(UserTest, SeeingAFigureRewritesTheUnseenListAndLowersTheBadge) {
  auto& settings = h->settings();
  // Each call appends "_" and the id without looking for it in the list, hence the doubled 12.
  User::SetIsNewFigure(12);
  User::SetIsNewFigure(7);
  User::SetIsNewFigure(12);
  ASSERT_EQ(settings.GetString("NewFigures"), "_12_7_12");
  User u;
  // 5 is not in the list, so neither the text nor the badge may change.
  u.SetFigureAsSeen(5);
  EXPECT_EQ(settings.GetString("NewFigures"), "_12_7_12");
  EXPECT_TRUE(links.dequeued.empty());
  // Both entries of 12 go at once, but the badge is lowered a single time.
  u.SetFigureAsSeen(12);
  EXPECT_EQ(settings.GetString("NewFigures"), "_7");
  EXPECT_EQ(links.dequeued, (std::vector<int>{-1}));

  // A word, an empty part, a zero and a number beyond 32 bits; only 7 is a usable id.
  settings.SetString("NewFigures", "_abc__0_7_99999999999");
  // 3 is not in the list, yet dropping the malformed parts changed the text, and that alone lowers
  // the badge once more.
  u.SetFigureAsSeen(3);
  EXPECT_EQ(settings.GetString("NewFigures"), "_7") << "malformed parts are dropped";
  EXPECT_EQ(links.dequeued.size(), 2u);
}

TEST_F(UserTest, TextFormForLogLines) {
  User u("abcdef007Puck");
  u.ownedFigures = {MakeFigure(1, FigureType::FORWARD)};
  u.setCups(150);
  // Every value is written as a string. The league is 3 because the recorder's rule starts it at
  // 100 cups.
  EXPECT_EQ(u.ToString(), R"({"User":"Puck","Icon":"club07","Figure":"1","cups":"150","league":"3"})");
}

}  // namespace
