#pragma once
// The profile of one player as this device knows it: the local player (registered as "OWNER",
// isOwner set) or the opponent of a match ("PROXY"). A plain record with change callbacks;
// loading and saving it is the backend layer's work.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/model/figure.h"
#include "match/model/types.h"

// Seen tutorials (bit flags).
enum class Tutorials : int { notSet = -1, none = 0, required = 1, dices = 2, xDice = 4, friendly = 8, ranked = 16 };

// Steps of the required tutorial seen so far (bit flags).
enum class TutorialSteps : int {
  none = 0,
  placeFigure = 1,
  checkFigureStats = 2,
  faceoffDiceRoll = 4,
  faceoffPuckPosition = 8,
  pass = 16,
  shotFromAttack = 32,
  shotFromDefense = 64,
  interception = 128,
  swap = 256,
  equality = 512,
  friendly = 1024,
  ranked = 2048,
  xDice = 4096,
  allRequired = 1023,
};

constexpr Tutorials operator|(Tutorials a, Tutorials b) {
  return static_cast<Tutorials>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr TutorialSteps operator|(TutorialSteps a, TutorialSteps b) {
  return static_cast<TutorialSteps>(static_cast<int>(a) | static_cast<int>(b));
}

// Direction of the local player's last league change.
enum class LeagueChange : int { NONE = 0, DOWN = 1, UP = 2 };

// One accepted trade: the figure received and the figure given.
struct Trade {
  uint32_t In = 0;
  uint32_t Out = 0;
};

// The stage of one friendly invitation, and its answer (or the role of a received one).
enum class FriendlyInvitationStatus { None = 0, Invite = 1, InProgress = 2, Canceled = 3, GameStarted = 4 };
enum class FriendInvitationCode { No = 0, Yes = 1, Proxy = 2, Mutual = 3, Aborted = 4, Unknown = 5 };

// A friendly invitation: the other player's backend id and name, its stage and answer. The
// profile only keeps an empty list of them.
struct FriendInvitation {
  std::string PlayFabID;
  std::string DisplayName;
  FriendlyInvitationStatus status = FriendlyInvitationStatus::None;
  FriendInvitationCode friendInvitationCode = FriendInvitationCode::Unknown;

  // The friendly room of this pair: both ids, the greater first by their bytes, so that both
  // devices name the same room; "" when either id is empty.
  std::string RoomName(const std::string& localId) const {
    if (PlayFabID.empty() || localId.empty()) return "";
    return PlayFabID < localId ? localId + PlayFabID : PlayFabID + localId;
  }
};

class User : public std::enable_shared_from_this<User> {
 public:
  // The statistics: server values, pending local entries, versions and the names set locally.
  class Stats {
   public:
    // The server value plus the pending entry; 0 without a server value. A statistic set
    // locally (SetUserStat) reads its set value until the server's values arrive.
    int Get(UserStatType type) const;
    int operator[](UserStatType type) const { return Get(type); }
    // Makes the statistic read `value`; the next push adds the difference to the server value.
    void Set(UserStatType type, int value);
    // The next push sends `value` as the statistic's new absolute value.
    void SetUserStat(UserStatType type, int value);
    // Server values: each is set and its pending entry dropped.
    void Update(const std::map<std::string, int>& values);

    const std::map<std::string, int>& Data() const { return _stats; }
    void SetData(const std::map<std::string, int>& values);
    std::string DataJson() const;
    // Clears both dictionaries, then updates from the JSON object (name to integer). Members
    // that are not integers are skipped; a text that is no object changes nothing.
    void SetDataJson(const std::string& json);
    const std::map<std::string, int>& DataChange() const { return _change; }
    // The pending entries themselves, for the statistics push.
    std::map<std::string, int>& DataChange() { return _change; }
    // Sets a base value and leaves its pending entry.
    void SetBase(const std::string& name, int value) { _stats[name] = value; }

    const std::map<std::string, uint32_t>& Version() const { return _version; }
    void SetVersionMap(const std::map<std::string, uint32_t>& versions);
    // Adds an unknown name (false); a known name with another version is changed (true).
    bool SetVersion(const std::string& name, uint32_t version);
    std::optional<uint32_t> GetVersion(UserStatType type) const;
    std::optional<uint32_t> GetVersion(const std::string& name) const;

    bool IsExist(UserStatType type) const;
    void ClearStat(UserStatType type);

    void AppendClean(const std::string& name);
    bool IsClean(const std::string& name) const;
    const std::vector<std::string>& GetClean() const { return _cleanLocal; }
    bool IsCleanLocal() const { return !_cleanLocal.empty(); }
    int GetCleanLocal(const std::string& name) const;
    void ClearClean() { _cleanLocal.clear(); }
    void RemoveClean(const std::string& name);

   private:
    std::map<std::string, int> _stats;
    std::map<std::string, int> _change;
    std::map<std::string, uint32_t> _version;
    std::vector<std::string> _cleanLocal;
  };

  std::function<void(const std::string&)> OnDisplayNameChange;
  std::function<void(Logo)> OnIconTeamChange;
  std::function<void(Banner)> OnBannerChange;
  std::function<void(int)> OnTicketsChange;
  std::function<void(const std::any&)> OnSpriteChange;
  std::vector<uint32_t> TradingWishes;
  std::vector<uint32_t> TradingOffers;
  std::vector<Trade> AcceptedTrades;
  std::vector<FriendInvitation> FriendsInvitation;
  std::optional<uint32_t> TotalCupsVersion;
  // The backend display name as stored, "club01", or none (see ConvertToDisplayName).
  std::optional<std::string> username;
  int randomNumber = 0;
  std::vector<Logo> logos;
  std::vector<Banner> banners;
  LeagueChange leagueChange = LeagueChange::NONE;
  int OffsetTickets = 0;
  std::vector<FigurePtr> ownedFigures;
  bool isOwner = false;
  int LastRank = 0;
  Stats UserStatistics;
  std::vector<std::string> RedeemCodeUsed;
  std::string completeDisplayName;
  std::function<void(int)> OnCupsChange;

  // Stores `username` and reads the shown name and icon from it; the second text is not used.
  explicit User(std::optional<std::string> username = std::nullopt, const std::string& unused = "");

  // ---- names and looks
  // The stored name for the local profile; another player's name through the swear filter and
  // escaped (EscapeOuterText), so it carries no markup and no placeholder into a text.
  std::string displayName() const;
  // Ignored when empty or unchanged; keeps at most 20 characters and the whole in
  // completeDisplayName, then calls OnDisplayNameChange.
  void setDisplayName(const std::string& value);
  // Reads a backend display name: six characters, a three-digit logo number, the shown name.
  void ConvertToDisplayName(const std::optional<std::string>& backendName, const std::string& unused = "");
  // "User" and a number from 0 to 9998 with at least four digits.
  static std::string GenerateName();
  void SetSpriteIcon(const std::any& picture);
  Logo icon() const { return _icon; }
  void setIcon(Logo value);
  Banner banner() const { return _banner; }
  void setBanner(Banner value);
  // {"User", "Icon", "Figure", "cups", "league"} as texts, for log lines.
  std::string ToString() const;

  // ---- tickets
  int tickets() const { return _tickets; }
  // The server's value: stored when 0 or more; OffsetTickets cleared; OnTicketsChange(value).
  void SetTickets(int value);

  // ---- cups and league
  int cups() const;
  void setCups(int value);
  int topCups() const;
  void setTopCups(int value);
  int topSeason() const;
  void setTopSeason(int value);
  int league() const;
  void RefreshCups();

  // ---- tutorials
  Tutorials seenTutorials() const { return _seenTutorial; }
  void setSeenTutorials(Tutorials value);
  void SetTutorials(Tutorials value) { _seenTutorial = value; }
  bool HasSeenTutorial(Tutorials tutorial) const;
  bool HasSeenRequiredTutorialStep(TutorialSteps step) const;
  void AddSeenTutorialStep(TutorialSteps step);
  void ResetSeenRequiredTutorials() { _requiredTutorialSeenSteps = TutorialSteps::none; }
  TutorialSteps requiredTutorialSeenSteps() const { return _requiredTutorialSeenSteps; }
  bool justGotLogosFromTutorial() const { return _justGotLogosFromTutorial; }
  void HasSeenHeGotLogosFromTutorial() { _justGotLogosFromTutorial = false; }

  // ---- cosmetic items
  void logosTogive(const std::vector<Logo>& given);

  // ---- figures
  // Loaded on first read for the local profile that owns figures, never reloaded.
  const std::vector<uint32_t>& favoriteFigures();
  std::vector<FigurePtr> favoriteFiguresList();
  void AddFigureToFavorites(uint32_t id);
  // Takes the id off the list; the caller stores the list.
  void RemoveFigureFromFavorites(uint32_t id);
  // The one way a figure leaves the collection: one copy with this id out of ownedFigures
  // (false when none is owned). When no copy remains, the id also leaves the favourites, and
  // the favourite list is stored.
  bool RemoveOwnedFigure(uint32_t id);
  // Appends "_<id>" to the stored setting "NewFigures".
  static void SetIsNewFigure(uint32_t id);
  static void MarkFigureAsNew(uint32_t id) { SetIsNewFigure(id); }
  void SetFigureAsSeen(uint32_t id);

 private:
  int _tickets = -1;
  std::optional<std::vector<uint32_t>> _favoriteFigures;
  std::string _displayName = "NoName";
  Logo _icon = static_cast<Logo>(19);
  Banner _banner = Banner::basic;
  bool _justGotLogosFromTutorial = false;
  Tutorials _seenTutorial = Tutorials::notSet;
  TutorialSteps _requiredTutorialSeenSteps = TutorialSteps::none;
};

using UserPtr = std::shared_ptr<User>;
