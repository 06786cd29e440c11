/*
 * Connects the match model and the framework services to the backend by filling two tables of
 * callbacks, ModelLinks and ServiceLinks, so that those layers can call it through the tables.
 * Most entries only forward to PlayFabManager or UserDataManager; the catalogue, the server time
 * and the service event also convert data or callbacks on the way.
 */
#include "backend/backend_links.h"

#include <chrono>

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/services/service_links.h"
#include "match/model/model_links.h"
#include "platform/engine/device.h"
#include "platform/engine/utc_time.h"

BackendLinks& BackendLinks::Current() { return engine::Device::Current().Get<BackendLinks>(); }

// Has to run before anything calls through the links. The two tables are looked up once, here,
// while the manager singletons are looked up again at each call.
void InstallBackendLinks() {
  ModelLinks& links = ModelLinks::Current();
  links.writeEvent = [](const std::string& name, const std::string& subject, const std::string& body) {
    PlayFabManager::Instance().WriteEvent(name, subject, body);
  };
  links.checkWords = UserDataManager::CheckWords;
  links.saveTutorialProgessionData = UserDataManager::SaveTutorialProgessionData;
  links.getFavoriteFigures = UserDataManager::GetFavoriteFigures;
  links.saveFavoriteFigures = UserDataManager::SaveFavoriteFigures;
  links.saveData = [](const std::string& key, const std::string& value) { PlayFabManager::Instance().SaveData(key, value); };
  links.saveDataToPlayFab = [] { PlayFabManager::Instance().SaveDataToPlayFab(); };
  links.deleteData = [](const std::string& key) { PlayFabManager::Instance().DeleteData(key); };
  links.backendConnected = [] { return PlayFabManager::Instance().IsConnected(); };
  links.grantItem = [](const std::vector<std::string>& ids) { PlayFabManager::Instance().GrantItem(ids); };
  links.addCurrency = [](int amount, const std::string& information) { UserDataManager::AddCurrency(amount, information); };
  links.saveEndOfGameToPlayFab = [](std::function<void()> done) { UserDataManager::SaveEndOfGameToPlayFab(std::move(done)); };
  links.getPenalityCupsOnLeaving = UserDataManager::GetPenalityCupsOnLeaving;
  links.clientGetTitleData = [](const std::optional<std::string>& key,
                                std::function<void(const std::map<std::string, std::string>&)> callback) {
    PlayFabManager::Instance().ClientGetTitleData(key, std::move(callback));
  };
  links.pushStats = [] { PlayFabManager::Instance().PushStats(); };
  // This only lowers the flag; no link in this table raises it again.
  links.holdDataSaves = [] { PlayFabManager::Instance().dataTobeSavedOK = false; };
  links.playersAI = [] { return PlayFabManager::Instance().PlayersAI; };
  links.disconnectBackend = [] { PlayFabManager::Instance().Disconnect(); };
  // An empty optional means there is no catalogue, which differs from a catalogue with no items.
  // Otherwise the list is rebuilt at each call, so callers should keep the result instead of
  // asking in a loop.
  links.catalog = []() -> std::optional<std::vector<CatalogItemInfo>> {
    const auto& catalog = PlayFabDataStore::Instance().Catalog;
    if (!catalog) return std::nullopt;
    std::vector<CatalogItemInfo> items;
    for (const nlohmann::json& item : *catalog) {
      if (!item.is_object()) continue;
      CatalogItemInfo info;
      info.ItemId = item.value("ItemId", std::string());
      info.DisplayName = item.value("DisplayName", std::string());
      // Non-string ids are dropped and the rest keep their order: ["a", 3, "b"] gives a and b. An
      // item without a proper bundle is still listed, with no bundled items.
      if (auto bundle = item.find("Bundle"); bundle != item.end() && bundle->is_object())
        if (auto ids = bundle->find("BundledItems"); ids != bundle->end() && ids->is_array())
          for (const auto& id : *ids)
            if (id.is_string()) info.BundledItems.push_back(id.get<std::string>());
      items.push_back(std::move(info));
    }
    return items;
  };

  auto& services = MirellFramework::ServiceLinks::Current();
  services.playerId = [] { return PlayFabManager::Instance().PlayFabUserNameID; };
  services.serverTimeShort = [] { return PlayFabManager::Instance().GetServerTimeShort(); };
  services.serverTime = [] {
    // The cast drops any fraction of a millisecond, as the formatter is given a whole count.
    auto since = PlayFabManager::Instance().GetServerTime().time_since_epoch();
    return engine::FormatUtc(std::chrono::duration_cast<std::chrono::milliseconds>(since).count(),
                             engine::UtcForm::longForm);
  };
  // The single done(bool) is split into the two callbacks WriteEvent takes, one reporting true and
  // the other false. Each holds its own copy and tests it first, because calling an empty
  // std::function throws.
  services.writeEvent = [](const std::string& name, const std::string& subject, const std::string& body,
                           std::function<void(bool)> done) {
    PlayFabManager::Instance().WriteEvent(
        name, subject, body, [done] { if (done) done(true); }, [done] { if (done) done(false); });
  };
}
