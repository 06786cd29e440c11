// The bottom bar's locker badge, reached by the profile through the registry, and the profile
// wired to every layer it calls.

#include <gtest/gtest.h>

#include "backend/backend_links.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/user.h"
#include "menus/bottom_menu.h"
#include "menus/menu_links.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/progression_links.h"

namespace {

using MirellFramework::ApplicationController;

class BottomMenuTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
};

TEST_F(BottomMenuTest, TheLockerBadgeCountsUnseenFiguresOnce) {
  auto* menu = engine::GameObject::Create("BottomBar")->AddComponent<BottomMenu>();
  h.StepFrame();
  EXPECT_EQ(ApplicationController::Registry().Resolve<BottomMenu>("BottomMenu"), menu);
  menu->EnqueueNewPlayerNotif(12);
  menu->EnqueueNewPlayerNotif(7);
  menu->EnqueueNewPlayerNotif(12);
  EXPECT_EQ(menu->_lockerNotif._notifNumber, 2);
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Warning, "Trying to mark player with id 12 as unseen, but he is already marked as unseen"), 1);

  menu->DequeuePlayerNotif(5);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Trying to mark player with id 5 as seen, but he is not already marked as unseen"));
  menu->DequeuePlayerNotif(12);
  EXPECT_EQ(menu->_unseenFiguresIds, (std::vector<uint32_t>{7}));
  menu->DequeuePlayerNotif(-1);
  menu->DequeuePlayerNotif(-1);
  EXPECT_EQ(menu->_lockerNotif._notifNumber, 0);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "Tried to remove notif but there wasn't any !"));
  EXPECT_EQ(menu->_unseenFiguresIds.size(), 1u) << "-1 leaves the list alone";

  h->world().Destroy(menu->gameObject());
  h.StepFrame();
  EXPECT_EQ(ApplicationController::Registry().Resolve("BottomMenu"), nullptr);
}

TEST_F(BottomMenuTest, TheProfileCallsEveryLayerThroughItsSlots) {
  auto recording = std::make_shared<engine::services::RecordingBackendClient>();
  h->Set<engine::services::BackendClient>(recording);
  InstallBackendLinks();
  InstallProgressionLinks();
  InstallMenuLinks();
  auto* menu = engine::GameObject::Create("BottomBar")->AddComponent<BottomMenu>();
  h.StepFrame();
  menu->_lockerNotif.SetNotifNumber(1);

  User u;
  u.SetIsNewFigure(3);
  u.SetFigureAsSeen(3);
  EXPECT_EQ(menu->_lockerNotif._notifNumber, 0);

  u.SetTutorials(Tutorials::none);
  u.setSeenTutorials(Tutorials::required);
  auto scripts = recording->RequestsOf("ExecuteCloudScript");
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0].body["FunctionParameter"]["data"].size(), 6u);
  EXPECT_EQ(h->settings().GetInt("tutorialFlag"), 1);
}

}  // namespace
