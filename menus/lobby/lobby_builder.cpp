/*
 * Assembles the lobby under a canvas: a strip of pages side by side, then the bars and the closed
 * screens, which are made after it under the same root. The page list and the strip's children are
 * filled in the same order, because the lobby turns a list index into a strip position. Two hooks
 * of the play page are bound here to the friendly and the hot-and-cold panels.
 */
#include "menus/lobby/lobby_builder.h"

#include "backend/news_manager.h"
#include "menus/collection/hot_and_cold_panel.h"
#include "menus/collection/locker_panel.h"
#include "menus/collection/most_wanted_panel.h"
#include "menus/play_panel.h"
#include "menus/progress/achievement_panel.h"
#include "menus/progress/leaderboard_panel.h"
#include "menus/bottom_menu.h"
#include "menus/lobby/options_panel.h"
#include "menus/redeem_panel.h"
#include "menus/social/friendly_panel.h"
#include "menus/social/stats_player_panel.h"
#include "menus/top_menu.h"
#include "menus/shop/shop_panel.h"
#include "platform/ui/ui.h"

namespace {

// Anchor and pivot sit on the strip's left edge, so the anchored x is where the page begins: index
// 3 at a width of 1080 starts at 3240.
template <class P>
P* AddPage(engine::GameObject* strip, const char* name, int index, float pageWidth, engine::Color color) {
  auto* back = engine::ui::CreateImage(name, strip, color);
  auto& rt = back->gameObject()->rectTransform();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {0, 1};
  rt.pivot = {0, 0.5f};
  rt.sizeDelta = {pageWidth, 0};
  rt.anchoredPosition = {pageWidth * static_cast<float>(index), 0};
  return back->gameObject()->AddComponent<P>();
}

}  // namespace

MainLobbyPanel* BuildLobby(engine::Canvas* canvas) {
  engine::GameObject* root = canvas->gameObject();
  float pageWidth = engine::rects::LocalRect(root).width;
  // A root without a width would stack the pages at x 0, hence the fallback.
  if (pageWidth <= 0) pageWidth = 1080;

  engine::GameObject* lobbyObject = engine::ui::CreateRect("MainLobbyPanel", root);
  lobbyObject->rectTransform().Stretch();
  // Off until content and mainPanels are set, as MainLobbyPanel::Start reads both.
  lobbyObject->SetActive(false);
  auto* lobby = lobbyObject->AddComponent<MainLobbyPanel>();

  engine::GameObject* strip = engine::ui::CreateRect("Content", lobbyObject);
  auto& rt = strip->rectTransform();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {0, 1};
  rt.pivot = {0, 0.5f};
  // Start divides this width by the number of children to get the page width back, so the factor
  // must equal the number of pages added below.
  rt.sizeDelta = {pageWidth * 5, 0};
  rt.anchoredPosition = {0, 0};
  lobby->content = engine::Ref<engine::GameObject>(strip);

  lobby->mainPanels = {
      AddPage<AchievementPanel>(strip, "AchievementPanel", 0, pageWidth, engine::Color::FromRGBA8(22, 38, 66)),
      AddPage<LeaderboardPanel>(strip, "LeaderboardPanel", 1, pageWidth, engine::Color::FromRGBA8(20, 44, 72)),
      BuildPlayPanel(AddPage<PlayPanel>(strip, "PlayPanel", 2, pageWidth, engine::Color::FromRGBA8(14, 32, 58))),
      AddPage<LockerPanel>(strip, "LockerPanel", 3, pageWidth, engine::Color::FromRGBA8(20, 44, 72)),
      AddPage<ShopPanel>(strip, "ShopPanel", 4, pageWidth, engine::Color::FromRGBA8(22, 38, 66)),
  };
  lobbyObject->SetActive(true);
  CreateTopMenu(root);
  CreateBottomMenu(root);
  // The screens the top bar opens, closed; their content comes with their own screens.
  CreateOptionsPanel(root);
  engine::GameObject* profile = engine::ui::CreateRect("StatsPlayerPanel", root);
  profile->rectTransform().Stretch();
  profile->SetActive(false);
  profile->AddComponent<StatsPlayerPanel>();
  // Over the pages and the options, closed until the play page or the options open them.
  CreateRedeemPanel(root);
  CreateNewsPanel(root);
  // Over the pages, closed until the play page's friendly button opens it.
  FriendlyPanel* friendly = CreateFriendlyPanel(root);
  // The hook holds a reference and asks it at each call, so it does nothing once the panel is
  // gone.
  PlayPanelHooks::Current().openFriendlyPanel = [ref = engine::Ref<FriendlyPanel>(friendly)] {
    if (FriendlyPanel* panel = ref.Get()) panel->SetupAndOpen();
  };
  // The figure browsers of the locker and the play page, closed.
  CreateMostWantedPanel(root);
  HotAndColdPanel* hotAndCold = CreateHotAndColdPanel(root);
  PlayPanelHooks::Current().openHotAndColdPanel = [ref = engine::Ref<HotAndColdPanel>(hotAndCold)] {
    if (HotAndColdPanel* panel = ref.Get()) panel->Open();
  };
  return lobby;
}
