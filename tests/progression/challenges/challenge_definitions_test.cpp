// Challenge definitions from the remote configuration: every key with its default and its bad
// values, the builders and batches, the lookups, and "ChallengeConfig".

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "match/model/game_configuration.h"
#include "platform/engine/headless.h"
#include "progression/challenges/challenge_manager.h"

namespace {

using engine::LogLevel;
using TimeFrame = Challenge::TimeFrame;
using Kind = Challenge::Kind;

// Members are set up in the order they are declared: the device first, then the scope that makes
// it current, and only then the manager. Keep that order, since the manager is used, and its log
// lines are captured, under this device.
class ChallengeDefinitionsTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  ChallengeManager& cm = ChallengeManager::Instance();

  // The one definition built from `json`, or none.
  ChallengePtr Build(const std::string& json) {
    // The count before and after tells whether the definition was kept. A refused duplicate leaves
    // it unchanged too, so a test that builds twice needs a new ID or a Clear() in between.
    // Definitions without an ID all share "NONAME".
    const size_t before = cm.LoadChallengeEntities().size();
    // Under this key the text is itself one definition. Keys such as "ChallengesBatch1" hold an
    // object whose members are the definitions.
    cm.HandleChallenges("ChallengesOne", json);
    if (cm.LoadChallengeEntities().size() == before) return nullptr;
    // Relies on the manager appending new definitions at the end of its list.
    return cm.LoadChallengeEntities().back();
  }
  // Looks at error level only. The manager also writes its progress lines there, such as
  // "BuildAndChallenge adding", so a hit does not by itself mean a failure.
  bool Logged(const std::string& text) { return h.capture().Contains(LogLevel::Error, text); }
};

// Gives a reference into the challenge passed in, not a copy, so it may be used only while
// something still holds that challenge.
template <class T>
const T& As(const Challenge& c) {
  const T* typed = dynamic_cast<const T*>(&c);
  EXPECT_NE(typed, nullptr);
  return *typed;
}

TEST_F(ChallengeDefinitionsTest, AbsentKeysKeepTheirDefaults) {
  ChallengePtr c = Build(R"({"Type": "Match"})");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetID(), "NONAME");
  EXPECT_EQ(c->GetKind(), Kind::Match);
  EXPECT_EQ(c->GetTimeFrame(), TimeFrame::Daily);
  EXPECT_EQ(c->playerType(), PlayerType::OWNER);
  EXPECT_EQ(c->CountToReach(), 3);
  EXPECT_EQ(c->CountToShow(), 0);
  EXPECT_EQ(c->GetCups(), 0);
  EXPECT_FALSE(c->IsSubChallenge());
  EXPECT_FALSE(c->IsRandomFigure());
  // Languages 0 and 1 have their own texts, and an absent one reads as "_title" or "_description".
  // Index 2 has no text at all and gives the general key instead.
  EXPECT_EQ(c->GetTitle(), "_title");
  EXPECT_EQ(c->GetDescription(), "_description");
  EXPECT_EQ(c->GetTitle(2), "challenge_title_key");
  const auto& m = As<MatchChallenge>(*c);
  EXPECT_EQ(m.GetGameType(), GameType::ranked) << "without TypeMatch only ranked matches count";
  EXPECT_FALSE(m.IsBoardPosition());
  EXPECT_FALSE(m.IsWantedResult());
  EXPECT_EQ(m.GetWantedResult(), PlayerType::NONE);
  EXPECT_FALSE(m.IsSwap());
  EXPECT_FALSE(m.IsTimedBefore());
  EXPECT_EQ(m.GetSubChallengesOperator(), MatchChallenge::SubChallengesOperators::AND);
  EXPECT_FALSE(m.IsSpecificFigureID() || m.IsSpecificFigureName() || m.IsSpecificFigureTeam() ||
               m.IsSpecificFigureGroup() || m.IsSpecificFigureQuality() || m.IsSpecificFigureLefty() ||
               m.IsSpecificFigureType());
  EXPECT_EQ(cm.GetCountToShow("NONAME"), 3) << "CountToShow 0 shows CountToReach";
  EXPECT_FALSE(cm.IsCountToShow("NONAME"));

  // The pointer from Build() is a temporary that is gone after this statement. The reference stays
  // usable because the manager keeps the definition as well. The lower-case "dice" also shows that
  // kind names ignore case.
  const auto& d = As<DiceChalllenge>(*Build(R"({"Type": "dice", "ID": "d"})"));
  EXPECT_EQ(d.GetDice(), Dice::WINNINGEXTRA);
  EXPECT_EQ(d.ToString(), "DiceQuest:WINNINGEXTRA");
  // "Skill" has to be given even in a test of defaults, because a skill challenge without it is
  // not built.
  const auto& s = As<SkillChallenge>(*Build(R"({"Type": "Skill", "ID": "s", "Skill": "SHOT"})"));
  EXPECT_EQ(s.GetSkill(), ActionType::shot);
  EXPECT_EQ(s.GetSkillResult(), SkillChallenge::SkillResult::Succeed);
  const auto& t = As<TradeChalllenge>(*Build(R"({"Type": "Trade", "ID": "t"})"));
  EXPECT_EQ(t.GetDirection(), TradeDirection::InOut);
  EXPECT_FALSE(t.IsSpecificFigureIn());
}

