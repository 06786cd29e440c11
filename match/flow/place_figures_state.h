#pragma once
// The placement of the figures before the first faceoff: twelve turns, alternating from player 1,
// in each of which a side puts one figure on its half of the board within its points budget. A
// side keeps a reserve, the cheapest figures still needed to complete a legal team, and may place
// a figure only when the reserve can still be afforded after it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "match/flow/match_commands.h"
#include "match/flow/state.h"
#include "match/flow/state_support.h"
#include "match/model/types.h"
#include "match/model/user.h"

using FigureList = std::vector<FigurePtr>;
using IdList = std::vector<uint32_t>;

class PlaceAFigureState : public TurnState,
                          public MirellFramework::ICommandHandler<PlaceFigureOnBoardCommand>,
                          public MirellFramework::ICommandHandler<TimedActionTimeOutCommand> {
 public:
  // The reserve and the placed ids are those of the side, shared by its six turns.
  PlaceAFigureState(PlayerType playerType, std::shared_ptr<FigureList> minimumFigureLeftToPlace,
                    std::shared_ptr<IdList> placedFigures);

  PlayerType _playerType;
  engine::Ref<GameTimer> _gameTimer;
  std::shared_ptr<FigureList> _minimumFigureLeftToPlace;
  std::shared_ptr<IdList> _placedFigures;
  IdList _availableFigures;
  std::vector<std::string> discountLogos;
  int discountValue = 0;

  // Whether the side can place the figure on a position of the type and still afford its reserve.
  bool EnoughPointsLeftForFigure(const Figure& figure, FigureType figureType) const;
  // The side's budget less the costs of its placed figures and the points of its reserve.
  int _nbMaxAvailablePoints() const;

  void Execute(PlaceFigureOnBoardCommand& command) override;
  void Execute(TimedActionTimeOutCommand& command) override;
  // Steps the barrier, which completes once the opponent is gone.
  void Update() override;
  std::string Name() const override { return "PlaceAFigureState"; }

 protected:
  void OnStateStarted() override;

 private:
  flow::PeerTurnGrace _grace;
  void BeginTurn();
  void NewFigurePlaced(const FigurePtr& figure, BoardPosition position);
  int Budget() const;
  FigureList PlacedOnBoard() const;
};

class PlaceAllFiguresState : public StateList {
 public:
  PlaceAllFiguresState();

  SideArray<std::shared_ptr<FigureList>> minimumPointsTeams;
  SideArray<std::shared_ptr<IdList>> placedFigures;
  UserPtr owner;
  UserPtr proxy;

  // The cheapest three forwards, two defenders and one goalie of the user's figures.
  static FigureList MinimumTeam(const User& user);
  // "isStarted :{0} isFinished:{1} ".
  std::string GetDebugMessage() const;
  std::string Name() const override { return "PlaceAllFiguresState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override;
};
