// Our own challenges in data/TitleData.json: they read without a complaint, cover every kind,
// operator and figure filter, and name figures that the catalogue holds.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/engine/headless.h"
#include "progression/challenges/challenge_manager.h"

namespace {

using json = nlohmann::ordered_json;
using TimeFrame = Challenge::TimeFrame;

// Parses with exceptions turned off, so a file that is absent or malformed gives a discarded value
// instead of a throw. The caller has to test the result, as the is_object() assertion does before
// the members are walked.
json ReadData(const char* name) {
  std::ifstream in(std::string(HOCKEY_DATA_DIR) + "/" + name);
  return json::parse(in, nullptr, false);
}

TEST(ChallengeDataTest, TheTitleDataChallengesReadWholeAndCoverEveryCondition) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  ChallengeManager& cm = ChallengeManager::Instance();
  const json file = ReadData("TitleData.json");
  ASSERT_TRUE(file.is_object());
  for (auto it = file.begin(); it != file.end(); ++it) {
    // A title data value may be JSON packed in a string or plain nested JSON. Both are turned into
    // text here, because the manager takes text.
    const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    if (it.key() == "ChallengeConfig") cm.SetConfig(text);
    // This is a prefix test, so several keys can carry challenges. "ChallengeConfig" does not
    // match it, since its "C" stands where the prefix has "s".
    if (it.key().rfind("Challenges", 0) == 0) cm.HandleChallenges(it.key(), text);
  }
  for (const char* complaint : {"Cant convert", "dropped", "Problem", "Already exist", "No Skill", "not found"})
    EXPECT_FALSE(h.capture().Contains(engine::LogLevel::Error, complaint)) << complaint;
  EXPECT_TRUE(cm.Enabled());
  using Quotas = std::vector<std::pair<TimeFrame, int>>;
  EXPECT_EQ(cm.ChallengeConfig, (Quotas{{TimeFrame::Daily, 3}, {TimeFrame::Weekly, 2}}));

  std::set<std::string> names;
  const json catalogue = ReadData("Figures.json");
  for (const auto& f : catalogue["figures"]) names.insert(f["name"].get<std::string>());
  std::set<Challenge::Kind> kinds;
  std::set<MatchChallenge::SubChallengesOperators> operators;
  std::set<std::string> filters;
  std::map<TimeFrame, int> given;
  int drawnFigure = 0;
  for (const ChallengePtr& c : cm.LoadChallengeEntities()) {
    SCOPED_TRACE(c->GetID());
    // Placeholders come from switching the manager on, not from the data, so they must not count
    // towards coverage.
    if (c->GetID().rfind("PlaceHolder", 0) == 0) continue;
    kinds.insert(c->GetKind());
    for (size_t language : {0u, 1u}) {
      EXPECT_FALSE(c->GetTitle(language).empty());
      EXPECT_FALSE(c->GetDescription(language).empty());
      // The equality works both ways: a drawn figure needs "[0]" in both languages, and a fixed
      // challenge must not contain it.
      EXPECT_EQ(c->GetDescription(language).find("[0]") != std::string::npos, c->IsRandomFigure());
    }
    if (!c->IsSubChallenge()) ++given[c->GetTimeFrame()];
    drawnFigure += c->IsRandomFigure();
    // The casts are separate ifs, not a chain, because one object can pass several: a match
    // challenge is also a figure challenge.
    if (const auto* f = dynamic_cast<const FigureChallenge*>(c.get())) {
      if (f->IsSpecificFigureID()) filters.insert("ID");
      if (f->IsSpecificFigureName()) {
        filters.insert("Name");
        EXPECT_EQ(names.count(f->GetSpecificFigureName()), 1u);
      }
      if (f->IsSpecificFigureTeam()) filters.insert("Team");
      if (f->IsSpecificFigureQuality()) filters.insert("Quality");
      if (f->IsSpecificFigureLefty()) filters.insert("Lefty");
      if (f->IsSpecificFigureType()) filters.insert("Type");
      if (f->IsSpecificFigureGroup()) filters.insert("Group");
      for (const auto& name : f->GetSpecificFigureGroup()) EXPECT_EQ(names.count(name), 1u) << name;
    }
    if (const auto* t = dynamic_cast<const TradeChalllenge*>(c.get())) {
      for (const std::string& name : {t->GetSpecificFigureIn(), t->GetSpecificFigureOut()}) {
        EXPECT_TRUE(name.empty() || names.count(name)) << name;
      }
    }
    if (const auto* m = dynamic_cast<const MatchChallenge*>(c.get())) {
      if (m->IsApplyTo()) {
        EXPECT_EQ(names.count(m->GetApplyTo()), 1u);
      }
      // The operator has a default, so it counts only where sub-challenges are named.
      if (m->IsSubChallengeNames()) operators.insert(m->GetSubChallengesOperator());
      for (const auto& sub : m->GetSubChallengeNames()) {
        EXPECT_TRUE(cm.HasChallenge(sub)) << sub;
        EXPECT_TRUE(cm.GetChallenge(sub)->IsSubChallenge()) << sub;
        // Sub-challenge IDs start with "Sub" and the parent's ID, so parent "X" may only name IDs
        // such as "SubX1".
        EXPECT_EQ(sub.rfind("Sub" + m->GetID(), 0), 0u) << sub;
      }
    }
  }
  using Kind = Challenge::Kind;
  EXPECT_EQ(kinds, (std::set<Kind>{Kind::Dice, Kind::Match, Kind::Skill, Kind::Trade}));
  EXPECT_EQ(operators.size(), 4u);
  EXPECT_EQ(filters, (std::set<std::string>{"ID", "Name", "Team", "Quality", "Lefty", "Type", "Group"}));
  EXPECT_GE(drawnFigure, 3);
  // The daily quota is 3, so at least a fourth daily challenge must exist.
  EXPECT_GT(given[TimeFrame::Daily], 3) << "a cancel always finds another";
  EXPECT_GT(given[TimeFrame::Weekly], 2);
}

}  // namespace