// A skill challenge carries the figure and match conditions besides its own, so one definition can
// exercise nearly all the keys. Dice and trade definitions follow for the keys that only they
// have.
TEST_F(ChallengeDefinitionsTest, EveryKeyIsReadIntoItsField) {
  // The values mix the accepted forms on purpose: integers as numbers and as text, booleans as
  // true, 1 and "true", and names in upper, lower and mixed case.
  ChallengePtr c = Build(R"({"Type": "Skill", "ID": "full", "TimeFrame": "weekly", "EnTitle": "Shoot", "FrTitle": "Tire",
      "EnDesc": "Shoot with [0]", "FrDesc": "Tire avec [0]", "Tickets": 40, "Cups": "5", "CountToReach": 7,
      "CountToShow": 2, "SubChallenge": true, "RandomFigure": true, "PlayerType": "proxy",
      "SpecificFigureID": "1024", "SpecificFigureName": "Max Ortega", "SpecificFigureGroup": "A,B ,C",
      "SpecificFigureTeam": "NRV", "SpecificFigureType": "forward", "SpecificFigureQuality": "rare",
      "SpecificFigureLefty": "True", "TypeMatch": "friendly", "WantedResult": "OWNER", "OneMatch": 1,
      "MatchCount": "true", "ApplyTo": "Lou Park", "Swap": "distinct", "SubChallenges": "SubA,SubB",
      "SubChallengesOperator": "straight", "GroupBy": "Teams", "League": true, "BoardPosition": "owner_forward_2",
      "StartedOnBench": true, "TimeInSecondsBefore": "30", "TimeInSecondsAfter": -20, "Skill": "shotBlock",
      "SkillResult": "both", "SameFigure": true, "Assist": true, "Shutout": false})");
  ASSERT_TRUE(c);
  const auto& s = As<SkillChallenge>(*c);
  EXPECT_EQ(s.GetID(), "full");
  EXPECT_EQ(s.GetKind(), Kind::Skill);
  EXPECT_EQ(s.GetTimeFrame(), TimeFrame::Weekly);
  EXPECT_EQ(s.GetTitle(0), "Shoot");
  EXPECT_EQ(s.GetTitle(1), "Tire");
  EXPECT_EQ(s.GetDescription(1), "Tire avec [0]");
  EXPECT_EQ(s.GetTickets(), 40);
  EXPECT_EQ(s.GetCups(), 5) << "integers may come as text";
  EXPECT_EQ(s.CountToReach(), 7);
  EXPECT_EQ(cm.GetCountToShow("full"), 2);
  EXPECT_TRUE(s.IsSubChallenge());
  EXPECT_TRUE(s.IsRandomFigure());
  EXPECT_EQ(s.playerType(), PlayerType::PROXY);
  EXPECT_EQ(s.GetSpecificFigureID(), 1024);
  EXPECT_EQ(s.GetSpecificFigureName(), "Max Ortega");
  EXPECT_EQ(s.GetSpecificFigureGroup(), (std::vector<std::string>{"A", "B ", "C"})) << "split, not trimmed";
  EXPECT_EQ(s.GetSpecificFigureTeam(), "NRV");
  EXPECT_EQ(s.GetSpecificFigureType(), FigureType::FORWARD);
  EXPECT_EQ(s.GetSpecificFigureQuality(), FigureQuality::RARE);
  EXPECT_EQ(s.GetSpecificFigureLefty(), true);
  EXPECT_EQ(s.GetGameType(), GameType::friendly);
  EXPECT_EQ(s.GetWantedResult(), PlayerType::OWNER);
  // "OneMatch" came as the number 1 and "MatchCount" as the text "true"; both read as true. Other
  // words are refused, as the "League": "yes" case further down shows.
  EXPECT_TRUE(s.IsOneMatch());
  EXPECT_TRUE(s.IsMatchCount());
  EXPECT_EQ(s.GetApplyTo(), "Lou Park");
  EXPECT_EQ(s.GetSwapKind(), MatchChallenge::SwapKind::DISTINCT);
  EXPECT_EQ(s.GetSubChallengeNames(), (std::vector<std::string>{"SubA", "SubB"}));
  EXPECT_EQ(s.GetSubChallengesOperator(), MatchChallenge::SubChallengesOperators::STRAIGHT);
  EXPECT_TRUE(s.IsGroupByTeam());
  EXPECT_TRUE(s.IsLeagueBy());
  EXPECT_EQ(s.GetBoardPosition(), BoardPosition::OWNER_FORWARD_2);
  EXPECT_TRUE(s.IsStartedOnBenchRequired());
  // Only the presence of a window is checked here, for a positive value given as text and a
  // negative one given as a number. The thresholds they lead to depend on the length of a game and
  // have their own test.
  EXPECT_TRUE(s.IsTimedBefore());
  EXPECT_TRUE(s.IsTimedAfter());
  EXPECT_EQ(s.GetSkill(), ActionType::shotBlock);
  EXPECT_EQ(s.GetSkillResult(), SkillChallenge::SkillResult::Both);
  EXPECT_TRUE(s.IsSameFigure());
  EXPECT_TRUE(s.IsAssist());
  EXPECT_FALSE(s.IsShutout());
  EXPECT_TRUE(Logged("BuildSkillChallenge building"));
  // The line joins ID, time frame and game type. A trade has no game type, so its line further
  // down ends after the time frame.
  EXPECT_TRUE(Logged("BuildAndChallenge adding full:Weekly:friendly"));

  const auto& d = As<DiceChalllenge>(*Build(R"({"Type": "Dice", "ID": "d", "DiceType": "losing", "TypeMatch": "training"})"));
  EXPECT_EQ(d.GetDice(), Dice::LOSING);
  EXPECT_EQ(d.GetGameType(), GameType::training);
  const auto& t = As<TradeChalllenge>(*Build(R"({"Type": "Trade", "ID": "t", "Direction": "out",
      "SpecificFigureIn": "Ana", "SpecificFigureOut": "Bo"})"));
  EXPECT_EQ(t.GetDirection(), TradeDirection::Out);
  EXPECT_EQ(t.GetSpecificFigureIn(), "Ana");
  EXPECT_EQ(t.GetSpecificFigureOut(), "Bo");
  EXPECT_TRUE(Logged("BuildAndChallenge adding t:Daily"));
}

