// The figure card's trade rules on a small fixture catalogue: an offer needs a wish of its
// quality, the 3/2/1 lineup left after it and a cheapest lineup of at most 25 points; the last
// wish of a quality stays while an offer of that quality stands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "menus/figure_card_trading.h"
#include "platform/engine/headless.h"
#include "../match/support.h"

namespace {

using FigureCardTrading::CanRemoveWish;
using FigureCardTrading::CheckOffer;
using FigureCardTrading::FindMinimumPointsFigures;
using FigureCardTrading::OfferRefusal;

constexpr int kCommon = 0, kRare = 2;
constexpr FigureType F = FigureType::FORWARD, D = FigureType::DEFENDER, G = FigureType::GOALER;

class TradeRules : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  UserPtr user = std::make_shared<User>(std::string("owner"));

  // A catalogue figure.
  FigurePtr Add(uint32_t id, FigureType type, int points, int quality = kCommon, BonusType bonus = BonusType::none) {
    FigurePtr f = MakeFigure(id, type, "Figure " + std::to_string(id));
    f->points = points;
    f->quality = quality;
    f->bonustype = bonus;
    GameConfiguration::figuresInfos().Set(id, f);
    return f;
  }
  FigurePtr Own(uint32_t id, FigureType type, int points, int quality = kCommon, BonusType bonus = BonusType::none) {
    FigurePtr f = Add(id, type, points, quality, bonus);
    user->ownedFigures.push_back(f);
    return f;
  }
  // 3 forwards, 2 defenders and a goalie of 2 points each (12 points), ids 1 to 6.
  void OwnLineup() {
    for (uint32_t id : {1u, 2u, 3u}) Own(id, F, 2);
    for (uint32_t id : {4u, 5u}) Own(id, D, 2);
    Own(6, G, 2);
  }
  static std::vector<uint32_t> Ids(const std::vector<FigurePtr>& figures) {
    std::vector<uint32_t> ids;
    for (const FigurePtr& f : figures) ids.push_back(f->id);
    return ids;
  }
};

TEST_F(TradeRules, AnOfferNeedsAWishOfItsOwnQuality) {
  OwnLineup();
  FigurePtr rare = Own(10, F, 2, kRare);
  Add(50, F, 2, kCommon);
  Add(51, F, 2, kRare);
  user->TradingWishes = {50, 999};  // a common wish, and an id the catalogue lacks
  EXPECT_EQ(CheckOffer(*user, *rare).refusal, OfferRefusal::NoWishOfQuality);
  user->TradingWishes.push_back(51);
  EXPECT_EQ(CheckOffer(*user, *rare).refusal, OfferRefusal::None);
}

TEST_F(TradeRules, TheLineupLeftMustHoldThreeForwardsTwoDefendersAndAGoalie) {
  OwnLineup();
  Add(50, F, 2);
  user->TradingWishes = {50};
  const struct {
    uint32_t offered;
    const char* missing;
  } cases[] = {{1, "statCard_txt_FORWARD"}, {4, "statCard_txt_DEFENDER"}, {6, "statCard_txt_GOALER"}};
  for (const auto& c : cases) {
    const auto check = CheckOffer(*user, *GameConfiguration::figuresInfos().Find(c.offered));
    EXPECT_EQ(check.refusal, OfferRefusal::MissingType) << c.offered;
    EXPECT_EQ(check.missingType, c.missing) << c.offered;
  }
  EXPECT_EQ(user->ownedFigures.size(), 6u) << "the check leaves the collection alone";
  // A second copy of the goalie: offering one copy leaves the other.
  user->ownedFigures.push_back(GameConfiguration::figuresInfos().Find(6));
  EXPECT_EQ(CheckOffer(*user, *GameConfiguration::figuresInfos().Find(6)).refusal, OfferRefusal::None);
}

