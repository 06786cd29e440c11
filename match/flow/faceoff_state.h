#pragma once
// The faceoff that opens every cycle of the match loop: both centres roll their faceoff dice, the
// side showing more winning dice wins (a tie rolls again), and the winner rolls five dice whose
// winning count decides which of its figures gets the puck. A winning centre with the bonus
// chooseFaceoffPosition keeps the puck instead, for the free pass.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "match/flow/match_events.h"
#include "match/flow/player_dices_roll_state.h"
#include "match/flow/state.h"
#include "match/flow/state_synchronizer.h"
#include "match/model/user.h"

class GetFaceoffPuckHolderState : public State {
 public:
  GetFaceoffPuckHolderState(PlayerType winner, int presetNbPucks) : State(false), _winner(winner), presetNbPucks(presetNbPucks) {}

  PlayerType _winner;
  std::shared_ptr<PlayerDicesRollState> _dicesRollState;
  std::shared_ptr<StateSynchronizer> stateSync;
  int presetNbPucks;
  std::shared_ptr<ShowGameMessageState> _messageState;
  // A test's faces for the next roll, in place of a draw (none from it: a draw). The preset
  // pucks of the tutorial come first.
  std::function<std::optional<std::vector<Dice>>()> scriptDices;

  std::string GetCurrentStateMessage() const;
  void Update() override {}
  std::string Name() const override { return "GetFaceoffPuckHolderState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override {}
  void OnStateCancelled() override;

 private:
  void Begin();
  void RollDone();
};

class FaceoffState : public State,
                     public MirellFramework::IEventHandler<OnDicesWinnerFound>,
                     public MirellFramework::IEventHandler<OnPlayerLeft> {
 public:
  // After this many draws without the preset winner the faces are set so that it wins.
  static constexpr int kMaxPresetDraws = 50;

  FaceoffState();

  PlayerType _winner = PlayerType::NONE;
  std::shared_ptr<PlayerDicesRollState> _ownerDicesState, _proxyDicesState;
  std::shared_ptr<GetFaceoffPuckHolderState> _getFaceoffPuckHolderState;
  std::shared_ptr<ShowGameMessageState> _faceoffMessage;
  int ownerNbBaseDices = 0, proxyNbBaseDices = 0;
  int ownerNbXDicesRerollAllowed = 0, proxyNbXDicesRerollAllowed = 0;
  int ownerNbXDicesChangeAllowed = 0, proxyNbXDicesChangeAllowed = 0;
  int ownerNbDicesToBeAdded = 0, proxyNbDicesToBeAdded = 0;
  bool _ownerDone = false, _proxyDone = false;
  UserPtr localUser;
  PlayerType dicesRollPresetWinner = PlayerType::NONE;
  int firstPuckHolderNbDices = 0;
  bool _ownerFoundAWinner = false, _proxyFoundAWinner = false;
  PlayerType winnerFoundByOwner = PlayerType::NONE, winnerFoundByProxy = PlayerType::NONE;
  bool rollEndDone = false;

  // The verdict of two face lists: the side with more winning faces, else NONE.
  static PlayerType FacesVerdict(const std::vector<Dice>& owner, const std::vector<Dice>& proxy);

  std::string GetCurrentStateMessage() const;
  void Update() override;
  void Handle(OnDicesWinnerFound& e) override;
  void Handle(OnPlayerLeft& e) override;
  std::string Name() const override { return "FaceoffState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override;
  void OnStateCancelled() override;

 private:
  void BeginFaceoff();
  void CreateRolls();
  void StartRolls();
  void RollDone(PlayerType side);
  void Verdict();
  void Decide(PlayerType winner);
  void RollForPuckHolder();
  void ScriptedPuckPlacement();
  void ShowMessage(const std::string& text, PlayerType side, std::function<void()> then);
  // Runs `then` from the state only while it is alive and unfinished.
  std::function<void()> Guard(std::function<void()> then);
  bool InScript() const;

  int lastOwnerCount_ = 0, lastProxyCount_ = 0;
};
