// The shop's purchase with tickets: start an order, pay it with "tc", confirm it.

#include <string>

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "framework/core/extensions.h"
#include "menus/shop_manager.h"
#include "platform/engine/log.h"

namespace svc = engine::services;

// The three short overloads lead to the list-of-strings one, which sends the request.
void ShopManager::StartPurchase(int item) { StartPurchase(std::vector<int>{item}); }

// Text holding a decimal number up to 0x7FFFFFFF goes through the int overload, which writes it
// back in plain decimal. Other text is sent as it stands, and so is a larger number: 2147483647 is
// still cast to int, 2147483648 keeps its text.
void ShopManager::StartPurchase(const std::string& itemString) {
  const auto number = MirellFramework::ParseDecimalId(itemString);
  if (number && *number <= 0x7FFFFFFFu) {
    engine::LogInfo("item int:" + std::to_string(*number));
    StartPurchase(static_cast<int>(*number));
  } else {
    engine::LogInfo("item string:" + itemString);
    StartPurchase(std::vector<std::string>{itemString});
  }
}

void ShopManager::StartPurchase(const std::vector<int>& items) {
  std::vector<std::string> ids;
  for (int id : items) ids.push_back(std::to_string(id));
  StartPurchase(ids);
}

// Each id becomes a request for one piece, so an id listed twice is ordered twice. An empty list,
// or a client that is not logged in, ends here before a request is sent.
void ShopManager::StartPurchase(const std::vector<std::string>& items) {
  if (items.empty()) return;
  if (!svc::BackendClient::Current().IsClientLoggedIn()) {
    engine::LogInfo("You need to be login to add items");
    return;
  }
  // This starts the load as a task; the order below does not wait for it.
  if (!isStoreLoaded) LoadShop(nullptr);
  engine::LogInfo("Request:" + std::to_string(items.size()));
  std::vector<svc::ItemPurchaseRequest> requests;
  for (const std::string& id : items) requests.push_back({id, 1});
  StartItemPurchaseRequest(requests);
}

void ShopManager::StartItemPurchaseRequest(const std::vector<svc::ItemPurchaseRequest>& items) {
  svc::StartPurchaseRequest request{CatalogVersion, StoreID, items};
  svc::BackendClient::Current().StartPurchase(
      request,
      [](const svc::StartPurchaseResult& result) {
        // Written as an object with the key that ConfirmPurchase reads back.
        PlayFabDataStore::Instance().Orders.push_back(nlohmann::json{{"OrderId", result.OrderId}});
        Instance().ConfirmPurchase();
      },
      [](const svc::PlayFabError& error) { PlayFabErrorHandler::HandlePlayFabError(error); });
}

// Takes the oldest order, pays it, and confirms it from the payment's success callback. The
// inventory grows once the confirmation has succeeded; a failure at either step goes to the error
// handler.
void ShopManager::ConfirmPurchase() {
  engine::LogInfo("data from store");
  auto& orders = PlayFabDataStore::Instance().Orders;
  if (orders.empty()) return;
  const std::string orderId = orders.front().value("OrderId", std::string());
  // Removed before the payment is sent, so a second call in the meantime takes the next order
  // instead of paying this one twice.
  orders.pop_front();
  svc::BackendClient& client = svc::BackendClient::Current();
  svc::PayForPurchaseRequest pay{orderId, "Title" + client.titleId(), "tc"};
  client.PayForPurchase(
      pay,
      [](const svc::PayForPurchaseResult& paid) {
        svc::BackendClient::Current().ConfirmPurchase(
            svc::ConfirmPurchaseRequest{paid.OrderId},
            [](const svc::ConfirmPurchaseResult& confirmed) {
              auto& inventory = PlayFabManager::Instance().Inventory;
              inventory.insert(inventory.end(), confirmed.Items.begin(), confirmed.Items.end());
              Instance().AddItemsLocally(confirmed.Items);
            },
            [](const svc::PlayFabError& error) { PlayFabErrorHandler::HandlePlayFabError(error); });
      },
      [](const svc::PlayFabError& error) { PlayFabErrorHandler::HandlePlayFabError(error); });
}