// Bad values fall into two groups. An unknown name, or an unreadable text in an optional filter,
// leaves the definition built with that field at its default or unset. A value of the wrong JSON
// type, an unreadable count, or an unknown figure type, skill or kind costs the whole definition.
TEST_F(ChallengeDefinitionsTest, BadValuesAreLoggedAndKeepTheDefaultOrDropTheDefinition) {
  struct Case {
    const char* name;
    std::string members;  // added to {"Type": "Match", "ID": "x"} unless the case gives "Type"
    bool built;
    std::string line;  // an error line expected; empty: none
    // Runs only when the definition was built. The default lets the rows for dropped definitions
    // leave it out.
    std::function<void(const Challenge&)> check = nullptr;
  };
  // Where a row spells out the end of the log line, that end differs by key. Time frame, direction
  // and kind report the value that remains, such as "Daily" for "Yearly", while side, game type,
  // skill result and die repeat the text that was read.
  const std::vector<Case> cases = {
      {"time frame name", R"("TimeFrame": "Yearly")", true,
       "Cant convert Quest.QuestKind into the quest:Requested value 'Yearly' was not found.:Daily",
       [](const Challenge& c) { EXPECT_EQ(c.GetTimeFrame(), TimeFrame::Daily); }},
      {"side name", R"("PlayerType": "HOME")", true, "Cant convert PlayerType into the quest:Requested value 'HOME' was not found.:HOME",
       [](const Challenge& c) { EXPECT_EQ(c.playerType(), PlayerType::OWNER); }},
      {"game type name", R"("TypeMatch": "cup")", true, "Cant convert GameType into the quest:Requested value 'cup' was not found.:cup",
       [](const Challenge& c) { EXPECT_FALSE(As<MatchChallenge>(c).GetGameType()); }},
      {"position name", R"("BoardPosition": "MIDDLE")", true, "Cant convert BoardPosition into the quest:",
       [](const Challenge& c) { EXPECT_FALSE(As<MatchChallenge>(c).IsBoardPosition()); }},
      {"quality name", R"("SpecificFigureQuality": "EPIC")", true, "Cant convert _specificFigureQuality into the quest:",
       [](const Challenge& c) { EXPECT_FALSE(As<FigureChallenge>(c).IsSpecificFigureQuality()); }},
      {"figure id text", R"("SpecificFigureID": "12a")", true, "Cant convert SpecificFigureID into the quest:",
       [](const Challenge& c) { EXPECT_FALSE(As<FigureChallenge>(c).IsSpecificFigureID()); }},
      {"lefty text", R"("SpecificFigureLefty": "yes")", true, "Cant convert SpecificFigureLefty into the quest:",
       [](const Challenge& c) { EXPECT_FALSE(As<FigureChallenge>(c).IsSpecificFigureLefty()); }},
      {"time window text", R"("TimeInSecondsBefore": "soon")", true, "Cant convert TimeInSecondsBefore into the quest:",
       [](const Challenge& c) { EXPECT_FALSE(As<MatchChallenge>(c).IsTimedBefore()); }},
      {"wanted result, silent", R"("WantedResult": "HOME", "Swap": "ALL", "SubChallengesOperator": "XOR")", true, "",
       [](const Challenge& c) {
         // None of the three unknown names in this row costs the definition: the wanted result and
         // the swap simply stay unset.
         EXPECT_FALSE(As<MatchChallenge>(c).IsWantedResult());
         EXPECT_FALSE(As<MatchChallenge>(c).IsSwap());
       }},
      {"skill result name", R"("Type": "Skill", "Skill": "pass", "SkillResult": "Maybe")", true,
       "Cant convert skillResult into the quest:Requested value 'Maybe' was not found.:Maybe",
       [](const Challenge& c) { EXPECT_EQ(As<SkillChallenge>(c).GetSkillResult(), SkillChallenge::SkillResult::Succeed); }},
      {"die name", R"("Type": "Dice", "DiceType": "SIX")", true, "Cant convert Dice into the quest:Requested value 'SIX' was not found.:SIX",
       [](const Challenge& c) { EXPECT_EQ(As<DiceChalllenge>(c).GetDice(), Dice::WINNINGEXTRA); }},
      {"direction name", R"("Type": "Trade", "Direction": "Sideways")", true,
       "Cant convert TradeChalllenge Direction into the TradeChalllenge:Requested value 'Sideways' was not found.:InOut",
       [](const Challenge& c) { EXPECT_EQ(As<TradeChalllenge>(c).GetDirection(), TradeDirection::InOut); }},
      {"cups not a number", R"("Cups": "many")", false, "BuildChallenge dropped x: \"Cups\" is not an integer"},
      {"count not a number", R"("CountToReach": [3])", false, "\"CountToReach\" is not an integer"},
      {"strict boolean", R"("League": "yes")", false, "\"League\" is not a boolean"},
      {"title not a text", R"("EnTitle": 3)", false, "\"EnTitle\" is not a text"},
      {"figure id as a number", R"("SpecificFigureID": 12)", false, "\"SpecificFigureID\" is not a text"},
      {"figure type name", R"("SpecificFigureType": "WINGER")", false, "\"SpecificFigureType\" names no figure type"},
      {"trade name not a text", R"("Type": "Trade", "SpecificFigureIn": true)", false, "\"SpecificFigureIn\" is not a text"},
      {"skill fails late", R"("Type": "Skill", "Skill": "shot", "Tickets": "x")", false,
       "Cant convert Skill into the Challenge:\"Tickets\" is not an integer:shot:action type:shot"},
      {"skill name", R"("Type": "Skill", "Skill": "dribble")", false,
       "Cant convert Skill into the Challenge:Requested value 'dribble' was not found.:dribble:action type:"},
      {"no skill", R"("Type": "Skill")", false, "No Skill type into the Skill Challenge:"},
      {"kind None", R"("Type": "none")", false, ""},
      {"kind Player", R"("Type": "Player")", false, ""},
      {"unknown kind", R"("Type": "Boat")", false, "Cant convert Quest.QuestType into the quest:Requested value 'Boat' was not found.:None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row uses the ID "x" again, so the definition of the row before has to go or Build()
    // would see a duplicate and return null.
    cm.Clear();
    // Without this, a line logged by an earlier row could satisfy the expectation of this one.
    h.capture().Clear();
    // The quotes are part of the search, so "TypeMatch" and "SpecificFigureType" do not count as
    // giving a kind.
    const bool typed = std::string(c.members).find("\"Type\"") != std::string::npos;
    // The row with "Cups" becomes {"Type": "Match", "ID": "x", "Cups": "many"}. A row that names
    // its own kind gets only the ID in front.
    const std::string json = std::string(typed ? R"({"ID": "x", )" : R"({"Type": "Match", "ID": "x", )") + c.members + "}";
    ChallengePtr built = Build(json);
    EXPECT_EQ(static_cast<bool>(built), c.built);
    if (!c.line.empty()) {
      EXPECT_TRUE(Logged(c.line)) << json;
    } else if (!c.built) {
      // The kinds "none" and "Player" are known names for which nothing is built, so they must not
      // be reported as a dropped definition.
      EXPECT_FALSE(Logged("dropped")) << json;
    }
    if (built && c.check) c.check(*built);
  }
  // The last row built nothing after its Clear(), so "x" is still free and the null result can
  // only come from the absent kind.
  EXPECT_FALSE(Build(R"({"ID": "x", "Cups": 1})")) << "without Type nothing is built";
}

TEST_F(ChallengeDefinitionsTest, BatchesKeepTheFirstOfAnIdAndReadPastBrokenMembers) {
  // Six members leave two definitions. "first" and "named" are kept; "second" repeats an ID, "odd"
  // is no object, "player" has a kind that builds nothing, and "broken" has an unreadable count.
  // "named" stands after three refused members to show that reading goes on past them.
  cm.HandleChallenges("ChallengesBatch1", R"({
      "first": {"Type": "Match", "ID": "M1", "EnTitle": "one"},
      "second": {"Type": "Match", "ID": "M1", "EnTitle": "two"},
      "odd": 3,
      "player": {"Type": "Player", "ID": "P1"},
      "named": {"Type": "Dice", "ID": "D1"},
      "broken": {"Type": "Dice", "ID": "D2", "Cups": "x"}})");
  EXPECT_EQ(cm.GetChallenge("M1")->GetTitle(0), "one");
  EXPECT_TRUE(Logged("BuildAndChallenge adding M1:Daily Already exist"));
  EXPECT_TRUE(Logged("HandleChallenges ChallengesBatch1: member odd dropped"));
  // The same "Problem" line covers a kind that builds nothing and a definition dropped for a bad
  // value. Only the ID tells them apart.
  EXPECT_TRUE(Logged("BuildAndChallenge adding P1: Problem"));
  EXPECT_TRUE(Logged("BuildAndChallenge adding D2: Problem"));
  EXPECT_TRUE(cm.HasChallenge("D1")) << "stored under its ID, not its member name";
  EXPECT_FALSE(cm.HasChallenge("named"));
  EXPECT_FALSE(cm.HasChallenge("D2"));
  EXPECT_EQ(cm.LoadChallengeEntities().size(), 2u);

  // A later key cannot replace a definition either; texts that are no object are dropped whole.
  cm.HandleChallenges("ChallengesSubsA", R"({"a": {"Type": "Match", "ID": "M1", "EnTitle": "three"}, "b": {"Type": "Match", "ID": "M2"}})");
  // This text is valid JSON but an array, and the next one does not parse. Both end in the same
  // message.
  cm.HandleChallenges("ChallengesBatch2", "[1, 2]");
  cm.HandleChallenges("ChallengesSolo", "{not json");
  EXPECT_EQ(cm.GetChallenge("M1")->GetTitle(0), "one");
  EXPECT_TRUE(cm.HasChallenge("M2"));
  EXPECT_TRUE(Logged("HandleChallenges ChallengesBatch2 dropped: no JSON object"));
  EXPECT_TRUE(Logged("HandleChallenges ChallengesSolo dropped: no JSON object"));
  // Only M2 was added to the two from the first batch. The repeated M1 and the two unreadable
  // texts change nothing.
  EXPECT_EQ(cm.LoadChallengeEntities().size(), 3u);
}

