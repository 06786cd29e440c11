// Figure bonuses: the seventeen kinds on a small board, bonuses given to another figure, duos,
// action matching, the same state on both devices of a match, and the card texts.

#include <gtest/gtest.h>

#include <set>

#include "framework/services/language_manager.h"
#include "match/model/bonus_controller.h"
#include "match/model/game_core.h"
#include "support.h"

namespace {

using engine::LogLevel;
using BP = BoardPosition;
constexpr PlayerType OWNER = PlayerType::OWNER, PROXY = PlayerType::PROXY;

// The figure has all three types, so one helper can make figures for forward, defence and goal
// positions. The argument duo names the partners the bonus needs on the board, and to names the
// figure that receives the bonus; when both are empty, the bonus works alone for its carrier.
FigurePtr Bonus(uint32_t id, std::string name, BonusType kind, int value, ActionType action, std::string duo = "",
                std::string to = "") {
  auto f = MakeFigure(id, FigureType::FORWARD | FigureType::DEFENDER | FigureType::GOALER, std::move(name));
  f->bonustype = kind;
  f->bonusvalue = value;
  f->bonusactiontype = action;
  f->bonusduo = std::move(duo);
  f->bonusto = std::move(to);
  return f;
}

class BonusTest : public MatchTest {
 protected:
  // ASSERT_TRUE leaves only this helper, not the test that called it. A refused placement is
  // recorded as a failure and the test goes on without that figure.
  void Place(const FigurePtr& f, BP position) { ASSERT_TRUE(GameCore::instance().TryPlaceFigureOnBoard(f, position)); }
};

TEST_F(BonusTest, EachKindOnASmallBoard) {
  // One row holds what a bonus of value 2 for shots must give. The carrier plays for PROXY;
  // firePucks, bonusEnabled and reduced are read for OWNER, the side that suffers the effect,
  // while shielded is read for the carrier's own side.
  struct Case {
    BonusType kind;
    bool duo;
    int reroll, change, added;
    // True where asking for the counts also makes the kind the side's current bonus. That holds
    // for the kinds that reroll or change dice, but not for those that add dice.
    bool countsSetTheBonus;
    bool firePucks, bonusEnabled, shielded;
    int reduced;
  };
  using B = BonusType;
  const Case cases[] = {
      {B::none, false, 0, 0, 0, false, true, true, false, 0},
      {B::rerollXDice, false, 2, 0, 0, true, true, true, false, 0},
      {B::changeXDice, false, 0, 2, 0, true, true, true, false, 0},
      {B::chooseFaceoffPosition, false, 0, 0, 0, false, true, true, false, 0},
      {B::defenseAndForward, false, 0, 0, 0, false, true, true, false, 0},
      {B::quorvalPair, false, 0, 2, 0, true, true, true, false, 0},
      {B::rerollXDiceDuo, true, 2, 0, 0, true, true, true, false, 0},
      {B::automaticSuccess, false, 0, 0, 0, false, true, true, false, 0},
      {B::addDice, false, 0, 0, 2, false, true, true, false, 0},
      {B::addDiceWhenPlayersOnBoard, true, 0, 0, 2, false, true, true, false, 0},
      {B::changeXDiceWhenPlayersOnBoard, true, 0, 2, 0, true, true, true, false, 0},
      {B::disableFirePucks, false, 0, 0, 0, false, false, true, false, 0},
      {B::reduceResult, false, 0, 0, 0, false, true, true, false, 2},
      {B::reduceResultWhenPlayersOnBoard, true, 0, 0, 0, false, true, true, false, 2},
      {B::disableOpponentBonus, false, 0, 0, 0, false, true, false, true, 0},
      {B::disableOpponentBonusWhenPlayersOnBoard, true, 0, 0, 0, false, true, false, true, 0},
      {B::teamSalaryDiscount, false, 0, 0, 0, false, true, true, false, 0},
  };
  // The table must have as many rows as there are kinds, so a newly added kind fails here until it
  // gets its row.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kBonusTypeCount));
  for (const Case& c : cases) {
    // With a duo kind: once with the partner on the board, once without; without, no effect.
    for (bool partnerPlaced : {true, false}) {
      // A kind without partners would give the same run twice, so it runs once.
      if (!c.duo && !partnerPlaced) continue;
      SCOPED_TRACE(ToString(c.kind) + (partnerPlaced ? "" : " without its partner"));
      // The runs place figures on the same positions, so each one starts from a reset game.
      GameCore::GameReset();
      auto carrier = Bonus(1, "Carrier", c.kind, 2, ActionType::shot, c.duo ? "Partner" : "");
      auto rolling = Bonus(2, "Rolling", BonusType::none, 0, ActionType::None);
      Place(carrier, BP::PROXY_FORWARD_2);
      if (partnerPlaced) Place(MakeFigure(3, FigureType::FORWARD, "Partner"), BP::PROXY_FORWARD_1);
      Place(rolling, BP::OWNER_FORWARD_2);
      const bool on = partnerPlaced;

      // The current bonus starts as none, so that a kind found in it further down can only have
      // been set by the count calls in between.
      BonusController::SetCurrentBonus(PROXY, carrier, BonusType::none, ActionType::shot);
      EXPECT_EQ(BonusController::GetNbReRoll(*carrier, ActionType::shot, PROXY), on ? c.reroll : 0);
      EXPECT_EQ(BonusController::GetNbChange(*carrier, ActionType::shot, PROXY), on ? c.change : 0);
      EXPECT_EQ(BonusController::GetNbToBeAdded(*carrier, ActionType::shot, PROXY), on ? c.added : 0);
      // Index 1 is PROXY's entry. Without the partner the counts are 0 and the entry has to stay
      // at none.
      EXPECT_EQ(BonusController::currentBonus()[1], on && c.countsSetTheBonus ? c.kind : BonusType::none);
      // The carrier's bonus is for shots only, so a question about an interception gets 0 even
      // from the kinds that reroll.
      EXPECT_EQ(BonusController::GetNbReRoll(*carrier, ActionType::interception, PROXY), 0) << "another action";

      // From here the kind is set as current by hand, since the effects on the opponent are read
      // from the current bonuses of both sides, and OWNER gets a rolling figure without a bonus.
      BonusController::SetCurrentBonus(PROXY, carrier, c.kind, ActionType::shot);
      BonusController::SetCurrentBonus(OWNER, rolling, BonusType::none, ActionType::shot);
      // No check for the partner is needed here, as the one kind that disables fire pucks works
      // without one.
      EXPECT_EQ(BonusController::IsFirePuckEnabled(OWNER), c.firePucks);
      // A duo kind without its partner must give the neutral answers: bonuses enabled, no shield
      // and a reduction of 0.
      EXPECT_EQ(BonusController::IsBonusEnabled(OWNER), on ? c.bonusEnabled : true);
      EXPECT_EQ(BonusController::DisableBonus(PROXY), on ? c.shielded : false);
      EXPECT_EQ(BonusController::ReduceResultBonus(OWNER), on ? c.reduced : 0);
      EXPECT_TRUE(BonusController::IsFirePuckEnabled(PROXY) && BonusController::IsBonusEnabled(PROXY) &&
                  !BonusController::DisableBonus(OWNER) && BonusController::ReduceResultBonus(PROXY) == 0)
          << "the side without a bonus touches nothing";
    }
  }
  // The shield with partners when its side has no rolling figure: it shields all the same.
  GameCore::GameReset();
  // With no figure there is no list of partners to check, and the answer is true; a carrier whose
  // partner is absent gave false in the table above.
  BonusController::SetCurrentBonus(PROXY, nullptr, BonusType::disableOpponentBonusWhenPlayersOnBoard, ActionType::shot);
  EXPECT_TRUE(BonusController::DisableBonus(PROXY));
}

TEST_F(BonusTest, BonusesGivenToAnotherFigure) {
  auto target = Bonus(1, "Target Tova", BonusType::rerollXDice, 1, ActionType::shot);
  // The receiver is written in small letters here and in capitals on the figure, so names have to
  // match whatever their case.
  auto giver = Bonus(2, "Giver Gus", BonusType::rerollXDice, 2, ActionType::shot, "", "target tova");
  auto adderA = Bonus(3, "Adder A", BonusType::addDice, 1, ActionType::shot, "", "Target Tova");
  auto adderB = Bonus(4, "Adder B", BonusType::addDice, 1, ActionType::anyAction, "", "Target Tova");
  auto elsewhere = Bonus(5, "Else", BonusType::addDice, 1, ActionType::shot, "", "Nobody");
  Place(target, BP::OWNER_FORWARD_2);
  Place(giver, BP::OWNER_DEFENDER_1);
  Place(adderA, BP::OWNER_FORWARD_1);
  Place(adderB, BP::OWNER_FORWARD_3);
  Place(elsewhere, BP::OWNER_GOAL);

  BonusController::SetCurrentBonus(OWNER, target, BonusType::none, ActionType::shot);
  EXPECT_EQ(BonusController::GetNbReRoll(*target, ActionType::shot, OWNER), 3) << "2 given and 1 of its own";
  EXPECT_EQ(BonusController::currentBonus()[0], BonusType::rerollXDice);
  // Adder A gives 1 for shots, and Adder B gives 1 because anyAction answers a shot too. Else
  // names another receiver and adds nothing, and the target's own bonus is of another kind.
  EXPECT_EQ(BonusController::GetNbToBeAdded(*target, ActionType::shot, OWNER), 2);
  // The 4 equals the number of placed figures that name a receiver, counting Else, whose receiver
  // is not on the board.
  EXPECT_EQ(BonusController::GivenFigures().size(), 4u);
  EXPECT_TRUE(h.capture().Contains(LogLevel::Error, "givenFigure givenFigureLoaded: Giver Gus to Target Tova"));
  // The logged number is the figure's own count, 1, although the call returned 3 with the given
  // rerolls.
  EXPECT_TRUE(h.capture().Contains(LogLevel::Error, "<color=red> GetNbReRoll 1 shot </color>"));

  // The giver keeps nothing of its own bonus.
  h.capture().Clear();
  // The giver's value of 2 went to the target, so its own count, and the logged number with it, is
  // 0.
  EXPECT_EQ(BonusController::GetNbReRoll(*giver, ActionType::shot, OWNER), 0);
  EXPECT_TRUE(h.capture().Contains(LogLevel::Error, "<color=red> GetNbReRoll 0 shot </color>"));
}

TEST_F(BonusTest, DuosAndActions) {
  auto carrier = Bonus(1, "Carrier", BonusType::addDiceWhenPlayersOnBoard, 1, ActionType::shot, "Ann Alder and Bo Birk");
  Place(carrier, BP::OWNER_FORWARD_2);
  // One of the two partners is not enough. The name is in small letters here, so the later success
  // also shows that partners match whatever their case.
  Place(MakeFigure(2, FigureType::FORWARD, "ann alder"), BP::OWNER_FORWARD_1);
  EXPECT_FALSE(BonusController::CheckIfPlayersIsOnBoard(OWNER, carrier->bonusduo));
  EXPECT_EQ(BonusController::GetNbToBeAdded(*carrier, ActionType::shot, OWNER), 0);
  Place(MakeFigure(3, FigureType::FORWARD, "Bo Birk"), BP::OWNER_FORWARD_3);
  EXPECT_EQ(BonusController::GetNbToBeAdded(*carrier, ActionType::shot, OWNER), 1);
  // Both partners stand on OWNER's positions, so the same list fails when PROXY's board is
  // searched.
  EXPECT_FALSE(BonusController::CheckIfPlayersIsOnBoard(PROXY, carrier->bonusduo)) << "the other side's board";
  EXPECT_TRUE(BonusController::CheckIfPlayersIsOnBoard(OWNER, "Ann Alder  and Bo Birk")) << "the parts are trimmed";
  EXPECT_FALSE(BonusController::CheckIfPlayersIsOnBoard(OWNER, "Ann Alder\tand Bo Birk")) << "only \" and \" splits";
  EXPECT_FALSE(BonusController::CheckIfPlayersIsOnBoard(OWNER, ""));

  // The match is not symmetric: flags is what the bonus covers and asked is the action being
  // rolled. A passShot bonus answers a shot, but a shot bonus does not answer passShot, and a
  // shortPass bonus does not answer anyPass.
  struct Case {
    ActionType flags, asked;
    bool answers;
  };
  using A = ActionType;
  const Case cases[] = {
      {A::anyPass, A::anyPass, true}, {A::pass, A::anyPass, true},      {A::shortPass, A::anyPass, false},
      {A::passShot, A::shot, true},   {A::shot, A::passShot, false},    {A::anyAction, A::interception, true},
      {A::faceoff, A::shortPass, true}, {A::longPass, A::shortPass, false},
  };
  for (const Case& c : cases) {
    // The figure is never placed on the board: for a bonus without partners or receiver, the count
    // needs only the figure itself.
    auto f = Bonus(10, "Solo", BonusType::rerollXDice, 1, c.flags);
    EXPECT_EQ(BonusController::GetNbReRoll(*f, c.asked, OWNER), c.answers ? 1 : 0)
        << ToString(c.flags) << " asked " << ToString(c.asked);
  }

  // A reduction applies to a compatible action of the rolling side.
  auto reducer = Bonus(20, "Reducer", BonusType::reduceResult, 1, ActionType::shortPass);
  // Reductions match more loosely than the counts above. A longPass bonus does not answer a
  // shortPass there, yet here a shortPass reduction applies to a longPass.
  BonusController::SetCurrentBonus(PROXY, reducer, BonusType::reduceResult, ActionType::shortPass);
  for (auto [action, expected] : {std::pair{A::longPass, 1}, {A::anyPass, 1}, {A::shot, 0}, {A::interception, 0}}) {
    // The reducing side stays as it is; only the rolling side's action changes, and each pass of
    // the loop sets it anew.
    BonusController::SetCurrentBonus(OWNER, carrier, BonusType::none, action);
    EXPECT_EQ(BonusController::ReduceResultBonus(OWNER), expected) << ToString(action);
  }
  EXPECT_TRUE(BonusController::IsActionTypeCompatible(A::pass, A::shortPass));
  EXPECT_FALSE(BonusController::IsActionTypeCompatible(A::passShot, A::pass));
}

// One real player's figures, as the two devices of an online match see them.
TEST_F(BonusTest, BothDevicesReachTheSameBonusState) {
  // Each simulated device gets figures of its own, so nothing written to a figure in one run can
  // show up in the other.
  auto makeTeam = [] {
    return std::vector<FigurePtr>{
        Bonus(1, "Target", BonusType::none, 0, ActionType::None),
        Bonus(2, "First Giver", BonusType::rerollXDice, 1, ActionType::shot, "", "Target"),
        Bonus(3, "Second Giver", BonusType::rerollXDiceDuo, 1, ActionType::shot, "Target", "Target"),
    };
  };
  struct Seen {
    BonusType bonus;
    std::vector<uint32_t> givers;
  };
  auto play = [&](PlayerType side, BP target, BP first, BP second) {
    // The device and its scope come before the first use of the model, so the whole run works with
    // this device current. Both end when the lambda returns.
    engine::HeadlessDevice device;
    engine::DeviceScope scope(device.device());
    auto team = makeTeam();
    GameCore& core = GameCore::instance();
    EXPECT_TRUE(core.TryPlaceFigureOnBoard(team[0], target));
    EXPECT_TRUE(core.TryPlaceFigureOnBoard(team[1], first));
    EXPECT_TRUE(core.TryPlaceFigureOnBoard(team[2], second));
    BonusController::SetCurrentBonus(side, team[0], BonusType::none, ActionType::shot);
    // Both givers count: 1 from the first, and 1 from the second, whose partner is the target
    // itself and therefore on the board.
    EXPECT_EQ(BonusController::GetNbReRoll(*team[0], ActionType::shot, side), 2);
    Seen seen{BonusController::currentBonus()[side], {}};
    // The figures are compared by id, because the two runs hold different objects for the same
    // card.
    for (const FigurePtr& f : BonusController::GivenFigures()) seen.givers.push_back(f->id);
    return seen;
  };
  // The positions of the peer device are the mirror ones: defender 1 <-> 2, forward 1 <-> 3.
  Seen here = play(OWNER, BP::OWNER_FORWARD_2, BP::OWNER_DEFENDER_1, BP::OWNER_DEFENDER_2);
  // On the peer device First Giver stands on defender 2 and Second Giver on defender 1. Going
  // through the positions in plain number order would meet them the other way round there, and the
  // current bonus would end as rerollXDice on one device and rerollXDiceDuo on the other.
  Seen there = play(PROXY, BP::PROXY_FORWARD_2, BP::PROXY_DEFENDER_2, BP::PROXY_DEFENDER_1);
  EXPECT_EQ(here.bonus, there.bonus);
  EXPECT_EQ(here.givers, there.givers);
  EXPECT_EQ(here.bonus, BonusType::rerollXDiceDuo) << "the last giver of the player's own order";
}

TEST_F(BonusTest, CardTextsChooseTheirKeyAndFillThePlaceholders) {
  h->resources().SetRoot(HOCKEY_DATA_DIR);
  // The language manager gets one frame before any text is asked for.
  engine::GameObject::Create("Languages")->AddComponent<MirellFramework::LanguageManager>();
  h.StepFrame();
  using B = BonusType;
  using A = ActionType;
  // The key is checked through the log, because the returned text alone does not show which key
  // was chosen. An empty key goes with an empty text, as for a changeXDice bonus given to another
  // figure.
  struct Case {
    FigurePtr figure;
    std::string key, text;
  };
  const Case cases[] = {
      {Bonus(1, "a", B::rerollXDice, 1, A::shot), "bonusType_rerollXDice", "SHOT: reroll 1 die."},
      {Bonus(1, "a", B::rerollXDice, 2, A::shot), "bonusType_rerollXDice", "SHOT: reroll 2 dice."},
      {Bonus(1, "a", B::changeXDice, 2, A::pass), "bonusType_changeXDice", "PASS: turns 2 dice showing X into pucks."},
      {Bonus(1, "a", B::quorvalPair, 1, A::shot), "bonusType_quorvalPairSpecial", "SHOT: turns a pair of X dice into pucks."},
      {Bonus(1, "a", B::quorvalPair, 1, A::shot, "Ann and Bo"), "bonusType_quorvalPair",
       "SHOT: with Ann and Bo on the ice, turns a pair of X dice into pucks."},
      {Bonus(1, "a", B::rerollXDiceDuo, 2, A::longPass, "Ann and  Bo and Cy"), "bonusType_rerollXDiceDuo",
       "LONG PASS: with Ann and Bo and Cy on the ice, reroll 2 dice."},
      {Bonus(1, "a", B::rerollXDice, 2, A::shot, "", "Ann"), "bonusType_giveRerollXDiceToOtherPlayer",
       "SHOT: Ann gets 2 rerolls."},
      {Bonus(1, "a", B::addDice, 1, A::interception, "", "Ann"), "bonusType_giveDiceToOtherPlayer",
       "INTERCEPTION: Ann rolls 1 more die."},
      {Bonus(1, "a", B::changeXDice, 1, A::shot, "", "Ann"), "", ""},
      {Bonus(1, "a", B::automaticSuccess, 0, A::None), "", ""},
      {Bonus(1, "a", B::none, 0, A::None), "", ""},
      {Bonus(1, "a", B::teamSalaryDiscount, 1, A::None), "bonusType_teamSalaryDiscount",
       "Lowers the cost in points of the figures of its team."},
  };
  for (const Case& c : cases) {
    // Several rows share a kind, so the log is cleared to keep the line of an earlier row from
    // satisfying this one.
    h.capture().Clear();
    EXPECT_EQ(BonusController::GetTextAboutBonus(*c.figure), c.text) << c.key;
    EXPECT_TRUE(h.capture().Contains(LogLevel::Error, "bonusParameters type:" + ToString(c.figure->bonustype) + " " + c.key));
  }
}

// Every figure of the catalogue reads in full in both languages, and both files hold the same keys.
TEST_F(BonusTest, EveryCatalogueBonusHasItsTextInBothLanguages) {
  h->resources().SetRoot(HOCKEY_DATA_DIR);
  GameConfiguration::GetFigures();
  auto* languages = engine::GameObject::Create("Languages")->AddComponent<MirellFramework::LanguageManager>();
  h.StepFrame();
  // The loop below would pass on an empty catalogue, so a minimum size is required first.
  ASSERT_GT(GameConfiguration::figuresInfos().Count(), 400u);
  std::vector<std::set<std::string>> keys;
  for (Languages language : {Languages::en, Languages::fr}) {
    languages->ChangeLanguage(language);
    ASSERT_TRUE(languages->texts());
    keys.emplace_back();
    for (const auto& [key, text] : *languages->texts()) keys.back().insert(key);
    for (const FigurePtr& f : GameConfiguration::figuresInfos().Values()) {
      std::string text = BonusController::GetTextAboutBonus(*f);
      // These figures have to give an empty text: those with no bonus or an automatic success, and
      // those that give away a bonus other than the two reroll kinds or addDice.
      bool silent = f->bonustype == BonusType::none || f->bonustype == BonusType::automaticSuccess ||
                    (!f->bonusto.empty() && f->bonustype != BonusType::rerollXDice &&
                     f->bonustype != BonusType::rerollXDiceDuo && f->bonustype != BonusType::addDice);
      EXPECT_EQ(text.empty(), silent) << f->id;
      // A # left in the text means a placeholder that was not filled, and "Type_" means that a key
      // was shown in place of its text.
      EXPECT_EQ(text.find('#'), std::string::npos) << f->id << ": " << text;
      EXPECT_EQ(text.find("Type_"), std::string::npos) << f->id << ": " << text;
    }
    // A position name equal to its key would mean that the current language has no text for it.
    for (const auto& [position, key] : GameConfiguration::boardPositionNames())
      EXPECT_NE(GameConfiguration::GetBoardPositionName(position), key);
  }
  EXPECT_EQ(keys[0], keys[1]) << "both files hold the same keys";
  EXPECT_EQ(h.capture().Count(LogLevel::Error, "cannot be used"), 0);
}

}  // namespace
