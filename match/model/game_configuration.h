#pragma once
// The settings the rest of the game reads (match and turn timings, matchmaking waits, inactivity
// limits, the dice seed switch, rewards and penalties, side colours, outside addresses, arena
// weights, computer opponents' names, hidden editions, this period's statistic changes), the
// figure catalogue with its companion tables, and the names of the board positions.
//
// The settings live in one component, the single instance of the device: construction defaults,
// then the scene values (the resource "Settings/GameConfiguration", applied when the component
// is created), then the remote configuration, whose title-data keys the dispatcher hands to the
// setters below. The setters share one table of key, kind and target: each reads and checks its
// whole value before it changes anything; a value that does not parse logs an error naming its
// key, changes nothing and returns false. The catalogue and its tables live in FigureCatalogue
// (match/model/catalogue.h) for the whole run of the device; the accessors below reach them.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/model/figure.h"
#include "match/model/types.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"

struct CatalogueRecords;

// This period's change of a figure's statistics.
struct HotAndColdFigure {
  HotAndColdFigure() = default;
  HotAndColdFigure(int id_, int shot_, int pass_, int interception_, int faceoff_, int shotblock_, int shortpass_,
                   int longpass_);
  int id = 0;
  int shot = 0;
  int pass = 0;
  int interception = 0;
  int faceoff = 0;
  int shotblock = 0;
  int shortpass = 0;
  int longpass = 0;
  // The seven changes sum to more than 0; a figure that is not hot is cold.
  bool hot = false;
};

class GameConfiguration : public engine::Behaviour {
 public:
  // ---- the instance
  // The device's instance; made, on an object kept across scenes, when there is none.
  static GameConfiguration& instance();

  // ---- settings (scene values; those marked "title data" also come from the remote configuration)
  // Logging switch of the realtime client and of the application log.
  static bool logEnabled();
  static void logEnabled(bool value);
  // Test mode of the match scene: dice stop at once, the chooser places without animation.
  static bool fastTestMode();
  static void fastTestMode(bool value);
  // Test matches without network.
  static bool localTestMode();
  static void localTestMode(bool value);
  // Sign in with a fixed backend account instead of the device's id.
  static bool playfabUseCustomAccount();
  static void playfabUseCustomAccount(bool value);
  static std::string playfabCustomAccount();
  static void playfabCustomAccount(const std::string& value);
  // Matchmaking rooms carry a private room number.
  static bool matchMakingPrivate();
  static void matchMakingPrivate(bool value);
  static int matchMakingPrivateRoom();
  static void matchMakingPrivateRoom(int value);
  // The dice use seedNumber as the base seed of every match.
  static bool manualSeedNumber();
  static void manualSeedNumber(bool value);
  // The fixed seed, or the base seed of the current match; a write is ignored while
  // manualSeedNumber is on.
  static int seedNumber();
  static void seedNumber(int value);
  // The score that ends a match.
  static int gameMaxPoints();
  static void gameMaxPoints(int value);
  // Length of the match clock (title data).
  static float gameMaxDurationInSeconds();
  static void gameMaxDurationInSeconds(float value);
  // Time of a turn (title data).
  static float gameTurnDurationInSeconds();
  static void gameTurnDurationInSeconds(float value);
  // Time of a placement turn (title data).
  static float placingTurnDurationInSeconds();
  static void placingTurnDurationInSeconds(float value);
  // Shortest turn time that penalties can leave.
  static float minimumGameTurnDuration();
  static void minimumGameTurnDuration(float value);
  // Wait for an online opponent before the computer opponent takes over (title data).
  static float gameBeforeAIStartInSeconds();
  static void gameBeforeAIStartInSeconds(float value);
  // Bound of matchmaking's random extra wait, whole seconds (title data).
  static int gameMatchMakingRandom();
  static void gameMatchMakingRandom(int value);
  // Online, with the opponent present: how long after PROXY's turn countdown ran out this device
  // waits for the peer's decision before it takes the match as desynchronised (scene setting).
  static float peerTurnGraceInSeconds();
  static void peerTurnGraceInSeconds(float value);
  // Turn time left under which a turn counts as slow.
  static float timeLeftBeforeApplyingPenality();
  static void timeLeftBeforeApplyingPenality(float value);
  // When off, the redeem screen's requests carry "&used=false" (title data).
  static bool UsedRedeem();
  static void UsedRedeem(bool value);
  // Comma-separated forbidden words for names (title data); while empty, the resource
  // "swearWords" (empty when there is none).
  static std::string SwearWords();
  static void SetSwearWordsSetting(const std::string& words);
  // Extra tickets of a won match in which the local player scored 2 goals, then 3 (title data).
  static std::array<int, 2> BonusPerGoal();
  static void BonusPerGoal(const std::array<int, 2>& value);
  // Address fetched to test the connection (title data). While the setting is empty a read gives
  // the stored setting "UrlToCheckConnection" when that is set, else the setting becomes the
  // default address. A write keeps the value in both the setting and the stored setting.
  static std::string UrlToCheckConnection();
  static void UrlToCheckConnection(const std::string& value);
  // Display time of match messages (title data), read on the instance.
  float GameMessageDuration() const { return _gameMessageDuration; }
  void GameMessageDuration(float value) { _gameMessageDuration = value; }
  // The version the application should have (title data).
  static std::string GameVersion();
  static void GameVersion(const std::string& value);
  // Store pages of the application (title data).
  static std::string UrlGameIphone();
  static void UrlGameIphone(const std::string& value);
  static std::string UrlGameAndroid();
  static void UrlGameAndroid(const std::string& value);
  // Inactivity after which the player is disconnected; 0 or less switches the watch off (title
  // data).
  static int DisconnectingInactivitiesInMenuInSeconds();
  static void DisconnectingInactivitiesInMenuInSeconds(int value);
  static int DisconnectingInactivitiesInGameInSeconds();
  static void DisconnectingInactivitiesInGameInSeconds(int value);
  // Turn time taken away per penalty.
  static float gameTurnDurationPenality();
  static void gameTurnDurationPenality(float value);
  // Address to which the redeem screen appends a code; while the setting is empty, the
  // redemption service of the backend in use (its address and scheme + "/Redeem?code=").
  static std::string reedemCodeUrl();
  static void reedemCodeUrl(const std::string& value);
  // Hex colours (RRGGBB) of the local side and of the opponent in message markup.
  static std::string ownerColor();
  static void ownerColor(const std::string& value);
  static std::string proxyColor();
  static void proxyColor(const std::string& value);
  // Cups taken from the result of a match that the local player chose to leave (title data).
  static int DisconnectPunishment();
  static void DisconnectPunishment(int value);

