#pragma once
// The record of each match of the run: every action of each side with its figure, result and
// time, every die rolled, and board snapshots after the placement and after every swap phase.
// Times are seconds left on the match clock (a later moment has a smaller value).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/model/dice.h"
#include "match/model/figure.h"
#include "match/model/types.h"
#include "platform/engine/object.h"

class SkillEvent;
class BoardEvent;
class OnDiceRollDoneEvent;
class OnGameResetEvent;

// One action of one figure.
class SkillData {
 public:
  SkillData(ActionType s, bool r, FigurePtr figure, float time) : timeLeft(time), skill(s), figureEntity(figure), result(r) {}
  float timeLeft;
  ActionType skill;
  FigureObject figureEntity;
  bool result;
  std::string ToString() const;
};

class MatchObject {
 public:
  template <class T>
  class Players {
   public:
    std::map<PlayerType, std::vector<T>> playersData;

    const std::vector<T>* GetData(PlayerType side) const {
      auto it = playersData.find(side);
      return it == playersData.end() ? nullptr : &it->second;
    }
    std::vector<T>* GetData(PlayerType side) {
      auto it = playersData.find(side);
      return it == playersData.end() ? nullptr : &it->second;
    }
    void AppendOwner(T value) { Append(PlayerType::OWNER, std::move(value)); }
    void AppendOpponent(T value) { Append(PlayerType::PROXY, std::move(value)); }
    void Append(PlayerType side, T value) { playersData[side].push_back(std::move(value)); }
    void Append(T value) { AppendOwner(std::move(value)); }
    const T* GetLastOwner() const {
      const auto* list = GetData(PlayerType::OWNER);
      return list && !list->empty() ? &list->back() : nullptr;
    }
    static PlayerType GetPlayerType(BoardPosition position);
    void Clear() {
      for (auto& [side, list] : playersData) list.clear();
    }
    // "[" items joined by "," "]" of one side; the OWNER list without a side.
    std::string ToString(PlayerType side = PlayerType::OWNER) const;
  };

  struct InfoMatch {
    GameType gameType = GameType::ranked;
    int OpponnentLeague = 0;
    int PlayerLeague = 0;
  };

  struct DicesManager {
    Players<DiceData> Dices;
  };

  struct SkillsManager {
    Players<SkillData> Skills;
    // The side's goals: its successful shots.
    int GetScore(PlayerType side) const;
  };

  class BoardData {
   public:
    struct BoardElement {
      FigureObject FigureEntity;
      BoardPosition Position = BoardPosition::NONE;
      std::string ToString() const;
    };
    Players<BoardElement> Board;

    float TimeLeft() const { return _timeLeft; }
    void SetTimeLeft(float t) { _timeLeft = t; }
    void Append(FigurePtr figure, BoardPosition position);
    const std::vector<BoardElement>* GetBoard(PlayerType side) const { return Board.GetData(side); }
    const BoardElement* GetBoardElement(PlayerType side, BoardPosition position) const;
    std::vector<FigurePtr> GetBoardElement(PlayerType side, FigureType type) const;
    std::vector<FigurePtr> GetBoardElement(PlayerType side) const;
    FigureObject GetFigureObject(BoardPosition position) const;
    BoardPosition GetFigureObject(PlayerType side, const FigureObject& figure) const;
    bool ContainsFigure(PlayerType side, const Figure& figure) const;
    int GetNumberOfSameTeam(PlayerType side) const;
    static PlayerType GetPlayerType(BoardPosition position);
    std::string ToString() const;

   private:
    float _timeLeft = 0;
  };

  struct BoardManager {
    int CurrentSet = -1;
    std::vector<BoardData> Boards;
    std::string GetCurrentBoard() const;
    std::string GetBoard(int index) const;
    // The snapshot in force at a time (the last one stamped at or after it), or none.
    const BoardData* InForceAt(float time) const;
    FigureObject GetFigure(BoardPosition position, float time) const;
    BoardPosition GetFigure(PlayerType side, const FigureObject& figure, float time) const;
    std::string ToString() const;
  };

  MatchObject(int ownerLeague, int proxyLeague, GameType gameType);

  InfoMatch info;
  DicesManager diceManager;
  SkillsManager skillsManager;
  BoardManager boardManager;

  GameType GetGameType() const { return info.gameType; }

  void AppendSkill(ActionType action, bool result, FigurePtr figure, float timeLeft, PlayerType side);
  int CountSkills(PlayerType side) const;
  std::string LastSkillToString() const;
  std::string SkillsToString() const;
  std::string BoardToString() const { return boardManager.ToString(); }
  std::string ToString() const { return BoardToString(); }
  // The side's actions with that result holding every flag of the action (any action for none).
  std::vector<SkillData> GetSkill(PlayerType side, ActionType action, bool result) const;
  std::vector<SkillData> GetSkill(PlayerType side, ActionType action) const;
  std::vector<SkillData> GetSkill(PlayerType side) const;

  void AppendDice(PlayerType side, Dice face);
  std::vector<DiceData> GetDices(PlayerType side, Dice face) const;
  const std::vector<DiceData>* GetDices(PlayerType side) const { return diceManager.Dices.GetData(side); }

  void CreateNewBoard();
  void AppendFigureOnBoard(FigurePtr figure, BoardPosition position);
  // Stamps the snapshot being filled; without a time, with the match clock's seconds left.
  void SetFigureOnBoardTime(std::optional<unsigned> time = std::nullopt);
  const std::vector<BoardData>& GetBoard() const { return boardManager.Boards; }
  const BoardData* GetLastBoard() const { return boardManager.Boards.empty() ? nullptr : &boardManager.Boards.back(); }
  // True without snapshot, or when the first snapshot has no figure of the side with its id.
  bool IsFigureOnBench(PlayerType side, const Figure& figure) const;
  bool IsFigureOnPosition(PlayerType side, const FigureObject& figure, BoardPosition position, float time) const;
};

// Seconds left on the match clock, or the configured match length when there is no clock.
float MatchRecordTimeLeft();

class MatchManager : public engine::Behaviour,
                     public MirellFramework::IEventHandler<SkillEvent>,
                     public MirellFramework::IEventHandler<BoardEvent>,
                     public MirellFramework::IEventHandler<OnDiceRollDoneEvent>,
                     public MirellFramework::IEventHandler<OnGameResetEvent> {
 public:
  static constexpr float INTENTIONAL_DISCONNECT = 5.0f;

  static MatchManager* Instance();
  // Every match record of the run, oldest first.
  static std::vector<std::shared_ptr<MatchObject>>& matchEntities();

  float prevTime = 0;
  float disconnectTime = -1;  // real time when the network was first seen missing; -1: none
  bool intentDisconnect = false;

  static void CreateNewMatch(GameType gameType, int ownerLeague, int proxyLeague);
  static void AppendMatch(std::shared_ptr<MatchObject> match);
  static MatchObject& GetCurrentMatch();
  static void Print();

  void Handle(SkillEvent& e) override;
  void Handle(BoardEvent& e) override;
  void Handle(OnDiceRollDoneEvent& e) override;
  // A rematch gets a record of its own, of the same kind and leagues.
  void Handle(OnGameResetEvent& e) override;
  const char* TypeName() const override { return "MatchManager"; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
  bool outageReported_ = false;
};
