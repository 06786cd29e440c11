// The collection's mini card: its full fill over the local player's collection, and the
// detail-free fill that shows the figure alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "match/model/user.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "platform/engine/headless.h"
#include "platform/ui/ui.h"
#include "../match/support.h"

namespace {

using MirellFramework::ApplicationController;

// Fills one collection card from hand-made figures and reads its parts back. SetData compares the
// figure with the registered owner's figures and wishes and sets tint, counter and wish mark from
// them, while UpdateElementWithoutDetails clears those marks and leaves the background as it was.
// Both tests change the owner's lists before SetData, since the card finds that user through the
// registry and is not handed the lists.
class MiniCard : public ::testing::Test {
 protected:
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  MiniCard() : h(Options()), scope(h.device()) {
    engine::GameObject::Create("App")->AddComponent<ApplicationController>();
    owner = std::make_shared<User>(std::string("owner"));
    owner->isOwner = true;
    ApplicationController::Registry().Register(owner, "OWNER");
    card = LockerEntryUIListElement::Create(engine::ui::CreateCanvas("Canvas")->gameObject());
  }
  static FigurePtr Figure(uint32_t id, int quality, int season) {
    // Quality picks the name colour and the background's name, and season its suffix: quality 2
    // with season 3 gives RARE_s3.
    FigurePtr f = MakeFigure(id, FigureType::FORWARD, "Figure " + std::to_string(id));
    f->points = 3;
    f->logo = "hbg";
    f->quality = quality;
    f->season = season;
    return f;
  }
  // A reference that is not set counts as hidden, so a false result does not prove that the object
  // exists.
  static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }
  engine::HeadlessDevice h;
  engine::DeviceScope scope;
  UserPtr owner;
  LockerEntryUIListElement* card = nullptr;
};

TEST_F(MiniCard, TheFullFillShowsTheCollectionsDetails) {
  const FigurePtr twice = Figure(5, 2, 3), wished = Figure(6, 0, 1), missing = Figure(7, 1, 2);
  // The same pointer is listed twice, which makes two copies of one figure and the counter "x2".
  owner->ownedFigures = {twice, twice};
  owner->TradingWishes = {6};
  struct Case {
    std::string name;
    FigurePtr figure;
    bool offer;
    std::string counter;
    engine::Color picture, background;
    bool wish;
  };
  const engine::Color white(1, 1, 1, 1), dim(0.2f, 0.2f, 0.2f, 1);
  // Being on offer hides the counter even with two copies owned. A figure that is not owned gets a
  // dim picture, and the wish decides its background: full white when wished, grey 200 when not.
  const Case cases[] = {
      {"owned twice", twice, false, "x2", white, white, false},
      {"owned twice, on offer", twice, true, "", white, white, false},
      {"wished, not owned", wished, false, "", dim, engine::Color::FromRGBA8(255, 255, 255), true},
      {"neither owned nor wished", missing, false, "", dim, engine::Color::FromRGBA8(200, 200, 200), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One card serves all rows, so the tints are put back to white first; otherwise a dim colour
    // from an earlier row could pass for this row's result.
    card->_figure->color = white;
    card->_bg->color = white;
    card->isOffer = c.offer;
    card->SetData(c.figure);
    EXPECT_EQ(card->_name->text, c.figure->name);
    EXPECT_EQ(card->_name->color, card->_bgNameColorsPerQuality[static_cast<size_t>(c.figure->quality)]);
    EXPECT_EQ(card->_points->text, "3 PTS");
    EXPECT_EQ(card->_figure->color, c.picture);
    EXPECT_EQ(card->_bg->color, c.background);
    EXPECT_EQ(card->_quantityBg->gameObject()->activeSelf(), !c.counter.empty());
    // With no counter expected the badge is hidden and its text does not matter, so the text is
    // compared only when there is one.
    if (!c.counter.empty()) {
      EXPECT_EQ(card->_quantity->text, c.counter);
    }
    EXPECT_EQ(Shown(card->_wishImage), c.wish);
  }
  // The card still holds the last row's figure, with quality 1 and season 2, hence UNCOMMON_s2.
  EXPECT_EQ(card->_bg->sprite, MirellFramework::ResourcesCache::Load<engine::Sprite>("Locker/MiniCards/UNCOMMON_s2"));
}

TEST_F(MiniCard, TheDetailFreeFillShowsTheFigureAloneAndKeepsTheBackground) {
  const FigurePtr rare = Figure(5, 2, 3);
  owner->ownedFigures = {rare, rare};
  owner->TradingWishes = {5};
  // Not the player's figure: the full fill dims it and marks the wish.
  const FigurePtr other = Figure(9, 2, 3);
  owner->TradingWishes.push_back(9);
  card->isBgAround = false;
  // Switched on by hand, so that the hidden state checked at the end cannot simply be how the card
  // started.
  card->_aroundbg->SetActive(true);
  card->SetData(other);
  // These assertions fix the starting point: unless the card is dim and marked first, a white
  // picture and a hidden wish afterwards would prove nothing.
  ASSERT_EQ(card->_figure->color, engine::Color(0.2f, 0.2f, 0.2f, 1));
  ASSERT_TRUE(Shown(card->_wishImage));
  // Kept for the last check, where the sprite must be this same one after the second fill.
  const auto background = card->_bg->sprite;
  ASSERT_TRUE(background);
  ASSERT_EQ(background, MirellFramework::ResourcesCache::Load<engine::Sprite>("Locker/MiniCards/RARE_s3"));
  card->UpdateElementWithoutDetails();
  EXPECT_EQ(card->_name->text, "Figure 9");
  EXPECT_EQ(card->_points->text, "3 PTS");
  EXPECT_EQ(card->_figure->color, engine::Color(1, 1, 1, 1));
  ASSERT_TRUE(card->_figure->sprite);
  ASSERT_TRUE(card->_logo->sprite);
  EXPECT_FALSE(Shown(card->_wishImage));
  EXPECT_FALSE(Shown(card->favoriteImage));
  EXPECT_FALSE(card->_quantityBg->gameObject()->activeSelf());
  EXPECT_FALSE(Shown(card->_aroundbg));
  EXPECT_EQ(card->_bg->sprite, background) << "the detail-free fill sets no background";
}

}  // namespace
