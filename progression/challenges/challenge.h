#pragma once
// The challenge definitions of the remote configuration: the base record and its kinds, each
// filled from one JSON object whose members name its fields. A definition is what a challenge
// asks for and pays; the player's progress lives in the challenge list.

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/trade_event.h"
#include "match/model/figure.h"
#include "match/model/types.h"

// Which side of a trade a trade challenge filters.
using TradeDirection = TradeEvent::TradeData::Direction;

// One definition as read from JSON (member order kept).
using ChallengeData = nlohmann::ordered_json;

// A member whose value has the wrong JSON type; the definition holding it is dropped.
class ChallengeReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Challenge {
 public:
  enum class TimeFrame : int { None = 0, LiveTime = 1, Daily = 2, Weekly = 3, Monthly = 4 };
  enum class Kind : int { None = 0, Dice = 1, Match = 2, Skill = 3, Trade = 4, Player = 5 };

  Challenge() = default;
  virtual ~Challenge() = default;

  virtual std::string ToString() const;
  // Reads the members of this class and of its bases (bases first). Throws ChallengeReadError
  // for a value of the wrong type; a bad enumeration name is logged and keeps the default.
  virtual void SetBasicInformation(const ChallengeData& data);

  const std::string& GetID() const { return id; }
  void SetID(const std::string& value) { id = value; }
  TimeFrame GetTimeFrame() const { return timeFrame; }
  void SetTimeFrame(TimeFrame value) { timeFrame = value; }
  Kind GetKind() const { return kind; }
  void SetKind(Kind value) { kind = value; }
  PlayerType playerType() const { return playerType_; }
  void SetPlayerType(PlayerType value) { playerType_ = value; }
  int GetCups() const { return cups; }
  int GetTickets() const { return tickets; }
  int CountToReach() const { return countToReach; }
  void SetCountToReach(int value) { countToReach = value; }
  int CountToShow() const { return countToShow; }
  int GetCount() const { return count; }
  void SetCount(int value) { count = value; }
  void IncrementCountBy(int n) { count += n; }
  // Adds one and logs the new count.
  void Increment();
  void ResetCount() { count = 0; }
  bool IsCompleted() const { return count >= countToReach; }
  bool IsSubChallenge() const { return subChallenge; }
  bool IsRandomFigure() const { return randomFigure; }
  std::chrono::system_clock::time_point GetStartTime() const { return startTime; }

  // The text of the current language; "_title" / "_description" when it is empty.
  std::string GetTitle() const;
  std::string GetDescription() const;
  // The text at a language index; "challenge_title_key" / "challenge_desc_key" past the end.
  std::string GetTitle(size_t pos) const;
  std::string GetDescription(size_t pos) const;

  std::string ToDisplay() const;
  std::string ToTableFormat() const;
  static std::string GetHeader();

 protected:
  int count = 0;
  int countToReach = 3;
  int countToShow = 0;
  std::chrono::system_clock::time_point startTime{};
  std::string id = "NONAME";
  TimeFrame timeFrame = TimeFrame::Daily;
  Kind kind = Kind::None;
  PlayerType playerType_ = PlayerType::OWNER;
  std::array<std::string, 2> title;
  std::array<std::string, 2> description;
  int cups = 0;
  int tickets = 0;
  bool subChallenge = false;
  bool randomFigure = false;
};

using ChallengePtr = std::shared_ptr<Challenge>;

class FigureChallenge : public Challenge {
 public:
  void SetBasicInformation(const ChallengeData& data) override;

  bool IsSpecificFigureID() const { return specificFigureID.has_value(); }
  bool IsSpecificFigureName() const { return !specificFigureName.empty(); }
  bool IsSpecificFigureTeam() const { return !specificFigureTeam.empty(); }
  bool IsSpecificFigureGroup() const { return !specificFigureGroup.empty(); }
  bool IsSpecificFigureQuality() const { return specificFigureQuality.has_value(); }
  bool IsSpecificFigureLefty() const { return specificFigureLefty.has_value(); }
  bool IsSpecificFigureType() const { return specificFigureType.has_value(); }
  std::optional<int> GetSpecificFigureID() const { return specificFigureID; }
  const std::string& GetSpecificFigureName() const { return specificFigureName; }
  const std::string& GetSpecificFigureTeam() const { return specificFigureTeam; }
  const std::vector<std::string>& GetSpecificFigureGroup() const { return specificFigureGroup; }
  std::optional<FigureQuality> GetSpecificFigureQuality() const { return specificFigureQuality; }
  std::optional<bool> GetSpecificFigureLefty() const { return specificFigureLefty; }
  std::optional<FigureType> GetSpecificFigureType() const { return specificFigureType; }

 protected:
  std::optional<int> specificFigureID;
  std::string specificFigureName;
  std::string specificFigureTeam;
  std::vector<std::string> specificFigureGroup;
  std::optional<FigureQuality> specificFigureQuality;
  std::optional<bool> specificFigureLefty;
  std::optional<FigureType> specificFigureType;
};

