#pragma once
// Keeps the local player's profile (the User registered as "OWNER") on the device and the
// backend: grants of figures, logos and tickets, accepted trades, favourites, tutorial progress,
// the profile check after sign-in with the backend display name, the swear-word filter, the
// statistics at sign-in with the season reward, the end-of-match save and the leaving penalty.
// Static operations; the state lives in the device.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/model/user.h"

// One season reward, registered as "EndSeasonData" until the menu shows it.
struct EndSeasonData {
  int OldLeague = 0;
  int NewLeague = 0;
  int32_t Tickets = 0;
};

class UserDataManager {
 public:
  // Empty when the message is clean; otherwise the message without its spaces and punctuation,
  // with every occurrence of the first listed word it contains masked by "*".
  static std::string CheckWords(const std::string& message);
  // Every occurrence of `oldValue`, compared without regard to case, replaced by `newValue`.
  static std::string CaseInsenstiveReplace(const std::string& text, const std::string& oldValue, const std::string& newValue);
  // The word list of the run, read once from the configuration.
  static const std::vector<std::string>& SwearWords();

  // The stored setting "favorites" (a JSON list of ids); empty when absent.
  static std::vector<uint32_t> GetFavoriteFigures();
  static void SaveFavoriteFigures(const std::vector<uint32_t>& ids);
  // Deletes "favorites" when the user's list is empty, else stores it; nothing without a user.
  static void UpdtateFavoriteFigures(const UserPtr& user);

  // ---- figures, logos and trades
  // Whether the owner owned a figure of that id before the last AddNewFigure.
  static bool HasFigure(uint32_t id);
  // The owned figures as they stood at the start of the last AddNewFigure.
  static const std::vector<FigurePtr>& oldInventory();
  // Grants the figures of the ids (unknown ids skipped): new ones are marked, each is appended
  // (forceNew: marked only, nothing appended), a matching wish is withdrawn from the market;
  // then the collect events, "figures" and the end-of-match save.
  static void AddNewFigure(const std::vector<uint32_t>& ids, bool forceNew);
  // Every owned figure shown as new (the starting figures of a new account).
  static void NewAccount();
  // One accepted trade: `offer` is the figure received, `wish` the figure given (decimal texts).
  static void ChangeInventoryOnTrade(const std::string& offer, const std::string& wish);
  // Appends {In = wish, Out = offer}; ids that are no decimal numbers add nothing.
  static void AddAcceptedTrade(const UserPtr& user, const std::string& offer, const std::string& wish);
  static void ClearTrade(UserPtr user = nullptr);
  static bool IsUserHasLogo(Logo logo);
  // Owned, made the icon and saved with the display name.
  static void AddNewLogo(Logo logo);
  // Starts a shop purchase of the figure's id.
  static void AddFigureToAccount(const Figure& figure);

  // ---- tickets and cups
  // Writes the "AddCurrency" event; from 1 ticket on raises the owner's tickets at once and
  // grants them on the backend (see PlayFabManager::SaveCurrency).
  static void AddCurrency(int amount, const std::string& information, std::function<void(bool)> callback = nullptr);
  // The owner's tickets + amount, on the device only.
  static void changeTickets(int amount);
  // The owner's cups + amount, then a statistics push.
  static void AddCups(int amount);

  // Stores "tutorialFlag"; saves it on the backend when connected, else marks the player data
  // as needing an update.
  static void SaveTutorialProgessionData(int flags);

  // The stored setting "NeededUpdateData": set stores 1, clear deletes it.
  static bool NeededUpdateData();
  static void SetNeededUpdateData(bool value);
  // The stored setting "NeededUpdateAchievement": set stores 1, clear deletes it.
  static bool NeededUpdateAchievement();
  static void SetNeededUpdateAchievement(bool value);

  // ---- sign-in
  // Profile check after sign-in: the icon and tutorial flags made valid; a platform name (cut
  // to 15 characters) becomes the display name and the backend display name.
  static void CheckUser(UserPtr user, const std::string& name);
  // Stores "displayName", "icon" and "banner", then sets the backend display name.
  static void SaveDisplayNameAndIcon(const UserPtr& user, std::function<void()> callback);
  // Six characters of the backend id (or "000000"), the logo as three digits, the display name.
  static std::string BackendDisplayName(const User& user, const std::string& playFabId);

  // ---- statistics of the owner
  static std::map<std::string, int> GetStats();
  static std::map<std::string, int> GetStatsChange();
  // Each value becomes the base value and its pending change goes; every locally-set mark is
  // cleared; the cups listeners are told.
  static void UpdateStats(const std::map<std::string, int>& values);
  // A TotalCups change found while the backend had no TotalCups value.
  static std::optional<int>& TopCupsChangedDetected();
  // The season reward was given in this run.
  static bool& RewardsGiven();

  // ---- the season reward
  // The statistics read at sign-in adopted, the season checked, the counts of ever-owned
  // figures and of logos brought up to date; a push when something changed.
  static UserPtr SetStats(const UserPtr& user, const std::map<std::string, int>& stats,
                          const std::map<std::string, uint32_t>& versions);
  // The season check; true when statistics were changed (forced) for the next push.
  static bool LeaderBoardChecking(const UserPtr& user);
  static void LeaderBoardGiveReward(const UserPtr& user, int amount);
  // The reward window of the season that ended (the month before today).
  static void ShowEndOfSeasonLeaderBoard(int oldLeague, int newLeague, int position, int tickets);
  // Reads the current TotalCups version and saves it as "LeaderBoardRewards".
  static void SaveLeaderBoardVersion(const UserPtr& user);

  // ---- the end of a match and the leaving penalty
  // Pushes the statistics with TotalCups forced; saves the achievements when connected, else
  // stores "EndGameDone".
  static void SaveEndOfGameToPlayFab(std::function<void()> callback = nullptr);
  // The cups lost for leaving the current match (0 unless ranked).
  static int GetPenalityCupsOnLeaving();
};
