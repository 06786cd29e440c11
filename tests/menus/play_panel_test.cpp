// The play page's news badge, as the backend layer's news reach it through the menus' links; the
// training button's transition and the launch's request for it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backend/backend_links.h"
#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/registry.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "match/scene/game_parameters.h"
#include "framework/ui/ui_manager.h"
#include "menus/menu_links.h"
#include "menus/play_panel.h"
#include "platform/engine/headless.h"

namespace {

TEST(PlayPanelNews, TheBadgeThroughTheLinksOnlyWhenThePlayPageExists) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  InstallMenuLinks();
  BackendLinks& links = BackendLinks::Current();
  auto* ui = engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>();
  EXPECT_FALSE(links.playPanelExists());
  links.updateNewsNotification(4);  // no play page: nothing happens

  auto* canvas = engine::ui::CreateCanvas("Canvas");
  auto* page = engine::GameObject::Create("PlayPanel", canvas->gameObject())->AddComponent<PlayPanel>();
  auto* news = engine::ui::CreateButton("News", page->gameObject(), "News");
  news->gameObject()->SetActive(false);
  page->_newsButton = engine::Ref<engine::Button>(news);
  page->_newsNotif = engine::Ref<Notif>(CreateNotif(news->gameObject(), Notif::NotifType::NUMERIC, Notif::NotifShape::ROUND));
  ui->ScanForPanels();
  ASSERT_TRUE(links.playPanelExists());

  links.updateNewsNotification(3);
  EXPECT_EQ(page->_newsNotif.Get()->_notifNumber, 3);
  EXPECT_TRUE(news->gameObject()->activeSelf());
  news->gameObject()->SetActive(false);
  links.dequeueNewsNotification();
  EXPECT_EQ(page->_newsNotif.Get()->_notifNumber, 2);
  EXPECT_TRUE(news->gameObject()->activeSelf());
  news->gameObject()->SetActive(false);
  links.updateNewsNotification(0);
  EXPECT_EQ(page->_newsNotif.Get()->_notifNumber, 0);
  EXPECT_TRUE(news->gameObject()->activeSelf()) << "no unread item, the button still shows";
  news->gameObject()->SetActive(false);
  links.displayNewsIcon();
  EXPECT_TRUE(news->gameObject()->activeSelf());
  links.dequeueNewsNotification();
  EXPECT_EQ(page->_newsNotif.Get()->_notifNumber, 0) << "never below 0";
}

struct Transitions : MirellFramework::ICommandHandler<MirellFramework::SceneTransition> {
  std::vector<MirellFramework::SceneTransition> seen;
  Transitions() { MirellFramework::ApplicationController::Commands().RegisterHandler<MirellFramework::SceneTransition>(this); }
  ~Transitions() override {
    MirellFramework::ApplicationController::Commands().UnregisterHandler<MirellFramework::SceneTransition>(this);
  }
  void Execute(MirellFramework::SceneTransition& t) override { seen.push_back(t); }
};

TEST(PlayPanelTraining, TheButtonsTransitionAndTheLaunchsRequestPlayedOnce) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  auto owner = std::make_shared<User>(std::string("owner"));
  MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
  int league = 8;
  ModelLinks::Current().leagueNumber = [&league](int) { return league; };
  Transitions transitions;
  struct Case {
    int league;
    std::optional<AIDifficulty> asked;
    AIDifficulty played;
  };
  const Case cases[] = {
      {8, std::nullopt, AIDifficulty::easy},
      {7, std::nullopt, AIDifficulty::medium},
      {1, std::nullopt, AIDifficulty::medium},
      {8, AIDifficulty::hard, AIDifficulty::hard},
      {3, AIDifficulty::easy, AIDifficulty::easy},
  };
  for (const Case& c : cases) {
    league = c.league;
    transitions.seen.clear();
    PlayPanel::PlayTraining(c.asked);
    ASSERT_EQ(transitions.seen.size(), 1u);
    const MirellFramework::SceneTransition& t = transitions.seen[0];
    EXPECT_EQ(t.scenes, std::vector<std::string>{"DummyScene"});
    EXPECT_EQ(t.loadingScreenName, "Game");
    auto* parameters = std::any_cast<std::shared_ptr<GameParameters>>(&t.parameter);
    ASSERT_TRUE(parameters && *parameters);
    EXPECT_EQ((*parameters)->gameType, GameType::training);
    EXPECT_EQ((*parameters)->aiDifficulty, c.played) << "league " << c.league;
    EXPECT_EQ((*parameters)->RoomName, "");
  }
  // Asked at launch: played at the first menu only.
  transitions.seen.clear();
  PlayPanel::RunLaunchRequest();
  EXPECT_TRUE(transitions.seen.empty());
  PlayPanel::PlayTrainingAtMenu(AIDifficulty::hard);
  PlayPanel::RunLaunchRequest();
  PlayPanel::RunLaunchRequest();
  ASSERT_EQ(transitions.seen.size(), 1u);
}

}  // namespace