TEST_F(TradeRules, AFigureWithTheDefenceAndForwardBonusIsNeitherForwardNorDefender) {
  OwnLineup();
  FigurePtr both = Own(7, F | D, 1, kCommon, BonusType::defenseAndForward);
  FigurePtr extra = Own(8, F, 2);
  Add(50, F, 2);
  user->TradingWishes = {50};
  // Forwards 1, 2, 3, 8 and the bonus figure: offering one plain forward leaves three only with it.
  EXPECT_EQ(CheckOffer(*user, *extra).refusal, OfferRefusal::None);
  RemoveFigure(user->ownedFigures, *extra);
  const auto check = CheckOffer(*user, *GameConfiguration::figuresInfos().Find(1));
  EXPECT_EQ(check.refusal, OfferRefusal::MissingType);
  EXPECT_EQ(check.missingType, "statCard_txt_FORWARD");
  EXPECT_EQ(Ids(FindMinimumPointsFigures(user->ownedFigures)), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}))
      << "the 1-point bonus figure is in no group";
  // Without the bonus it would count as the cheapest forward and defender.
  both->bonustype = BonusType::none;
  EXPECT_EQ(Ids(FindMinimumPointsFigures(user->ownedFigures)), (std::vector<uint32_t>{7, 1, 2, 7, 4, 6}));
}

TEST_F(TradeRules, TheCheapestLineupLeftMayCostTwentyFivePointsButNotTwentySix) {
  Add(50, F, 2);
  user->TradingWishes = {50};
  // Forwards of 4, 4, 4 (and a dearer one, the one offered), defenders of 6 and 6: 24 plus the goalie.
  for (uint32_t id : {1u, 2u, 3u}) Own(id, F, 4);
  FigurePtr offered = Own(9, F, 9);
  Own(4, D, 6);
  Own(5, D, 6);
  FigurePtr goalie = Own(6, G, 1);
  const struct {
    int goaliePoints;
    OfferRefusal refusal;
  } cases[] = {{1, OfferRefusal::None}, {2, OfferRefusal::Points}};
  for (const auto& c : cases) {
    goalie->points = c.goaliePoints;
    const auto check = CheckOffer(*user, *offered);
    EXPECT_EQ(check.points, 24 + c.goaliePoints);
    EXPECT_EQ(check.refusal, c.refusal) << check.points << " points";
  }
}

TEST_F(TradeRules, TheCheapestLineupTakesEachIdOnceAndKeepsTheOrderOfEqualPoints) {
  Own(1, F, 3);
  Own(2, F, 1);
  user->ownedFigures.push_back(GameConfiguration::figuresInfos().Find(2));  // a second copy
  Own(3, F, 3);
  Own(4, F, 3);
  Own(5, D, 5);
  Own(6, G, 7);
  Own(7, G, 2);
  EXPECT_EQ(Ids(FindMinimumPointsFigures(user->ownedFigures)), (std::vector<uint32_t>{2, 1, 3, 5, 7}))
      << "one defender only: fewer figures";
}

TEST_F(TradeRules, TheLastWishOfAQualityStaysWhileAnOfferOfThatQualityStands) {
  FigurePtr wished = Add(20, F, 2, kRare);
  Add(21, F, 2, kRare);
  Add(30, F, 2, kRare);
  Add(31, F, 2, kCommon);
  const struct {
    std::vector<uint32_t> wishes, offers;
    bool removable;
  } cases[] = {
      {{20}, {30}, false},      // the only rare wish, a rare offer
      {{20, 21}, {30}, true},   // a second rare wish
      {{20}, {}, true},         // no offer
      {{20}, {31}, true},       // an offer of another quality
  };
  for (const auto& c : cases) {
    user->TradingWishes = c.wishes;
    user->TradingOffers = c.offers;
    EXPECT_EQ(CanRemoveWish(*user, *wished), c.removable) << c.wishes.size() << " wishes, " << c.offers.size() << " offers";
  }
}

}  // namespace
