/*
 * Fills the function slots through which the match model, backend, online and progression layers
 * reach the menus. The lambdas capture nothing and look their target up when called, so installing
 * needs no menu to exist and a menu built later is still found. Where a panel or the bottom menu
 * can be absent, the lookup is tested and the call does nothing.
 */
#include "menus/menu_links.h"

#include "backend/backend_links.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "platform/engine/device.h"
#include "match/model/model_links.h"
#include "menus/bottom_menu.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/lobby/main_lobby_panel.h"
#include "online/jek_network_manager.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/play_panel.h"
#include "menus/shop/shop_panel.h"
#include "menus/shop_manager.h"
#include "online/online_links.h"
#include "progression/progression_links.h"

void InstallMenuLinks() {
  // lobbyPage() gives the slot itself, so this stores a function that reads the page at each call,
  // not the page of this moment.
  JekNetworkManager::lobbyPage() = [] { return MainLobbyPanel::currentPage(); };
  ModelLinks::Current().showFigureStatsCard = [](const std::shared_ptr<User>& user, const std::shared_ptr<Figure>& figure) {
    // The menu scene builds a card of its own; this makes one only when none exists. Without the
    // window canvas there is nowhere to put it and the request is dropped.
    FigureStatsCardPanel* card = FigureStatsCardPanel::CurrentOrNull();
    if (!card) {
      engine::GameObject* canvas = engine::Device::Current().world().Find("CANVAS:ModalWindow");
      if (!canvas) return;
      card = FigureStatsCardPanel::Create(canvas);
    }
    card->Open();
    card->InitPanel(user, figure);
  };
  ModelLinks::Current().closeFigureStatsCard = [] {
    if (FigureStatsCardPanel* card = FigureStatsCardPanel::CurrentOrNull()) card->Close();
  };
  ModelLinks::Current().createMiniFigureCard = [](engine::GameObject* parent) {
    return LockerEntryUIListElement::Create(parent)->gameObject();
  };
  ModelLinks::Current().showMiniFigureCard = [](engine::GameObject* card, const std::shared_ptr<Figure>& figure) {
    auto* element = card ? card->GetComponent<LockerEntryUIListElement>() : nullptr;
    if (!element) return;
    // A null figure hides the card and leaves its old data in place; a later call with a figure
    // shows the same card again and fills it.
    card->SetActive(figure != nullptr);
    if (!figure) return;
    element->SetData(figure);
    element->UpdateElementWithoutDetails();
  };

  BackendLinks& backend = BackendLinks::Current();
  backend.refreshNewPlayerNotif = [] {
    if (BottomMenu* menu = MirellFramework::ApplicationController::Registry().Resolve<BottomMenu>()) menu->RefreshNewPlayerNotif();
  };
  backend.startPurchase = [](const std::string& item) { ShopManager::Instance().StartPurchase(item); };
  backend.setRotatorJson = [](const std::string& json) { ShopManager::Instance().SetRotatorJson(json); };
  // Replaces the whole list; ids from an earlier call are not kept.
  backend.setSingleBuyPacks = [](const std::vector<int>& ids) { ShopManager::Instance().SingleBuyPacks = ids; };
  backend.addItemsLocally = [](const std::vector<engine::services::ItemInstance>& items) {
    ShopManager::Instance().AddItemsLocally(items);
  };
  // Before a match: the store is asked for again and the shop page emptied.
  OnlineLinks::Current().clearShop = [] { PlayPanel::ClearShop(); };
  ProgressionLinks::Current().setShopRotatorConfig = [](const std::string& json) { ShopManager::Instance().SetShopRotatorConfig(json); };
  ModelLinks::Current().dequeuePlayerNotif = [](int id) {
    if (BottomMenu* menu = MirellFramework::ApplicationController::Registry().Resolve<BottomMenu>()) menu->DequeuePlayerNotif(id);
  };

  backend.playPanelExists = [] { return PlayPanel::Find() != nullptr; };
  // An amount sent while there is no play page is dropped, not stored, so it has to be sent again
  // once the page exists; playPanelExists lets the caller ask first.
  backend.updateNewsNotification = [](int amount) {
    if (PlayPanel* play = PlayPanel::Find()) play->UpdateNewsNotification(amount);
  };
  backend.dequeueNewsNotification = [] {
    if (PlayPanel* play = PlayPanel::Find()) play->DequeueNewsNotification();
  };
  backend.displayNewsIcon = [] {
    if (PlayPanel* play = PlayPanel::Find()) play->DisplayNewsIcon();
  };
}
