// The pack opening's cards: the collected count leaves the figures still to come uncounted, and
// each card says whether its figure is new or one more of a figure owned before the grant.

#include <gtest/gtest.h>

#include <set>

#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/team_generator.h"
#include "match/model/user.h"
#include "menus/shop/vfx_manager_menu.h"
#include "platform/engine/headless.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;

class PackOpeningCards : public ::testing::Test {
 protected:
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  UserPtr owner = std::make_shared<User>(std::string("owner"));
  VFXManagerMenu* vfx = nullptr;

  void SetUp() override {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<LanguageManager>();
    GameConfiguration::GetFigures();
    owner->isOwner = true;
    ApplicationController::Registry().Register(owner, "OWNER");
    vfx = VFXManagerMenu::Create();
    h.StepFrame();
    ASSERT_NE(Collected(4), Collected(5)) << "the texts are loaded";
  }
  static FigurePtr Catalogue(uint32_t id) { return GameConfiguration::figuresInfos().Find(id); }
  int Distinct() const {
    std::set<uint32_t> ids;
    for (const FigurePtr& f : owner->ownedFigures) ids.insert(f->id);
    return static_cast<int>(ids.size());
  }
  // Grants the figures, opens them and returns, card by card, the collected text and the panel text.
  std::vector<std::pair<std::string, std::string>> Open(const std::vector<uint32_t>& ids) {
    UserDataManager::AddNewFigure(ids, false);
    auto start = std::make_shared<OnShopEvent>(ShopBundleState::bundleGlow);
    start->ids.assign(ids.begin(), ids.end());
    ApplicationController::Events().Publish(start);
    std::vector<std::pair<std::string, std::string>> cards;
    for (uint32_t id : ids) {
      ApplicationController::Events().Publish(std::make_shared<OnShopEvent>(ShopBundleState::figurineGlow, static_cast<int>(id)));
      cards.emplace_back(vfx->_bottomFigurineText->text, vfx->_panelText->text);
    }
    return cards;
  }
  static std::string Collected(int count) {
    return LanguageManager::Text("figure_txt_collected", {{"#COUNT", std::to_string(count)},
                                                           {"#TOTAL", std::to_string(GameConfiguration::totalFigureCount())}});
  }
  static std::string Panel(bool existing, uint32_t id) {
    return LanguageManager::Text(std::string(existing ? "figure_existing_added_" : "figure_new_added_") +
                                 ToString(static_cast<FigureQuality>(Catalogue(id)->quality)));
  }
};

TEST_F(PackOpeningCards, APackOfThreeWhoseFirstWasOwnedBefore) {
  owner->ownedFigures = {Catalogue(1), Catalogue(2), Catalogue(3)};
  const auto cards = Open({3, 10, 11});
  const int owned = Distinct();
  ASSERT_EQ(owned, 5);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {Collected(owned - 1), Panel(true, 3)}, {Collected(owned), Panel(false, 10)}, {Collected(owned), Panel(false, 11)}};
  EXPECT_EQ(cards, expected);
}

TEST_F(PackOpeningCards, ANewAccountsSixStarterFiguresCountFromOne) {
  const auto cards = Open({1, 2, 3, 4, 5, 6});
  ASSERT_EQ(cards.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(cards[i].first, Collected(i + 1)) << "card " << i;
    EXPECT_EQ(cards[i].second, Panel(false, static_cast<uint32_t>(i + 1))) << "card " << i;
  }
}

}  // namespace
