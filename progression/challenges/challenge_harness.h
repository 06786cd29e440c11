#pragma once
// Developer tooling: fabricates match records (a ranked match, board snapshots of the local side,
// action events) or a trade, counts the player's challenges on them and tops the list up, so
// that a challenge's progress shows in the log without playing. It checks nothing itself. A
// figure the harness names that the catalogue lacks logs an error and that test ends uncounted.

#include <string>
#include <vector>

#include "match/model/figure.h"
#include "match/model/match_record.h"
#include "match/model/types.h"
#include "platform/engine/object.h"

class ChallengeManagerTest {
 public:
  MatchManager* matchManager = nullptr;
  engine::Ref<engine::GameObject> matchManagerObject;
  std::vector<BoardPosition> defs{BoardPosition::OWNER_DEFENDER_1, BoardPosition::OWNER_DEFENDER_2};
  std::vector<BoardPosition> forwards{BoardPosition::OWNER_FORWARD_1, BoardPosition::OWNER_FORWARD_2,
                                      BoardPosition::OWNER_FORWARD_3};
  std::vector<std::string> shutouts;

  // An object "MatchManager" with a match record component that records the test events.
  void Init();
  bool IsInit() const { return matchManager != nullptr; }

  std::vector<FigurePtr> GetFiguresByName(const std::string& name) const;
  FigurePtr GetFigureByName(const std::string& name) const;
  uint32_t GetPlayerIdByName(const std::string& name) const;
  // A random catalogue figure of exactly that type, none of `Exclusion`.
  FigurePtr GetPlayer(const std::vector<FigurePtr>& Exclusion, FigureType Type) const;
  std::vector<FigurePtr> GetPlayerOnBoard(FigureType type) const;
  std::vector<FigurePtr> GetPlayerOnBoard() const;
  FigurePtr GetPlayerOnBoard(BoardPosition position) const;

  // Each adds one snapshot to the current match record.
  void CreateBoard();
  void CreateBoard(const FigurePtr& fig, BoardPosition boardPostion);
  void CreateBoard(const std::string& name, BoardPosition boardPostion);
  FigurePtr CreateBoardAndSetPlayer(uint32_t id, BoardPosition putinposition);
  FigurePtr CreateBoardAndSetPlayer(const std::string& name, BoardPosition putinposition);
  std::vector<FigurePtr> CreateBoardAndSetPlayers(const std::vector<std::string>& names);
  std::vector<FigurePtr> CreateBoardAndSetPlayers(const std::vector<uint32_t>& ids);
  void Swap(const FigurePtr& fig, PlayerType playerType, BoardPosition position);

  void TestShutOutStraight(const std::string& name, bool result, const std::string& id);
  void TestAction(const std::string& name, ActionType action, bool result, const std::string& id);
  void TestDoubleDouble(bool newGame, bool result, const std::string& id);
  void TestDoAssist(const std::string& name, bool result, const std::string& id);
  void TestAllowingScore();
  void Testclub17();
  void TestHatTricks(const std::string& name, bool result, BoardPosition postion, const std::string& id);
  void TestMultiplePlayers(const std::vector<std::string>& names, const std::string& id);
  void TestMultiplePlayers(const std::vector<uint32_t>& ids, const std::string& id);
  void TestTrioTeam(const std::vector<std::string>& names, bool newGame, bool result, const std::string& id);
  void TestScore(const std::string& name, bool newGame, bool result);
  void TestPass(const std::string& name, bool newGame, bool result, const std::string& id);
  void TestWinGame(const std::string& name, bool newGame, bool result, const std::string& id);
  void TestWinGameFast(const std::string& name, bool newGame, bool result, const std::string& id);
  void TestLeague(const std::string& name, bool newGame, bool result, const std::string& id);
  void TestBench(const std::string& name, bool newGame, bool result, const std::string& id);
  void TestComboHattrick(const std::string& assistname, const std::string& scorename, bool newGame, bool result,
                         const std::string& id);
  void TestFerrowick(const std::string& name, bool newGame, bool result, const std::string& id);
  void TestBothWinger(bool newGame, bool result, const std::string& id);
  void Test12saves(bool newGame, bool result, const std::string& id);
  void TestTrade(const std::string& infig, const std::string& outFig);
  std::string GetNameShutOut();

 private:
  static void NewMatch(int ownerLeague = 5, int proxyLeague = 5);
  static void Act(const FigurePtr& figure, ActionType action, bool result, float timeLeft);
  static float RandomTime(float below = 0);
  static void Count(const std::string& id);
  // The named figure, or none after logging that the catalogue lacks it.
  FigurePtr Named(const std::string& name) const;
  // The figure placed on a new board at a position by its type.
  FigurePtr PlaceByType(const std::string& name);
  // TestScore's board: CreateBoard() for no name, else the named figure at forward 1.
  bool ScoreBoard(const std::string& name, bool newGame, int ownerLeague = 5, int proxyLeague = 5);
};