// A game type can be left open in three ways that must stay apart: an absent key means ranked,
// "none" in any case means no condition, and an unknown name also means no condition but is
// logged.
TEST_F(ChallengeDefinitionsTest, GameTypeConditionAndTimeWindows) {
  for (const char* none : {"None", "none", "NONE", "nOnE"}) {
    // These definitions carry no ID, so each would be a duplicate "NONAME" without the Clear().
    cm.Clear();
    ChallengePtr c = Build(std::string(R"({"Type": "Match", "TypeMatch": ")") + none + "\"}");
    ASSERT_TRUE(c);
    EXPECT_FALSE(As<MatchChallenge>(*c).GetGameType()) << none;
  }
  // The captured log is not emptied inside the loop, so this one check covers all four spellings.
  EXPECT_FALSE(Logged("Cant convert GameType")) << "\"none\" is no bad name";
  // The length of a game has to be known first, because windows that are not negative are counted
  // back from its end. The fraction is cut off: 300.7 counts as 300 in the thresholds below.
  GameConfiguration::gameMaxDurationInSeconds(300.7f);
  struct Case {
    int v, threshold;
  };
  // A value of zero or more gives 300 minus the value: 60 gives 240, 0 gives 300 and 300 gives 0.
  // A negative value gives its own size, so -60 becomes 60.
  for (Case c : {Case{60, 240}, {-60, 60}, {0, 300}, {300, 0}}) {
    cm.Clear();
    // The same number goes into both keys because "before" and "after" share one conversion; they
    // differ only in which side of the threshold they ask for.
    auto m = Build(R"({"Type": "Match", "TimeInSecondsBefore": )" + std::to_string(c.v) +
                   R"(, "TimeInSecondsAfter": )" + std::to_string(c.v) + "}");
    ASSERT_TRUE(m);
    EXPECT_EQ(As<MatchChallenge>(*m).GetTimeInSecondsBefore(), c.threshold) << c.v;
    EXPECT_EQ(As<MatchChallenge>(*m).GetTimeInSecondsAfter(), c.threshold) << c.v;
  }
}