class MatchChallenge : public FigureChallenge {
 public:
  enum class SubChallengesOperators : int { AND = 0, SEQUENCE = 1, STRAIGHT = 2, OR = 3 };
  enum class SwapKind : int { NONE = 0, DISTINCT = 1 };

  MatchChallenge() { kind = Kind::Match; }
  void SetBasicInformation(const ChallengeData& data) override;

  bool IsOneMatch() const { return oneMatch; }
  bool IsOneMatchOrSubChallenge() const { return oneMatch || subChallenge; }
  bool IsMatchCount() const { return matchCount; }
  bool IsWantedResult() const { return wantedResult.has_value(); }
  PlayerType GetWantedResult() const { return wantedResult.value_or(PlayerType::NONE); }
  bool IsSwap() const { return swapKind.has_value(); }
  std::optional<SwapKind> GetSwapKind() const { return swapKind; }
  bool IsApplyTo() const { return !ApplyTo.empty(); }
  const std::string& GetApplyTo() const { return ApplyTo; }
  bool IsLeagueBy() const { return LeagueBy; }
  bool IsGroupByTeam() const { return GroupByTeam; }
  bool IsStartedOnBenchRequired() const { return StartedOnBench; }
  bool IsBoardPosition() const { return boardPosition != BoardPosition::NONE; }
  BoardPosition GetBoardPosition() const { return boardPosition; }
  void SetBoardPosition(BoardPosition value) { boardPosition = value; }
  bool IsSubChallengeNames() const { return !SubChallengeNames.empty(); }
  const std::vector<std::string>& GetSubChallengeNames() const { return SubChallengeNames; }
  void AppendSubChallengeNames(const std::vector<std::string>& names);
  SubChallengesOperators GetSubChallengesOperator() const { return SubChallengesOpertor; }
  std::optional<GameType> GetGameType() const { return gameType; }
  void AddParameters(const std::string& ID, bool isOneMatch, std::optional<GameType> type);

  bool IsTimedBefore() const { return TimeInSecondsBefore.has_value(); }
  bool IsTimedAfter() const { return TimeInSecondsAfter.has_value(); }
  // Thresholds on the match clock's time left, in whole seconds: the match length minus v for
  // v >= 0 (seconds played), -v for a negative v (the time left itself).
  int GetTimeInSecondsBefore() const;
  int GetTimeInSecondsAfter() const;

 protected:
  bool oneMatch = false;
  bool matchCount = false;
  BoardPosition boardPosition = BoardPosition::NONE;
  std::optional<GameType> gameType;
  std::optional<int> TimeInSecondsBefore;
  std::optional<int> TimeInSecondsAfter;
  std::vector<std::string> SubChallengeNames;
  bool StartedOnBench = false;
  bool GroupByTeam = false;
  bool LeagueBy = false;
  std::optional<PlayerType> wantedResult;
  std::optional<SwapKind> swapKind;
  std::string ApplyTo;
  SubChallengesOperators SubChallengesOpertor = SubChallengesOperators::AND;
};

class SkillChallenge : public MatchChallenge {
 public:
  enum class SkillResult : int { Succeed = 0, Fail = 1, Both = 2 };

  SkillChallenge(const std::string& ID, ActionType action);
  void SetBasicInformation(const ChallengeData& data) override;

  ActionType GetSkill() const { return actionType; }
  SkillResult GetSkillResult() const { return skillResult; }
  bool IsAssist() const { return assist; }
  bool IsShutout() const { return shutout; }
  bool IsSameFigure() const { return sameFigure; }

 protected:
  bool sameFigure = false;
  ActionType actionType = ActionType::None;
  SkillResult skillResult = SkillResult::Succeed;
  bool assist = false;
  bool shutout = false;
};

class DiceChalllenge : public MatchChallenge {
 public:
  DiceChalllenge() { kind = Kind::Dice; }
  std::string ToString() const override;
  void SetBasicInformation(const ChallengeData& data) override;

  Dice GetDice() const { return dice; }
  void SetDice(Dice value) { dice = value; }

 protected:
  Dice dice = Dice::WINNINGEXTRA;
};

class TradeChalllenge : public FigureChallenge {
 public:
  TradeChalllenge() { kind = Kind::Trade; }
  void SetBasicInformation(const ChallengeData& data) override;

  TradeDirection GetDirection() const { return direction; }
  bool IsSpecificFigureIn() const { return !SpecificFigureIn.empty(); }
  const std::string& GetSpecificFigureIn() const { return SpecificFigureIn; }
  bool IsSpecificFigureOut() const { return !SpecificFigureOut.empty(); }
  const std::string& GetSpecificFigureOut() const { return SpecificFigureOut; }

 protected:
  TradeDirection direction = TradeDirection::InOut;
  std::string SpecificFigureIn;
  std::string SpecificFigureOut;
};

// Names of the values, as definitions write them.
std::string ToString(Challenge::TimeFrame value);
std::string ToString(Challenge::Kind value);
// A name, letter case ignored; none for an unknown name.
std::optional<Challenge::TimeFrame> TimeFrameFromName(const std::string& name);
std::optional<Challenge::Kind> KindFromName(const std::string& name);
std::optional<ActionType> ActionTypeFromName(const std::string& name);
