#pragma once
// The challenges of one device: the configuration and definitions of the remote configuration,
// and the player's challenge list of the player data with its top-up. Traces go to the error
// level of the log.
//
// A frame's quota is kept as its entries in the player's list. A claimed slot is held by one
// placeholder entry until a later period; then one new challenge is drawn per period. A cancelled
// entry is replaced at once and blocks further cancelling in its frame until a later period.
// Periods are the server's day of the year (Daily) and ISO week (Weekly); only the number is
// compared, never the year.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/trade_event.h"
#include "match/model/match_record.h"
#include "platform/engine/object.h"
#include "progression/challenges/challenge.h"
#include "progression/challenges/user_challenge_data.h"

class ChallengeMonitor;

class ChallengeManager {
 public:
  using TimeFrame = Challenge::TimeFrame;
  using Clock = std::chrono::system_clock;

  static ChallengeManager& Instance();

  // ---- configuration and definitions
  // Quotas per frame, in the order first set.
  std::vector<std::pair<TimeFrame, int>> ChallengeConfig;
  bool ChallengeLoaded = false;
  int loglevel = 0;

  // Applies a "ChallengeConfig" object; ignored without "Enabled" or once the system is on.
  void SetConfig(const std::string& dataJson);
  // The definitions of one title-data key: a batch ("ChallengesSubs...", "ChallengesBatch...")
  // is an object of definitions, any other key one definition.
  void HandleChallenges(const std::string& key, const std::string& dataJson);
  void SetChallengeLoaded();
  // One definition; the first of an ID stays.
  void BuildChallenge(const std::string& dataJson);
  void BuildChallenge(const ChallengeData& data);
  static ChallengePtr BuildDiceChallenge(const ChallengeData& data);
  static ChallengePtr BuildMatchChallenge(const ChallengeData& data);
  static ChallengePtr BuildSkillChallenge(const ChallengeData& data);
  static ChallengePtr BuildTradeChallenge(const ChallengeData& data);
  static Challenge::Kind GetKind(const std::string& type);

  // Never none: an unknown ID gives a "NotFound" definition of frame None and side NONE.
  ChallengePtr GetChallenge(const std::string& ID) const;
  bool HasChallenge(const std::string& ID) const { return index_.count(ID) != 0; }
  // The definitions in the order added.
  const std::vector<ChallengePtr>& LoadChallengeEntities() const { return definitions_; }
  TimeFrame GetTimeFrame(const std::string& ID) const;
  int GetCountToReach(const std::string& ID) const;
  int GetReward(const std::string& ID) const;
  int GetCountToShow(const std::string& ID) const;
  bool IsCountToShow(const std::string& ID) const;
  // None for an empty or unknown ID.
  TimeFrame LoadedTimeFrame(const std::string& ID) const;

  bool Enabled() const { return enabled_; }
  // True runs Init, false DisableMonitor.
  void Enabled(bool value);
  // The object kept across scenes that the day monitor lives on, and the placeholder definitions.
  void Init();
  bool IsInit() const { return static_cast<bool>(ChallengeMonitorObject); }
  // Stops the monitor's pending end-of-day call when the monitor exists.
  void DisableMonitor();
  ChallengeMonitor* Monitor() const;
  // Empties the definitions, the player's list and the quotas; clears both loaded flags.
  void Clear();

  // ---- the player's list
  std::vector<UserChallengeDataPtr> UserChallengeDataEntities;
  bool UserChallengeDataLoaded = false;
  std::string UserChallengeDataJsonOld;
  std::map<TimeFrame, bool> ChallengeConfigCancellation;
  engine::Ref<engine::GameObject> ChallengeMonitorObject;

