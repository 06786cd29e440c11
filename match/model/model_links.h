#pragma once
// The calls that the match model makes into the layers above it (backend, online, progression,
// menus). The model owns these slots, one set per device; each higher layer fills its own slots
// when it starts (InstallBackendLinks, InstallOnlineLinks, InstallProgressionLinks,
// InstallMenuLinks), so no include runs upward. An empty slot drops the call and answers with the
// value noted beside it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class Logo : int;
enum class GameType : int;
enum class PlayerType : int;
class User;
class Figure;
namespace engine {
class GameObject;
}

// A backend catalogue item as the match scene reads it: its id, display name and the ids of the
// items a bundle holds.
struct CatalogItemInfo {
  std::string ItemId;
  std::string DisplayName;
  std::vector<std::string> BundledItems;
};

struct ModelLinks {
  // -- backend layer
  // Writes a backend player event (name, subject, body); no result is awaited.
  std::function<void(const std::string&, const std::string&, const std::string&)> writeEvent;
  // The swear-word filter: empty when the text is clean, else the masked text. Empty slot: "".
  std::function<std::string(const std::string&)> checkWords;
  // Keeps the tutorial flags on the device and the backend.
  std::function<void(int)> saveTutorialProgessionData;
  // The stored favourite figure ids. Empty slot: none.
  std::function<std::vector<uint32_t>()> getFavoriteFigures;
  std::function<void(const std::vector<uint32_t>&)> saveFavoriteFigures;
  // Adds catalogue items (ids as decimal text) to the player's backend inventory.
  std::function<void(const std::vector<std::string>&)> grantItem;
  // Reads the title data: `key` alone, or every key; the callback gets the keys found. Empty
  // slot: no call back.
  std::function<void(const std::optional<std::string>&, std::function<void(const std::map<std::string, std::string>&)>)>
      clientGetTitleData;

  // -- online layer
  // Writes the realtime transport settings to the log.
  std::function<void()> showPhotonConfiguration;

  // -- progression
  // The league of a cups total, 1 (top) to 8. Empty slot: 8.
  std::function<int(int)> leagueNumber;
  // Announces logos newly given to a profile (the profile is the sender).
  std::function<void(User&, const std::vector<Logo>&)> logosGiven;

  // -- menus
  // Lowers the locker's new-figure badge (-1) or takes one figure id off it.
  std::function<void(int)> dequeuePlayerNotif;

  // -- backend layer, for the match statistics
  // Queues or writes one player-data pair (key, value); no result is awaited.
  std::function<void(const std::string&, const std::string&)> saveData;

  // -- backend layer, for the placement of a ranked match
  // Releases the hold on player-data writes and writes the queued pairs.
  std::function<void()> saveDataToPlayFab;
  // The cups lost by leaving a ranked match now. Empty slot: 0.
  std::function<int()> getPenalityCupsOnLeaving;

  // -- backend layer, for the end of a match
  // Deletes one player-data key on the backend.
  std::function<void(const std::string&)> deleteData;
  // The backend session is signed in. Empty slot: false.
  std::function<bool()> backendConnected;

  // -- online layer, for the match scene
  // Leaves the online game of the match.
  std::function<void()> leaveGame;
  // The computer takes the opponent's side: the online game is left.
  std::function<void()> useAI;

  // -- the start and the end of a match (match scene panels)
  // online: the ranked match started; the network manager begins its inactivity watch.
  std::function<void()> gameStarted;
  // progression: the cups of a result (game type, winner, OWNER's cups - PROXY's cups). Empty
  // slot: 0.
  std::function<int(GameType, PlayerType, int)> getCupsReward;
  // progression: the tickets of a result (game type, winner). Empty slot: 0.
  std::function<int(GameType, PlayerType)> getTicketsReward;
  // progression: the tickets of the local player's most valuable figure. Empty slot: 0.
  std::function<int(GameType)> getTicketsRewardForMVP;
  // backend: adds tickets to the local player's currency with a reason.
  std::function<void(int, const std::string&)> addCurrency;
  // backend: saves the profile after a match; the callback runs once it is saved. Empty slot:
  // nothing is saved and the callback never runs.
  std::function<void(std::function<void()>)> saveEndOfGameToPlayFab;
  // progression: the daily bonus check after a won ranked match.
  std::function<void()> dailyBonusCheck;
  // progression: counts the challenges of every kind; may throw (the caller reports it).
  std::function<void()> checkActiveChallenges;
  // menus: opens the figure stats card with a profile and a figure.
  std::function<void(const std::shared_ptr<User>&, const std::shared_ptr<Figure>&)> showFigureStatsCard;
  // menus: hides the figure stats card.
  std::function<void()> closeFigureStatsCard;
  // menus: the collection's mini figure card, made under a parent (none: no card).
  std::function<engine::GameObject*(engine::GameObject*)> createMiniFigureCard;
  // menus: the mini card shows the figure without the collection's details; no figure hides it.
  std::function<void(engine::GameObject*, const std::shared_ptr<Figure>&)> showMiniFigureCard;

  // -- the loading of the match scene
  // online: the menu ended (the network manager stops its inactivity watch).
  std::function<void()> menuEnded;
  // online: joins the match (room name, game type): matchmaking or the friendly room.
  std::function<void(const std::string&, GameType)> enterGame;
  // online: adds a receiver of the opponent's profile to the network manager's list; the id is
  // for removeOpponentFound. Empty slot: 0, and nothing is ever received.
  std::function<int(std::function<void(const std::shared_ptr<User>&)>)> addOpponentFound;
  std::function<void(int)> removeOpponentFound;
  // online: adds a callback to the realtime manager's leaving list; the id is for
  // removeLeavingGame. Empty slot: 0.
  std::function<int(std::function<void()>)> addLeavingGame;
  std::function<void(int)> removeLeavingGame;
  // online: the network manager leaves the room, the matchmaking and the realtime service.
  std::function<void()> leaveNetworkGame;
  // progression: the lower and upper (exclusive) cup bounds of a league. Empty slots: 0.
  std::function<int(int)> minCupsOfLeague;
  std::function<int(int)> maxCupsOfLeague;
  // backend: the player's custom computer team (figure ids). Empty slot: none.
  std::function<std::vector<int>()> playersAI;
  // backend: the catalogue's items; none while it is not loaded (also the empty slot).
  std::function<std::optional<std::vector<CatalogItemInfo>>()> catalog;
  // backend: holds single player-data saves in the queue until they are released.
  std::function<void()> holdDataSaves;
  // backend: pushes the statistics.
  std::function<void()> pushStats;
  // progression: saves the changed achievements on the backend.
  std::function<void()> saveAchievements;
  // backend: signs out of the backend.
  std::function<void()> disconnectBackend;

  // The current device's links.
  static ModelLinks& Current();
};