// An unknown ID yields neutral values instead of a null pointer or an exception, so callers can
// use the result of a lookup without testing it first.
TEST_F(ChallengeDefinitionsTest, LookupsOfUnknownIdsNeverFail) {
  // CountToShow is larger than CountToReach here to show that it is handed out as given and not
  // capped. The value 9 for "Tickets" is what GetReward() returns.
  Build(R"({"Type": "Match", "ID": "M", "TimeFrame": "Weekly", "Tickets": 9, "CountToReach": 4, "CountToShow": 10})");
  EXPECT_EQ(cm.GetTimeFrame("M"), TimeFrame::Weekly);
  EXPECT_EQ(cm.GetReward("M"), 9);
  EXPECT_EQ(cm.GetCountToReach("M"), 4);
  EXPECT_EQ(cm.GetCountToShow("M"), 10);
  EXPECT_TRUE(cm.IsCountToShow("M"));
  // The result is a real object with the ID "NotFound" and the time frame None. Code that must
  // know whether an ID exists has to ask HasChallenge() or compare the ID.
  ChallengePtr missing = cm.GetChallenge("Gone");
  EXPECT_EQ(missing->GetID(), "NotFound");
  EXPECT_EQ(missing->GetTimeFrame(), TimeFrame::None);
  EXPECT_EQ(missing->playerType(), PlayerType::NONE);
  EXPECT_TRUE(Logged("not found:Gone"));
  EXPECT_EQ(cm.GetTimeFrame("Gone"), TimeFrame::None);
  EXPECT_EQ(cm.GetReward("Gone"), 0);
  EXPECT_EQ(cm.GetCountToShow("Gone"), 0);
  EXPECT_FALSE(cm.IsCountToShow("Gone"));
  EXPECT_EQ(cm.LoadedTimeFrame(""), TimeFrame::None);
}