  // Replaces the list; an empty or unreadable text starts an empty list.
  void LoadUserChallengeData(const std::string& dataJson);
  // The list is loaded (also without the key); the first top-up follows once all is loaded.
  void LoadUserChallengeDataDone();
  // Writes "UserChallengeData" and reports the change as the player event "ChallengeDataEvent".
  void SaveUserChallengeData();
  std::string UserChallengeDataJson() const;
  void SetActiveChallenge();
  // The top-up; `ToBeReplaced` is the entry just claimed or cancelled, or none.
  void UpdateActiveChallenge(const UserChallengeDataPtr& ToBeReplaced);
  void TimeForNewChallenge(const UserChallengeDataPtr& userChallenge);
  // Cancels the first entry with that ID and draws its replacement; refused while its frame's
  // cancelling is not allowed, and for an ID not in the list.
  void CancelUserChallenge(const std::string& id);
  void SetCancelledOver(const UserChallengeDataPtr& userChallengeData);
  bool GetCancellationEnable(TimeFrame timeFrame);
  void SetCancellationEnabled(TimeFrame timeFrame) { ChallengeConfigCancellation[timeFrame] = true; }
  void SetCancellationDisabled(TimeFrame timeFrame) { ChallengeConfigCancellation[timeFrame] = false; }
  int GetCompletedChallengesViewCount() const;

  // ---- claims, time left and diagnostics
  // Claims the first entry with that ID: rewards, the "ChallengeClaimed" event, a save and the
  // top-up that puts a placeholder in its slot.
  void SetClaimed(const std::string& ID);
  // Tickets through the currency addition (also 0), cups above 0; nothing for an unknown ID.
  void GiveRewards(const std::string& ID);
  void SetPlaceHolderOver(const UserChallengeDataPtr& userChallengeData);
  // Until the end of the server day (Daily) or of its ISO week (Weekly); zero for other frames.
  Clock::duration GetTimeLeft(const UserChallengeData& userChallenge) const;
  double SecondsToEndOfDay() const;
  void PrintChallenge(const std::string& name, bool subChallenge) const;
  void PrintUserChallenge() const;
  void PrintChallengeName() const;

  // ---- periods, from the server clock
  Clock::time_point ServerTime() const;
  // Day of the year (1-366) for Daily, ISO week for Weekly, 0 otherwise.
  int GetIndexTime(TimeFrame timeFrame) const;
  static int ToIso8601Weeknumber(Clock::time_point date);
  static int DayOfYear(Clock::time_point date);
  // The entry's period is over (by IndexTime); IsTimeLeftCancel tests InfoTime instead.
  bool IsTimeLeft(const UserChallengeData& entry) const;
  bool IsTimeLeftCancel(const UserChallengeData& entry) const;
  // The current period index of the definition's frame: day of the year for Daily, ISO week else.
  int GetInfoTime(const Challenge& challenge) const;
  // The weekday (0 Sunday) of an ISO week; the year of the server time when none is given.
  Clock::time_point FromIso8601Weeknumber(int weekNumber, std::optional<int> year, int day) const;
  // Monday 0 to Sunday 6 for a weekday counted from Sunday 0.
  static int DayOffset(int weekDay) { return (weekDay + 6) % 7; }

  void AddPlaceHolder(TimeFrame timeframe);
  void RemovePlaceHolder(TimeFrame timeframe);
  // Draws a definition of the frame used by none of `ToAvoid`, appends its entry and gives it.
  UserChallengeDataPtr AddNewChallenge(TimeFrame timeframe, const std::vector<UserChallengeDataPtr>& ToAvoid);
  void RemoveClaimedChallenge();
  // "[ID:STATE:COUNT:INDEX:TIME]" per entry of a list text.
  static std::string LogUserChallengeDAta(const std::string& json);

  static std::string PlaceHolderID(TimeFrame timeframe) { return "PlaceHolder" + ToString(timeframe); }

  // ---- counting after a match or a trade
  // What one evaluation leaves to apply; the contribution itself is the definition's count.
  struct UpdateChallengeData {
    bool Changed = false;
    // Time left at the last counted action (skill evaluations within one match).
    std::optional<double> TimeDone;
    std::string id;
    int count = 0;
  };
  // One change of a board position between two consecutive snapshots.
  struct SwapPlayer {
    MatchObject::BoardData::BoardElement BoardElement1;
    MatchObject::BoardData::BoardElement BoardElement2;
    bool OnBench = false;  // the only change of its pair of snapshots
    double TimeLeft = 0;
  };
  using BoardList = std::vector<MatchObject::BoardData>;

  // Counts the active entries (kind None: every kind; a name: only that entry) against the current
  // match record or the trade event, completes those that reach their target and saves.
  void CheckActiveChallenges(Challenge::Kind kind, const TradeEvent* tradeEvent, const std::string& name);
  UpdateChallengeData UpdateChallenge(Challenge& challenge, const TradeEvent* tradeEvent);
  void ChallengeCompleted(const std::vector<ChallengePtr>& challenges);

