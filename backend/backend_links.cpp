#include "backend/backend_links.h"

#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "match/model/model_links.h"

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
  links.grantItem = [](const std::vector<std::string>& ids) { PlayFabManager::Instance().GrantItem(ids); };
  links.clientGetTitleData = [](const std::optional<std::string>& key,
                                std::function<void(const std::map<std::string, std::string>&)> callback) {
    PlayFabManager::Instance().ClientGetTitleData(key, std::move(callback));
  };
}