TEST_F(ChallengeDefinitionsTest, TheConfigurationSwitchesOnOnceAndSetsQuotas) {
  cm.SetConfig(R"({"Daily": 5, "Weekly": 1})");
  EXPECT_FALSE(cm.Enabled());
  EXPECT_TRUE(cm.ChallengeConfig.empty()) << "without Enabled nothing is applied";

  // An explicit false leaves the manager off but still stores the quotas. This is where Daily gets
  // its place at the front of the list, first with the value 4.
  cm.SetConfig(R"({"Enabled": false, "Daily": 4})");
  EXPECT_FALSE(cm.Enabled());
  EXPECT_FALSE(cm.IsInit());
  // Keys match in any case. A key that cannot be used is skipped on its own, and the keys around
  // it still take effect.
  cm.SetConfig(R"({"Enabled": true, "weekly": 2, "LogLevel": 2, "DAILY": 3, "Yearly": 1, "Monthly": 1, "LiveTime": "x"})");
  EXPECT_TRUE(cm.Enabled());
  EXPECT_EQ(cm.loglevel, 2);
  using Quotas = std::vector<std::pair<TimeFrame, int>>;
  // "weekly" stands before "DAILY" in the last text, yet Daily leads, because the disabled
  // configuration had already entered it. A repeated time frame changes the number in place, here
  // from 4 to 3.
  EXPECT_EQ(cm.ChallengeConfig, (Quotas{{TimeFrame::Daily, 3}, {TimeFrame::Weekly, 2}, {TimeFrame::Monthly, 1}}))
      << "in the order first set; LogLevel is no time frame";
  EXPECT_TRUE(Logged("Cant convert Challenge Manager into the quest:Requested value 'Yearly' was not found.:Yearly"));
  // "Yearly" fails on its name, "LiveTime" on its value, which is why the two messages differ.
  EXPECT_TRUE(Logged("Cant convert Challenge Manager into the quest:Input string was not in a correct format.:LiveTime"));
  // Monthly is only warned about: its quota is stored all the same, as the list above shows.
  EXPECT_TRUE(h.capture().Contains(LogLevel::Warning, "ChallengeConfig Monthly: only Daily and Weekly"));
  EXPECT_TRUE(h.capture().Contains(LogLevel::Info, "Set enable at true:"));
  EXPECT_TRUE(cm.IsInit());
  // Asserted, not just expected, because the next line goes through the pointer.
  ASSERT_TRUE(cm.ChallengeMonitorObject);
  EXPECT_EQ(cm.ChallengeMonitorObject->name(), "ChallengeMonitor");
  for (TimeFrame frame : {TimeFrame::Daily, TimeFrame::Weekly}) {
    // A lookup that fails would return an object with the time frame None, so the check of the
    // frame also proves that the placeholder is stored.
    ChallengePtr placeholder = cm.GetChallenge(ChallengeManager::PlaceHolderID(frame));
    EXPECT_EQ(placeholder->GetTimeFrame(), frame);
    // typeid asks for exactly the base class. A dynamic_cast would also accept a match or dice
    // challenge.
    EXPECT_EQ(typeid(*placeholder), typeid(Challenge));
  }

  // Once on, any other object is ignored whole.
  cm.SetConfig(R"({"Enabled": true, "Daily": 9, "LogLevel": 0})");
  // Once on, the manager cannot be switched off by a later configuration either.
  cm.SetConfig(R"({"Enabled": false})");
  EXPECT_TRUE(cm.Enabled());
  // Entry 0 is Daily. It stays at 3 and does not take the 9 from the ignored text.
  EXPECT_EQ(cm.ChallengeConfig[0].second, 3);
  EXPECT_EQ(cm.loglevel, 2);
}

TEST_F(ChallengeDefinitionsTest, AnUnreadableConfigurationKeepsTheDefaults) {
  // The four texts fail at different points: broken JSON, JSON that is no object, "Enabled" as
  // text, and "LogLevel" as text. Unlike some booleans in a definition, "Enabled" does not accept
  // the text "true".
  for (const char* bad : {"{", "[]", R"({"Enabled": "true", "Daily": 3})", R"({"Enabled": true, "LogLevel": "high", "Daily": 3})"}) {
    cm.SetConfig(bad);
    EXPECT_FALSE(cm.Enabled()) << bad;
    // The last text has a valid "Enabled" and a valid "Daily", and still neither is applied. A bad
    // "LogLevel" rejects the whole configuration, while a bad quota is skipped alone.
    EXPECT_TRUE(cm.ChallengeConfig.empty()) << bad;
    EXPECT_EQ(cm.loglevel, 0) << bad;
  }
  EXPECT_TRUE(Logged("ChallengeConfig ignored: \"Enabled\" is not a boolean"));
  EXPECT_TRUE(Logged("ChallengeConfig ignored: \"LogLevel\" is not an integer"));
}

}  // namespace