  // Match definitions.
  static bool IsMatchChallengeRequirementGood(const Challenge& challenge, const MatchObject* match);
  static PlayerType GetWinner(const MatchObject& match);
  UpdateChallengeData UpdateMatchChallenge(Challenge& challenge, const MatchObject* match);
  UpdateChallengeData MatchChallengeOperatorAND(MatchChallenge& challenge);
  UpdateChallengeData MatchChallengeOperatorOR(MatchChallenge& challenge);
  UpdateChallengeData MatchChallengeOperatorSEQUENCE(MatchChallenge& challenge);
  UpdateChallengeData MatchChallengeOperatorSTRAIGHT(MatchChallenge& challenge);
  // The changed results of the listed definitions; stops at an unknown ID.
  std::vector<UpdateChallengeData> UpdateSubChallenge(const std::vector<std::string>& subChallenges);
  static bool IsApplicable(const MatchChallenge& challenge, const MatchObject& match);
  static std::vector<FigureObject> ExtractFigureObject(const BoardList& Boards, PlayerType playerType);
  static std::vector<FigureObject> BoardFilterOnSpecificFigure(const MatchChallenge& matchChallenge, const BoardList& Boards);
  static std::vector<SwapPlayer> GetSwapPlayers(PlayerType playerType, const BoardList& Boards);

  // Skill definitions.
  UpdateChallengeData UpdateSkillChallenge(Challenge& challenge, const MatchObject* match);
  static std::vector<SkillData> SkillFilterOnTag(const SkillChallenge& skillChallenge, const std::vector<SkillData>& skills,
                                                 const MatchObject& match);
  // The pass records that led directly to a goal of the side.
  static std::vector<SkillData> GetAssistPlayers(PlayerType playerType, const MatchObject& match);
  std::vector<SkillData> SkillFilterOnSpecificFigure(const SkillChallenge& skillChallenge,
                                                     const std::vector<SkillData>& skills) const;
  static std::vector<SkillData> SkillFilterOnMatch(const SkillChallenge& challenge, const std::vector<SkillData>& skills,
                                                   const MatchObject& match);
  static std::vector<SkillData> NumberOfGoalsWithShutOut(const MatchObject& match, const std::string& name);
  static std::vector<FigureObject> GetGoalers(const MatchObject& match, PlayerType playerType);
  // Earlier actions (more time left) first.
  static int Compare(const SkillData& x, const SkillData& y);

  // Dice and trade definitions.
  UpdateChallengeData UpdateDiceChallenge(Challenge& challenge, const MatchObject* match);
  UpdateChallengeData UpdateTradeChallenge(Challenge& challenge, const TradeEvent* tradeEventData);
  static std::vector<TradeEvent::TradeData> TradeFilterOnSpecificFigure(const TradeChalllenge& tradeChallenge,
                                                                        const std::vector<TradeEvent::TradeData>& trades);
  static std::vector<TradeEvent::TradeData> TradeFilterOnSpecificFigure(const TradeChalllenge& tradeChallenge,
                                                                        const std::vector<TradeEvent::TradeData>& trades,
                                                                        TradeDirection direction);

 private:
  bool HandleCancelled(TimeFrame timeframe, std::vector<UserChallengeDataPtr>& userchallenges);
  int HandleReplacement(TimeFrame timeframe, std::vector<UserChallengeDataPtr>& userchallenges,
                        const UserChallengeDataPtr& ToBeReplaced, bool& forceAdded);
  int HandlePlaceHolder(TimeFrame timeframe, std::vector<UserChallengeDataPtr>& userchallenges, int maxChallenge,
                        bool forceAdded);
  bool AddDefinition(const ChallengePtr& challenge);
  // The definition as read, or none after logging why it was dropped.
  ChallengePtr BuildFromObject(const ChallengeData& data, bool fromBatch);
  int PeriodIndex(TimeFrame definitionFrame, Clock::time_point at) const;
  std::vector<FigurePtr> RandomFigurePool(const Challenge& challenge) const;

  bool enabled_ = false;
  std::vector<ChallengePtr> definitions_;
  std::map<std::string, ChallengePtr> index_;
};
