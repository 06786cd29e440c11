// The shop's loading side: the catalogue and the store of the backend, the single-buy list of the
// title data, and what each catalogue id is.

#include <string>

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "menus/shop_manager.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

namespace svc = engine::services;

namespace {

// An empty range is not a number, so "day" checked from position 3 fails here and never reaches
// std::stoi, which would throw.
bool IsDigits(const std::string& text, size_t from = 0) {
  if (from >= text.size()) return false;
  for (size_t i = from; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// The function is taken by value, so the task owns it during the wait, after the caller has
// returned.
engine::Task After(double seconds, std::function<void()> call) {
  co_await engine::WaitForSeconds{seconds};
  call();
}

}  // namespace

// The prefix is tested first, then the number's range. "teampackday3a" is a TeamPackDay, "day10" a
// DayBundle, "25" a Figure and "20001" a TicketPack, while "day11" and "900" are None.
ShopItemIdClass ClassOfItemId(const std::string& id) {
  if (id.rfind("teampackday", 0) == 0) {
    // Skips the 11 letters of the prefix. The rest needs at least one digit before its letter, so
    // "teampackdaya" is None.
    const std::string rest = id.substr(11);
    if (rest.size() >= 2 && IsDigits(rest.substr(0, rest.size() - 1)) &&
        (rest.back() == 'a' || rest.back() == 'b' || rest.back() == 'c'))
      return ShopItemIdClass::TeamPackDay;
    return ShopItemIdClass::None;
  }
  if (id.rfind("day", 0) == 0) {
    // Five characters leave room for two digits after "day", which keeps std::stoi in range.
    if (!IsDigits(id, 3) || id.size() > 5) return ShopItemIdClass::None;
    const int n = std::stoi(id.substr(3));
    return n >= 1 && n <= 10 ? ShopItemIdClass::DayBundle : ShopItemIdClass::None;
  }
  // Nine digits stay below 2147483647, so std::stol cannot overflow even where long has 32 bits.
  if (!IsDigits(id) || id.size() > 9) return ShopItemIdClass::None;
  const long n = std::stol(id);
  if (n >= 1 && n <= 899) return ShopItemIdClass::Figure;
  // Must come before the next range, which contains 1000 as well.
  if (n == 1000) return ShopItemIdClass::StarterBundle;
  if (n >= 901 && n <= 2999) return ShopItemIdClass::FigurePack;
  if (n >= 3000 && n <= 9999) return ShopItemIdClass::FeaturedPack;
  if (n >= 10000 && n <= 19999) return ShopItemIdClass::TeamLogo;
  if (n >= 20000 && n <= 29999) return ShopItemIdClass::TicketPack;
  return ShopItemIdClass::None;
}

void ShopManager::LoadShop(std::function<void(bool)> callback) {
  engine::Device::Current().tasks().Start(LoadStore(std::move(callback)));
}

// Each caller gets its own task, which looks at the shared flags every secondsBetweenTry seconds;
// storeFetching_ keeps a second caller from starting another fetch. The callback, if there is one,
// runs once: with true when the store is loaded, with false when the client is logged out or the
// tries have run out.
engine::Task ShopManager::LoadStore(std::function<void(bool)> callback) {
  PlayFabManager::Instance().ClientGetTitleData("SingleBuyPacksList", [](const std::map<std::string, std::string>& data) {
    for (const auto& [key, value] : data) {
      if (key.rfind("SingleBuyPacks", 0) != 0) continue;
      auto list = nlohmann::json::parse(value, nullptr, false);
      if (!list.is_array()) {
        engine::LogError(key + " is not a list of ids");
        continue;
      }
      std::vector<int> ids;
      for (const auto& v : list)
        if (v.is_number_integer()) ids.push_back(v.get<int>());
      Instance().SingleBuyPacksList = std::move(ids);
    }
  });
  isStoreRequested = true;
  // Cleared so that a load after a failed one does not end at once on the old result.
  storeUnavailable = false;
  svc::BackendClient& client = svc::BackendClient::Current();
  if (!client.IsClientLoggedIn())
    engine::LogInfo("not logged into server");
  else if (!PlayFabDataStore::Instance().StoreLoaded && !storeFetching_)
    GetShopOnPlayFab();
  for (;;) {
    if (isStoreLoaded || !svc::BackendClient::Current().IsClientLoggedIn()) {
      if (callback) callback(isStoreLoaded);
      co_return;
    }
    if (storeUnavailable) {
      // Lets OnConnectFinished start the page's load again.
      isStoreRequested = false;
      if (callback) callback(false);
      co_return;
    }
    co_await engine::WaitForSeconds{secondsBetweenTry};
  }
}

void ShopManager::GetShopOnPlayFab() {
  storeFetching_ = true;
  RequestCatalog(0);
}

// Attempts count from 0, and each delay allows one more try: with three delays, attempts 0, 1 and
// 2 wait and go on, and attempt 3 gives up. Giving up sets storeUnavailable, on which the waiting
// LoadStore tasks end.
void ShopManager::RetryOrGiveUp(int attempt, std::function<void(int)> again) {
  constexpr int kTries = static_cast<int>(std::size(kRetryDelays)) + 1;
  if (attempt + 1 >= kTries) {
    engine::LogError("The shop could not be loaded after " + std::to_string(kTries) + " tries");
    storeFetching_ = false;
    storeUnavailable = true;
    return;
  }
  const double wait = kRetryDelays[attempt];
  engine::Device::Current().tasks().Start(After(wait, [again, attempt] { again(attempt + 1); }));
}

void ShopManager::RequestCatalog(int attempt) {
  svc::GetCatalogItemsRequest request{CatalogVersion};
  svc::BackendClient::Current().GetCatalogItems(
      request,
      [](const svc::GetCatalogItemsResult& result) {
        PlayFabDataStore& store = PlayFabDataStore::Instance();
        store.Catalog = result.Catalog;
        store.CatalogLoaded = true;
        // The store is requested once the catalogue is in, and its count starts at 0, so it gets
        // the full number of tries.
        Instance().RequestStore(0);
      },
      [attempt](const svc::PlayFabError& error) {
        PlayFabErrorHandler::HandlePlayFabError(error);
        Instance().RetryOrGiveUp(attempt, [](int next) { Instance().RequestCatalog(next); });
      });
}

void ShopManager::RequestStore(int attempt) {
  svc::GetStoreItemsRequest request{CatalogVersion, StoreID};
  svc::BackendClient::Current().GetStoreItems(
      request,
      [](const svc::GetStoreItemsResult& result) {
        PlayFabDataStore& store = PlayFabDataStore::Instance();
        store.Store = result.Store;
        store.StoreLoaded = true;
        ShopManager& shop = Instance();
        shop.storeFetching_ = false;
        // This is the flag that the waiting LoadStore tasks look for; they see it at their next
        // look.
        shop.isStoreLoaded = true;
        shop.InitShopWithRealMoney();
      },
      [attempt](const svc::PlayFabError& error) {
        PlayFabErrorHandler::HandlePlayFabError(error);
        Instance().RetryOrGiveUp(attempt, [](int next) { Instance().RequestStore(next); });
      });
}
