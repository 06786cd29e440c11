#pragma once
// The backend layer's links with the layers around it.
//
// InstallBackendLinks plugs the backend layer into the match model's and the framework's slots
// (player events, the swear-word filter, favourites, tutorial progress, item grants, title data)
// on the current device; called once at start-up.
//
// BackendLinks holds the backend layer's own slots for the layers above it, which fill them when
// they start; an empty slot drops the call.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/backend_client.h"

class TradeEvent;

void InstallBackendLinks();

struct BackendLinks {
  // PhotonManager.ConnectToMaster(backend id, realtime token) of the online layer.
  std::function<void(const std::string& id, const std::string& token)> connectToMaster;
  // JekNetworkManager.Login: the custom-id sign-in when the backend session is not up.
  std::function<void()> networkLogin;

  // -- progression
  // AchievementsManager.OwnedLifeTime: set from the player data; its count (empty slot: 0).
  std::function<void(const std::vector<uint32_t>&)> setOwnedLifeTime;
  std::function<size_t()> ownedLifeTimeCount;
  // AchievementsManager.SaveOnNetwork, UpdateAchievement(key, json), LoadAchievements.
  std::function<void()> saveOnNetwork;
  std::function<void(const std::string&, const std::string&)> updateAchievement;
  std::function<void()> loadAchievements;
  // AchievementsManager.IsSaveOnNetwork = value.
  std::function<void(bool)> setSaveOnNetwork;
  // ChallengeManager.CheckActiveChallenges(Trade, event, none); it may throw.
  std::function<void(TradeEvent&)> checkTradeChallenges;
  // ChallengeManager.LoadUserChallengeData(json), LoadUserChallengeDataDone, SetConfig(json).
  std::function<void(const std::string&)> loadUserChallengeData;
  std::function<void()> loadUserChallengeDataDone;
  std::function<void(const std::string&)> setChallengeConfig;
  // LeagueData: the season-end cups and tickets of a league, the leaving penalty (empty: 30),
  // whether "StepCups" was applied (empty: false).
  std::function<int(int)> leaderboardRewardsCups;
  std::function<int(int)> leaderboardRewardsTickets;
  std::function<int()> leavingGamePenaltyCups;
  std::function<bool()> leagueDataLoaded;

  // -- menus
  // ShopManager.AddItemsLocally: grants backend items on the device.
  std::function<void(const std::vector<engine::services::ItemInstance>&)> addItemsLocally;
  // ShopManager.StartPurchase(item id).
  std::function<void(const std::string&)> startPurchase;
  // ShopManager.SetRotatorJson(json) and ShopManager.SingleBuyPacks.
  std::function<void(const std::string&)> setRotatorJson;
  std::function<void(const std::vector<int>&)> setSingleBuyPacks;
  // BottomMenu.RefreshNewPlayerNotif of the bottom menu in the registry.
  std::function<void()> refreshNewPlayerNotif;

  // The menu's play page (PlayPanel): whether it exists, and its news badge.
  std::function<bool()> playPanelExists;
  std::function<void(int amount)> updateNewsNotification;
  std::function<void()> dequeueNewsNotification;
  std::function<void()> displayNewsIcon;
  // AchievementsManager.ResetAchievement of progression: saves the changed achievements.
  std::function<void()> resetAchievement;

  static BackendLinks& Current();
};