  // ---- plain members of the instance
  // The player's own list of editions to hide, JSON text of an array of texts.
  std::string EditionToHideUser;
  // Arena weights in the order given: a key's digits give the arena's number, the value its
  // number of copies in the draw.
  std::vector<std::pair<std::string, int>> ArenaConfig;
  // This period's statistic changes by figure id.
  std::map<uint32_t, HotAndColdFigure> HotAndColdDictionary;
  // Figure ids the computer opponent prefers for the middle forward.
  std::vector<uint32_t> CenterPlayers;
  // Names from which a ranked computer opponent's name is drawn.
  std::vector<std::string> RankingGameAIName;
  // The general list of editions to hide.
  std::vector<std::string> EditionToHide;

  // ---- the catalogue
  // Every loaded figure under its id.
  static FigureDictionary& figuresInfos();
  // Figures taken out of the catalogue by the hiding of editions.
  static FigureDictionary& HiddenFigures();
  // A colour per figure logo code.
  static std::map<std::string, Color32>& teamColors();
  // Per team pack title, the file name of its shield picture ("Shop/Shields/" + name).
  static std::map<std::string, std::string>& teamLogos();
  // Card colours of the qualities; SPECIALEDITION has none (see QualityColor).
  static const std::map<FigureQuality, Color32>& figureColors();
  // The colour of a quality, with specialEditionColor for SPECIALEDITION.
  static Color32 QualityColor(FigureQuality quality);
  static constexpr Color32 specialEditionColor{164, 92, 214, 255};
  // Number of records of the last catalogue load.
  static int totalFigureCount();

  // Loads "Figures", "teamColors" and "teamLogos" from the resources. Records replace those of
  // the same id; records of ids the new list lacks stay. A record that cannot be read is
  // skipped with an error line; a missing or unreadable resource leaves its table as it was.
  static void GetFigures();
  // The same from a read made once (on this device or another), its lines written again.
  static void GetFigures(const CatalogueRecords& read);
  // The same from a downloaded catalogue text: the figures of the editions in force are left
  // out before anything is stored; the two tables come from the resources.
  static void GetFigures(const std::string& fileSource);
  // Replace the team colours, or the team shields, by a downloaded text.
  static void GetTeamColors(const std::string& source);
  static void GetTeamLogos(const std::string& source);

