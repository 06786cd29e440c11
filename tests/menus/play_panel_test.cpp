// The play page's news badge, as the backend layer's news reach it through the menus' links.

#include <gtest/gtest.h>

#include "backend/backend_links.h"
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
  ui->ScanForPanels();
  ASSERT_TRUE(links.playPanelExists());

  links.updateNewsNotification(3);
  EXPECT_EQ(page->_newsNotif._notifNumber, 3);
  EXPECT_TRUE(news->gameObject()->activeSelf());
  news->gameObject()->SetActive(false);
  links.dequeueNewsNotification();
  EXPECT_EQ(page->_newsNotif._notifNumber, 2);
  EXPECT_TRUE(news->gameObject()->activeSelf());
  news->gameObject()->SetActive(false);
  links.updateNewsNotification(0);
  EXPECT_EQ(page->_newsNotif._notifNumber, 0);
  EXPECT_TRUE(news->gameObject()->activeSelf()) << "no unread item, the button still shows";
  news->gameObject()->SetActive(false);
  links.displayNewsIcon();
  EXPECT_TRUE(news->gameObject()->activeSelf());
  links.dequeueNewsNotification();
  EXPECT_EQ(page->_newsNotif._notifNumber, 0) << "never below 0";
}

}  // namespace
