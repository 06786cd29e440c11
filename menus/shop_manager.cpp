/*
 * Turns granted backend items into local ownership and shop events. AddItemsLocally records
 * single-buy packs at once, then starts ItemToAddRoutine, which walks the items in order: packs
 * only supply the opening's record, tickets and logos are applied immediately, and figures collect
 * in a list added at the end. A repeated figure in a pack of three suspends the routine until the
 * backend answers. Published shop events also come back to the manager's own handler, where the
 * close step clears currentTransaction.
 */
#include "menus/shop_manager.h"

#include "menus/shop/shop_panel.h"

#include <cctype>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "backend/shop_events.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/extensions.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/figure.h"
#include "match/model/game_configuration.h"
#include "platform/engine/device.h"
#include "progression/logo_event.h"

namespace svc = engine::services;

ShopManager& ShopManager::Instance() { return engine::Device::Current().Get<ShopManager>(); }

// The dispatcher is kept in events_, so the destructor unsubscribes from the same one this
// subscribed to.
ShopManager::ShopManager() : events_(&MirellFramework::ApplicationController::Events()) {
  events_->Subscribe<MirellFramework::ConnectionLostEvent>(this);
  events_->Subscribe<OnShopEvent>(this);
}

ShopManager::~ShopManager() {
  events_->Unsubscribe<MirellFramework::ConnectionLostEvent>(this);
  events_->Unsubscribe<OnShopEvent>(this);
}

void ShopManager::Handle(MirellFramework::ConnectionLostEvent&) { currentTransaction = false; }

void ShopManager::Handle(OnShopEvent& event) {
  if (event.BundleState == ShopBundleState::close) currentTransaction = false;
}

namespace {

// None for non-decimal text or a value above the int maximum, so the cast cannot turn an id
// negative.
std::optional<int> IntOf(const std::string& text) {
  const auto value = MirellFramework::ParseDecimalId(text);
  if (!value || *value > 0x7FFFFFFFu) return std::nullopt;
  return static_cast<int>(*value);
}

// The first run of decimal digits of the text; none without digits.
std::optional<uint32_t> FirstNumber(const std::string& text) {
  size_t start = 0;
  while (start < text.size() && !std::isdigit(static_cast<unsigned char>(text[start]))) ++start;
  if (start == text.size()) return std::nullopt;
  uint64_t value = 0;
  // The limit is tested before each digit, so the 64-bit value cannot overflow; "99999999999"
  // stops after ten digits and is clamped to 4294967295. "Pack of 50 (+5)" gives 50.
  for (size_t i = start; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 0xFFFFFFFFull; ++i)
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  return static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFFull));
}

// The pack record of an opening; a featured pack keeps the record's default type.
ShopItem PackRecord(const svc::ItemInstance& item, bool keepDefaultType) {
  ShopItem record;
  record.title = item.DisplayName;
  record.itemId = item.ItemId;
  if (!keepDefaultType) record.figurePackType = ShopItem::PackTypeOrRegular(item.ItemClass, false);
  return record;
}

// The sender is set before publishing, so handlers see the shop as the source.
template <class E>
void PublishFromShop(std::shared_ptr<E> event) {
  event->sender = &ShopManager::Instance();
  MirellFramework::ApplicationController::Events().Publish(event);
}

}  // namespace

bool ShopManager::FindBundle(const svc::ItemInstance* item) {
  return item && !item->ItemClass.empty() && item->ItemClass.find("X3") != std::string::npos;
}

void ShopManager::AddItemsLocally(const std::vector<svc::ItemInstance>& items) {
  for (const svc::ItemInstance& item : items)
    for (int id : SingleBuyPacksList)
      if (std::to_string(id) == item.ItemId) {
        // The break below stops at the first match, so an id repeated in SingleBuyPacksList
        // records the item once.
        SingleBuyPacks.push_back(id);
        PlayFabManager::Instance().SaveData("SingleBuyPacks", nlohmann::json(SingleBuyPacks).dump());
        if (ShopPanel* page = ShopPanel::Find()) page->RemovePanel(item.ItemId);
        break;
      }
  if (items.empty()) return;
  engine::Device::Current().tasks().Start(ItemToAddRoutine(items));
}

