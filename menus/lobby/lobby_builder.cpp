#include "menus/lobby/lobby_builder.h"

#include "framework/services/language_manager.h"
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
  if (pageWidth <= 0) pageWidth = 1080;

  engine::GameObject* lobbyObject = engine::ui::CreateRect("MainLobbyPanel", root);
  lobbyObject->rectTransform().Stretch();
  lobbyObject->SetActive(false);
  auto* lobby = lobbyObject->AddComponent<MainLobbyPanel>();

  engine::GameObject* strip = engine::ui::CreateRect("Content", lobbyObject);
  auto& rt = strip->rectTransform();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {0, 1};
  rt.pivot = {0, 0.5f};
  rt.sizeDelta = {pageWidth * 5, 0};
  rt.anchoredPosition = {0, 0};
  lobby->content = engine::Ref<engine::GameObject>(strip);

  lobby->mainPanels = {
      AddPage<AchievementPanel>(strip, "AchievementPanel", 0, pageWidth, engine::Color::FromRGBA8(22, 38, 66)),
      AddPage<LeaderboardPanel>(strip, "LeaderboardPanel", 1, pageWidth, engine::Color::FromRGBA8(20, 44, 72)),
      AddPage<PlayPanel>(strip, "PlayPanel", 2, pageWidth, engine::Color::FromRGBA8(14, 32, 58)),
      AddPage<LockerPanel>(strip, "LockerPanel", 3, pageWidth, engine::Color::FromRGBA8(20, 44, 72)),
      AddPage<ShopPanel>(strip, "ShopPanel", 4, pageWidth, engine::Color::FromRGBA8(22, 38, 66)),
  };
  lobbyObject->SetActive(true);
  CreateTopMenu(root);
  CreateBottomMenu(root);
  // The screens the top bar opens, closed; their content comes with their own screens.
  engine::GameObject* options = engine::ui::CreateRect("OptionsPanel", root);
  engine::GameObject* profile = engine::ui::CreateRect("StatsPlayerPanel", root);
  for (engine::GameObject* screen : {options, profile}) {
    screen->rectTransform().Stretch();
    screen->SetActive(false);
  }
  options->AddComponent<OptionsPanel>();
  profile->AddComponent<StatsPlayerPanel>();
  // Over the pages, closed until the play page's button opens it.
  RedeemPanel* redeem = CreateRedeemPanel(root);
  // Over the pages, closed until the play page opens it with SetupAndOpen.
  CreateFriendlyPanel(root);
  auto* redeemButton = engine::ui::CreateButton("RedeemCodeButton", lobby->mainPanels[2].Get()->gameObject(),
                                                MirellFramework::LanguageManager::Text("redeem_btn_text"), {0, -520}, {420, 110});
  redeemButton->onClick.AddListener([redeem] { redeem->Open(); });
  // The figure browsers of the locker and the play page, closed.
  CreateMostWantedPanel(root);
  CreateHotAndColdPanel(root);
  return lobby;
}