  // ---- editions to hide
  // Takes the figures of the editions in force out of the catalogue into HiddenFigures: entries
  // beginning with "s" name a season by their first digits, entries beginning with "d" an edition
  // (ignoring case).
  static void HideEditionToUser();
  static void SetEditionToHideUser(const std::string& value);
  // The player's own list when set (it replaces the general one), else the general list.
  static std::vector<std::string> GetEditionToHide();
  static bool IsCustomEditionToHide();

  // ---- board positions
  // Text keys of the twelve side positions; the opponent's side is named from the other end.
  static const std::map<BoardPosition, std::string>& boardPositionNames();
  // The localised name of a side position; empty for FACE_OFF and NONE.
  static std::string GetBoardPositionName(BoardPosition position);

  // ---- remote configuration (title data)
  static bool SetConfiguration(const std::string& value);
  static bool SetArenaConfig(const std::string& value);
  static bool SetConfigurationCenterPlayers(const std::string& value);
  static bool SetEditionToHide(const std::string& value);
  static bool SetRankingGameAIName(const std::string& value);
  static bool SetSwearWords(const std::string& value);
  // Replaces the setting only, not the stored setting.
  static bool SetUrlToCheckConnection(const std::string& value);
  static bool SetGameMessagesDuration(const std::string& value);
  static bool SetGameVersion(const std::string& value);
  static bool SetUrlGameAndroid(const std::string& value);
  static bool SetUrlGameIphone(const std::string& value);
  // The first two of a list of at least two integers.
  static bool SetBonusPerGoal(const std::string& value);
  // Replaces this period's statistic changes and adds them to the catalogue records. Members
  // with the id 0 or an id the catalogue lacks are skipped, as is a second member of one id.
  static bool HotAndCold(const std::string& jsonData);

  // Asks the backend for the title data "GameConfiguration" alone and applies its match clock,
  // opponent wait and turn time.
  static void GetRemoteConfig();
  static void CallbackConfiguration(const std::map<std::string, std::string>& data);
  // Applies the integers of a JSON object to the realtime transport settings, then has the
  // realtime manager log them.
  static bool SetPhotonConfig(const std::string& jsonData);

  // ---- downloads of the catalogue files (each falls back to the resource on failure)
  void OnGetFiguresDownloadURLSuccess(const std::string& url);
  void OnGetTeamColorsDownloadURLSuccess(const std::string& url);
  void OnGetTeamLogosDownloadURLSuccess(const std::string& url);
  // Fetches the address; the body goes to callback, a failure (after a warning) to the fallback.
  engine::Task GetFile(std::string getURL, std::function<void(const std::string&)> callBack,
                       std::function<void()> fallBackCallBack);

  // Applies scene values (an object of setting names); a member of the wrong kind is skipped
  // with an error line, an unknown one with a warning.
  void ApplySceneSettings(const nlohmann::json& values);

  const char* TypeName() const override { return "GameConfiguration"; }

 protected:
  void Awake() override;

 private:
  // Reads and checks the whole value of a title-data key of the setters' table, then applies it;
  // false (and nothing changed) for a value that does not hold or a key the table lacks.
  static bool SetTitleValue(const std::string& key, const std::string& text);

  bool _logEnabled = true;
  bool _fastTestMode = false;
  bool _localTestMode = false;
  bool _playfabUseCustomAccount = false;
  std::string _playfabCustomAccount;
  bool _matchMakingPrivate = false;
  int _matchMakingPrivateRoom = 0;
  bool _manualSeedNumber = false;
  int _seedNumber = 0;
  int _gameMaxPoints = 0;
  float _gameMaxDuration = 300;
  float _gameTurnDurationInSeconds = 30;
  float _placingTurnDurationInSeconds = 30;
  float _minimumGameTurnDuration = 15;
  float _gameBeforeAIStartInSeconds = 120;
  int _gameMatchMakingRandom = 5;
  float _timeLeftBeforeApplyingPenality = 10;
  float _peerTurnGraceInSeconds = 10;
  bool _usedRedeem = true;
  std::string _swearWords;
  std::array<int, 2> _bonusPerGoal{0, 0};
  std::string _urlToCheckConnection;
  float _gameMessageDuration = 0;
  std::string _gameVersion;
  std::string _urlGameIphone = "https://apps.example.com/";
  std::string _urlGameAndroid = "https://play.example.com/store/apps";
  int _disconnectingInactivitiesInMenuInSeconds = 60;
  int _disconnectingInactivitiesInGameInSeconds = 60;
  float _gameTurnDurationPenality = 5;
  std::string _reedemCodeUrl;
  std::string _ownerColor = "5EA9E2";
  std::string _proxyColor = "C84D4D";
  int _disconnectPunishment = 0;
};