// The items are taken by value because the routine outlives its caller; bundleX3 points into this
// copy and stays valid across the waits.
engine::Task ShopManager::ItemToAddRoutine(std::vector<svc::ItemInstance> items) {
  // This grant's own figures and exchange state, so that grants running at once stay apart.
  auto granted = std::make_shared<std::vector<uint32_t>>();
  // Shared with the backend callback, which holds its own references to these flags and the list.
  auto waiting = std::make_shared<bool>(false);
  auto reread = std::make_shared<bool>(false);
  bool bundleStarter = false;
  std::optional<ShopItem> shopItem;
  const svc::ItemInstance* bundleX3 = nullptr;
  for (const svc::ItemInstance& item : items)
    if (FindBundle(&item)) {
      bundleX3 = &item;
      break;
    }
  for (const svc::ItemInstance& item : items) {
    engine::LogInfo("<color=red>item AddItemsLocally :</color> " + item.ItemId);
    if (item.ItemId.rfind("teampackday", 0) == 0) {
      shopItem = PackRecord(item, false);
      continue;
    }
    // Matches 20000 to 20099. The amount comes from the display name, not from the id.
    if (item.ItemId.size() == 5 && item.ItemId.rfind("200", 0) == 0) {
      if (auto amount = FirstNumber(item.DisplayName)) {
        UserDataManager::changeTickets(static_cast<int>(*amount));
        if (ModalWindowManager* windows = ModalWindowManager::Instance()) windows->DoPopupTickets(*amount, 0);
      } else {
        engine::LogError("A ticket pack without an amount in its name: " + item.DisplayName);
      }
      PublishFromShop(std::make_shared<OnShopEvent>(ShopBundleState::close));
    }
    const std::optional<int> id = IntOf(item.ItemId);
    // Tested before the bundle branch, whose continue would otherwise skip it when the starter
    // item carries contents.
    if (id == 1000) bundleStarter = true;
    if (item.BundleContents) {
      // A later pack in the same grant replaces this record, so the opening shows the last one.
      shopItem = PackRecord(item, item.ItemClass == "FEATURED");
      continue;
    }
    if (!id) continue;
    if (*id > 999) {
      // The logo is the id less 10000: 10007 is logo 7. Ids outside the known logos are passed
      // over.
      if (*id >= 10000 && *id <= 19999 && *id - 10000 < kLogoCount) {
        const Logo logo = static_cast<Logo>(*id - 10000);
        UserDataManager::AddNewLogo(logo);
        PublishFromShop(std::make_shared<LogoEvent>(logo));
        PublishFromShop(std::make_shared<OnShopEvent>(ShopBundleState::close));
      }
      continue;
    }
    const uint32_t figure = static_cast<uint32_t>(*id);
    if (!GameConfiguration::figuresInfos().Find(figure)) {
      engine::LogError("Figure " + item.ItemId + " of the grant is not in the figure catalogue; it is left out");
      continue;
    }
    // Applies only when the grant holds an X3 pack; in other grants repeated figures stay in the
    // list.
    if (bundleX3 && std::find(granted->begin(), granted->end(), figure) != granted->end()) {
      // A figure drawn twice in a pack of three: the backend exchanges it for another.
      std::vector<int> trio;
      if (bundleX3->BundleContents)
        for (const std::string& content : *bundleX3->BundleContents) {
          engine::LogError("Bundles contents:" + content);
          if (auto value = IntOf(content)) trio.push_back(*value);
        }
      // Removes one copy only. With contents 12, 45, 12 and a second 12 arriving, trio becomes 45,
      // 12, and the request names 12 as the duplicate beside those two.
      if (auto first = std::find(trio.begin(), trio.end(), *id); first != trio.end()) trio.erase(first);
      if (trio.size() < 2) {
        // A pack holding fewer than three figures opens what it holds.
        granted->push_back(figure);
        continue;
      }
      *waiting = true;
      // The waiting flag is raised before the call, so a callback that answers immediately still
      // clears it and the loop below ends. Waiting here also puts the replacement in the list
      // before the next figure is checked for repeats.
      PlayFabManager::Instance().ShopDuplicateFixV2(
          bundleX3->ItemId, *id, trio[0], trio[1], [figure, granted, waiting, reread](bool ok, const std::string& text) {
            *waiting = false;
            // A refused exchange keeps the duplicate, so the pack still yields its full number of
            // figures.
            if (!ok) {
              granted->push_back(figure);
              return;
            }
            // Parsing without exceptions: broken text gives a discarded value, which fails the
            // object test below.
            const auto answer = nlohmann::json::parse(text, nullptr, false);
            if (!answer.is_object()) {
              // The backend may have exchanged it: nothing here, the inventory is read again.
              engine::LogError("ShopDuplicateFix return " + text + " not an object");
              *reread = true;
              return;
            }
            auto it = answer.find("Id");
            if (it == answer.end()) {
              granted->push_back(figure);
              return;
            }
            // The id may arrive as a number or as decimal text; anything else falls back to the
            // original figure.
            const std::optional<int> replacement = it->is_number_integer() ? std::optional<int>(it->get<int>())
                                                   : it->is_string()       ? IntOf(it->get<std::string>())
                                                                           : std::nullopt;
            granted->push_back(replacement ? static_cast<uint32_t>(*replacement) : figure);
          });
      while (*waiting) co_await engine::NextFrame{};
      continue;
    }
    granted->push_back(figure);
  }

  PlayFabManager& backend = PlayFabManager::Instance();
  backend.GetCurrencyInfo();
  // Raising ShowWelcomeWindow here suppresses the bundleGlow event below; the welcome window takes
  // the figures from itemToAdd instead.
  if (bundleStarter) {
    engine::LogInfo("WelcomeModalWindow item to add:" + std::to_string(granted->size()));
    backend.newAccount = false;
    backend.ShowWelcomeWindow = true;
    itemToAdd = *granted;
  }
  if (!granted->empty()) {
    // Runs whether or not the welcome window is due, and before the opening is announced.
    UserDataManager::AddNewFigure(*granted, false);
    for (uint32_t id : *granted) engine::LogInfo("PlayFabManager itemToAdd:" + std::to_string(id));
    if (!backend.ShowWelcomeWindow) {
      auto event = std::make_shared<OnShopEvent>(ShopBundleState::bundleGlow);
      event->ids.assign(granted->begin(), granted->end());
      if (shopItem) event->shopItem = *shopItem;
      PublishFromShop(event);
    }
  }
  // Left until the known figures were added, because an unreadable answer does not tell which
  // figure the backend now holds.
  if (*reread)
    backend.GetUserInventory([](const std::vector<svc::ItemInstance>& inventory) {
      PlayFabManager::Instance().CompareInventory(inventory);
    });
  co_await engine::NextFrame{};
}
