/*
 * Carries what happens in a match from its source to whoever subscribed, as small objects that
 * hold their data in public fields. A local command passes through AnnounceAndExecute, which
 * publishes an announcement sharing the command object and then executes that same object. The
 * other events carry sides, positions, figures and dice, and their constructors store what they
 * are given without checking it. Skill events are the exception in one value: their time left may
 * be read from the device's match clock source.
 */
#pragma once
// The match's events: announcements of local commands, and what the match states report.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "match/flow/match_commands.h"
#include "match/model/dice.h"

// The steps at which the two devices of an online match meet.
enum class SynchronizedStates : int {
  // A new step needs its own number here and a case in ToString, else it is printed as a bare
  // number.
  none = 0,
  startGame = 1,
  placeAFigure = 2,
  chooseMovePosition = 3,
  chooseIntervenant = 4,
  getFaceoffPuckHolder = 5,
  chooseFaceoffPuckHolder = 6,
  swapPlayer = 7,
  goalerChoice = 8,
  rollDices = 9,
};

// Sent in ErrorEvents beside a free text.
enum class ErrorCodes : int {
  None = 0,
  DicesCompareNotEqual = 1,
  TimeOutOnGameState = 2,
  FaceoffError = 3,
  MovePuckError = 4,
  GoalerStateError = 5,
  OwnerLeftError = 6,
  ControllerIsNULLError = 7,
};

// The broad reason for a departure; the network's own wording travels separately, as text in
// OnPlayerLeft.
enum class OnPlayerLeftCause : int {
  NONE = 0,
  OnConnectionFail = 1,
  OnFailedToConnectToPhoton = 2,
  OnPhotonPlayerDisconnected = 3,
  ServiceUnavailable = 4,
  Inactivities = 5,
};

std::string ToString(SynchronizedStates value);
std::string ToString(GoalerChoice value);
std::string ToString(ErrorCodes value);

// ---- announcements: published by the source of a local command before it executes it ----

template <class C>
class OnExecuteCommandEvent : public MirellFramework::Event {
 public:
  // Handlers such as those of MonitorDebug dereference the command without a test, so it must not
  // be null. AnnounceAndExecute returns before it could build an announcement from a null command.
  explicit OnExecuteCommandEvent(std::shared_ptr<C> c) : command(std::move(c)) {}
  // The very object that is executed afterwards, not a copy: a handler that writes to it alters
  // the command itself.
  std::shared_ptr<C> command;
};

// A class of its own for the command, with the inherited constructor, so that handlers can
// subscribe to it by type.
class OnExecuteStartGameCommand : public OnExecuteCommandEvent<StartGameCommand> {
  using OnExecuteCommandEvent::OnExecuteCommandEvent;
};
// The figure inside the command may be null, so handlers test it before reading its id or name.
class OnExecutePlaceFigureOnBoardCommand : public OnExecuteCommandEvent<PlaceFigureOnBoardCommand> {
  using OnExecuteCommandEvent::OnExecuteCommandEvent;
};
class OnExecuteSwapFigureOnBoardCommand : public OnExecuteCommandEvent<SwapFigureOnBoardCommand> {
  using OnExecuteCommandEvent::OnExecuteCommandEvent;
};
class OnExecuteSwapFigureInInventoryCommand : public OnExecuteCommandEvent<SwapFigureInInventoryCommand> {
  using OnExecuteCommandEvent::OnExecuteCommandEvent;
};
class OnExecuteMovePuckCommand : public OnExecuteCommandEvent<MovePuckCommand> {
  using OnExecuteCommandEvent::OnExecuteCommandEvent;
};
class OnExecuteChooseIntervenantCommand : public OnExecuteCommandEvent<ChooseIntervenantCommand> {
  using OnExecuteCommandEvent::OnExecuteCommandEvent;
};
class OnExecuteChooseFaceOffPuckHolderCommand : public OnExecuteCommandEvent<ChooseFaceOffPuckHolderCommand> {
  using OnExecuteCommandEvent::OnExecuteCommandEvent;
};
class OnExecuteRestartGameCommand : public OnExecuteCommandEvent<RestartGameCommand> {
  using OnExecuteCommandEvent::OnExecuteCommandEvent;
};

// Announces, then executes: the one path of a local match command.
template <class Announcement, class C, class S>
void AnnounceAndExecute(const S& sender, std::shared_ptr<C> command);

// ---- events of the match states ----

class OnSynchStateEvent : public MirellFramework::Event {
 public:
  OnSynchStateEvent(PlayerType sender, SynchronizedStates s, PlayerType turn, bool answer)
      : eventSender(sender), state(s), playerTurn(turn), isAnswer(answer) {}
  // Kept apart from playerTurn, so an event can be sent by one side about the other side's turn.
  PlayerType eventSender;
  SynchronizedStates state;
  PlayerType playerTurn;
  bool isAnswer;
};

// Player 1's device saw the match clock run out (OWNER's, sent to the peer, where it is PROXY's):
// both devices take the clock's end when their barrier number `barrier` of the match completes.
class OnMatchClockEnd : public MirellFramework::Event {
 public:
  OnMatchClockEnd(PlayerType p, int barrierNumber) : playerType(p), barrier(barrierNumber) {}
  PlayerType playerType;
  int barrier;
};

// Lists figures by number rather than by FigurePtr, so a handler that needs the figure itself has
// to look it up.
class PlaceFigureOnBoardEvent : public MirellFramework::Event {
 public:
  PlaceFigureOnBoardEvent(PlayerType p, std::vector<uint32_t> available, std::vector<uint32_t> placed)
      : playerType(p), availableFigures(std::move(available)), placedFigures(std::move(placed)) {}
  PlayerType playerType;
  std::vector<uint32_t> availableFigures;
  std::vector<uint32_t> placedFigures;
};

// Unlike PlaceFigureOnBoardEvent, holds the figure itself, shared with the other holders of the
// pointer.
class PlaceFigureOnBoardDoneEvent : public MirellFramework::Event {
 public:
  PlaceFigureOnBoardDoneEvent(PlayerType p, FigurePtr f, BoardPosition pos) : playerType(p), figure(std::move(f)), position(pos) {}
  PlayerType playerType;
  FigurePtr figure;
  BoardPosition position;
};

// Has no data of its own: a handler learns only that it was published and by which sender, and
// must read any details elsewhere.
class BoardEvent : public MirellFramework::Event {};

class ReadyToSwapPlayersEvent : public MirellFramework::Event {
 public:
  ReadyToSwapPlayersEvent(PlayerType p, BoardPosition preset) : playerType(p), presetPosition(preset) {}
  PlayerType playerType;
  BoardPosition presetPosition;
};

class SwapFigureOnBoardEvent : public MirellFramework::Event {
 public:
  SwapFigureOnBoardEvent(PlayerType p, BoardPosition a, BoardPosition b) : playerType(p), pos1(a), pos2(b) {}
  PlayerType playerType;
  BoardPosition pos1;
  BoardPosition pos2;
};

// SwapFigureInInventoryCommand names only the figure brought in; this event also carries the one
// replaced, so a handler need not have remembered it. Both are FigurePtr, old before new, so
// exchanged arguments would still compile.
class SwapFigureInInventoryEvent : public MirellFramework::Event {
 public:
  SwapFigureInInventoryEvent(PlayerType p, BoardPosition pos, FigurePtr oldF, FigurePtr newF)
      : playerType(p), position(pos), oldFigure(std::move(oldF)), newFigure(std::move(newF)) {}
  PlayerType playerType;
  BoardPosition position;
  FigurePtr oldFigure;
  FigurePtr newFigure;
};

class ChooseMovePositionEvent : public MirellFramework::Event {
 public:
  // Both arguments are BoardPosition: the puck's place comes first, the preset target second.
  ChooseMovePositionEvent(BoardPosition puck, BoardPosition preset) : puckPosition(puck), presetTarget(preset) {}
  BoardPosition puckPosition;
  BoardPosition presetTarget;
};

// Holds both ends of the move, so a handler can show it without knowing where the puck was before.
class MovePositionChosenEvent : public MirellFramework::Event {
 public:
  MovePositionChosenEvent(PlayerType p, BoardPosition start, BoardPosition end)
      : playerType(p), puckPositionStart(start), puckPositionEnd(end) {}
  PlayerType playerType;
  BoardPosition puckPositionStart;
  BoardPosition puckPositionEnd;
};

// The candidates are positions, not figures, and the list is passed on as given, even when empty.
class ShowIntervenantEvent : public MirellFramework::Event {
 public:
  ShowIntervenantEvent(PlayerType p, std::vector<BoardPosition> candidates, bool shot)
      : playerType(p), intervenantsPosition(std::move(candidates)), isShot(shot) {}
  PlayerType playerType;
  std::vector<BoardPosition> intervenantsPosition;
  bool isShot;
};

class IntervenantChosenEvent : public MirellFramework::Event {
 public:
  IntervenantChosenEvent(PlayerType p, BoardPosition pos) : playerType(p), intervenantPosition(pos) {}
  PlayerType playerType;
  BoardPosition intervenantPosition;
};

class ChooseFaceOffPositionEvent : public MirellFramework::Event {
 public:
  explicit ChooseFaceOffPositionEvent(PlayerType p) : playerType(p) {}
  PlayerType playerType;
};

// The old position comes first; the compiler cannot tell the two apart.
class NewPuckPositionEvent : public MirellFramework::Event {
 public:
  NewPuckPositionEvent(BoardPosition oldP, BoardPosition newP) : oldPosition(oldP), newPosition(newP) {}
  BoardPosition oldPosition;
  BoardPosition newPosition;
};

// The result of a duel, from the puck holder's point of view: with holder PROXY and `won` true, it
// is PROXY's action that succeeded. The outcome is in `succedded` here but in `Succeedded` in
// SkillEvent.
class OnGameActionResult : public MirellFramework::Event {
 public:
  OnGameActionResult(PlayerType holder, FigurePtr holderFigure, FigurePtr intervenant, bool shot, bool won)
      : puckHolderPlayerType(holder),
        puckHolderFigure(std::move(holderFigure)),
        intervenantFigure(std::move(intervenant)),
        isShot(shot),
        succedded(won) {}
  PlayerType puckHolderPlayerType;
  FigurePtr puckHolderFigure;
  FigurePtr intervenantFigure;
  bool isShot;
  bool succedded;
};

class OnGoalEvent : public MirellFramework::Event {
 public:
  explicit OnGoalEvent(PlayerType p) : playerType(p) {}
  PlayerType playerType;
};

// Has two forms, told apart by isActionTypeToBeDetermined. When false, SkillUsed names the skill
// of the one figure. When true, SkillUsed is None and the actions follow from isShot: with holder
// OWNER and isShot true, OWNER's figure shot and PROXY's tried to block.
class SkillEvent : public MirellFramework::Event {
 public:
  // A faceoff: the figure, its skill, the outcome.
  SkillEvent(FigurePtr figure, ActionType skillUsed, bool succeeded, float timeLeft);
  // A duel: the holder's action is recorded as a shot or a pass, the other side's as a shot
  // block or an interception.
  SkillEvent(PlayerType holder, FigurePtr holderFigure, FigurePtr intervenantFigure, bool shot, bool succeeded,
             float timeLeft);
  // A faceoff event leaves both sides at OWNER, so read them only in the duel form.
  PlayerType PuckHolderPlayerType = PlayerType::OWNER;
  PlayerType IntervenantFigureType = PlayerType::OWNER;
  FigurePtr PuckHolderFigure;
  // Null in a faceoff event; test it before use.
  FigurePtr IntervenantFigure;
  bool Succeedded = false;
  bool isShot = false;
  ActionType SkillUsed = ActionType::None;
  // Still -1 when the caller gave -1 and the device has no clock source, so -1 means unknown and
  // not a time.
  float TimeLeft = -1;
  bool isActionTypeToBeDetermined = false;

 private:
  // Static because the constructors call it from their initializer lists, before the object is
  // complete.
  static float ReadTimeLeft(float given);
};

class ReadyToGoalerChoiceEvent : public MirellFramework::Event {
 public:
  explicit ReadyToGoalerChoiceEvent(PlayerType p) : playerType(p) {}
  PlayerType playerType;
};

class OnGoalerChoice : public MirellFramework::Event {
 public:
  // The choice comes first, whereas GoalerChoiceCommand takes the player first. The enums do not
  // convert into each other, so a mix-up does not compile.
  OnGoalerChoice(GoalerChoice c, PlayerType p) : choice(c), playerType(p) {}
  GoalerChoice choice;
  PlayerType playerType;
};

// Names neither a winner nor a side; a handler that needs the result must get it elsewhere.
class EndGameEvent : public MirellFramework::Event {};

// ---- dice of a roll

// A side's roll starts: the dice panel shows the side's dice held by the dice controller.
class BeginDicesRollEvent : public MirellFramework::Event {
 public:
  // With the side alone, the event has no base dice and allows no rerolls or changes. For example,
  // two rerolls and one change need all five arguments, since the counts come last.
  BeginDicesRollEvent(PlayerType p, std::vector<DiceResult> dices = {}, bool rerollExtra = false, int rerolls = 0,
                      int changes = 0)
      : playerType(p),
        baseDices(std::move(dices)),
        rerollWinningExtra(rerollExtra),
        nbXDicesRerollAllowed(rerolls),
        nbXDicesChangeAllowed(changes) {}
  PlayerType playerType;
  std::vector<DiceResult> baseDices;
  bool rerollWinningExtra;
  int nbXDicesRerollAllowed;
  int nbXDicesChangeAllowed;
};

// One die of a side finished showing.
class OnDiceRollDoneEvent : public MirellFramework::Event {
 public:
  OnDiceRollDoneEvent(PlayerType p, DiceResult d) : playerType(p), dice(d) {}
  PlayerType playerType;
  DiceResult dice;
};

// A fire puck `clickedDice` was used and the bonus die `dice` rolled.
class RollBonusDiceEvent : public MirellFramework::Event {
 public:
  // Both dice have the same type: the used fire puck comes first, and the parameter `bonus` ends
  // up in the field `dice`.
  RollBonusDiceEvent(PlayerType p, DiceResult clicked, DiceResult bonus) : playerType(p), clickedDice(clicked), dice(bonus) {}
  PlayerType playerType;
  DiceResult clickedDice;
  DiceResult dice;
};

// The X die `diceResult` was rerolled into `newdiceResult`.
class RerollXDiceEvent : public MirellFramework::Event {
 public:
  RerollXDiceEvent(PlayerType p, DiceResult old, std::optional<DiceResult> rerolled)
      : playerType(p), diceResult(old), newdiceResult(rerolled) {}
  PlayerType playerType;
  DiceResult diceResult;
  // May be empty, so test it before dereferencing, which is undefined on an empty optional.
  std::optional<DiceResult> newdiceResult;
};

// The X die `diceResult` is to become a puck.
class ChangeXDiceEvent : public MirellFramework::Event {
 public:
  // Carries only the die to be changed: the result is always a puck and needs no field, unlike in
  // RerollXDiceEvent.
  ChangeXDiceEvent(PlayerType p, DiceResult d) : playerType(p), diceResult(d) {}
  PlayerType playerType;
  DiceResult diceResult;
};

class HideDicesEvent : public MirellFramework::Event {
 public:
  explicit HideDicesEvent(PlayerType p) : playerType(p) {}
  PlayerType playerType;
};

// The Try events name a die by index instead of by value. The index is stored as given, so the
// receiver has to check its range before using it on a list.
class TryRollBonusDiceEvent : public MirellFramework::Event {
 public:
  TryRollBonusDiceEvent(PlayerType p, int i) : playerType(p), index(i) {}
  PlayerType playerType;
  int index;
};
class TryRerollXDiceEvent : public MirellFramework::Event {
 public:
  TryRerollXDiceEvent(PlayerType p, int i) : playerType(p), index(i) {}
  PlayerType playerType;
  int index;
};
class TryChangeXDiceEvent : public MirellFramework::Event {
 public:
  TryChangeXDiceEvent(PlayerType p, int i) : playerType(p), index(i) {}
  PlayerType playerType;
  int index;
};

class OnDicesWinnerFound : public MirellFramework::Event {
 public:
  // ownerResult tells how the winner was found, not who won. (PROXY, OWNER) gives winner OWNER
  // with ownerResult false; the single argument PROXY also gives winner OWNER, but with
  // ownerResult true.
  OnDicesWinnerFound(PlayerType p, PlayerType winner) : playerType(p), winnerType(winner), ownerResult(false) {}
  // Settles a mismatch in favour of this device.
  explicit OnDicesWinnerFound(PlayerType p) : playerType(p), winnerType(PlayerType::OWNER), ownerResult(true) {}
  PlayerType playerType;
  PlayerType winnerType;
  bool ownerResult;
};

class OnDicesPanel : public MirellFramework::Event {
 public:
  // The text is stored unparsed; a handler that needs the values must parse it and deal with
  // malformed input.
  OnDicesPanel(PlayerType p, std::string json) : playerType(p), DataJson(std::move(json)) {}
  PlayerType playerType;
  std::string DataJson;
};

// ---- match-wide events ----

class OnPlayingGameWithAI : public MirellFramework::Event {};

// Three constructors give growing detail: the side alone, with a cause, or with the network's text
// as well. Only the last sets disconnectCauseEnter.
class OnPlayerLeft : public MirellFramework::Event {
 public:
  explicit OnPlayerLeft(PlayerType p) : playerType(p) {}
  OnPlayerLeft(PlayerType p, OnPlayerLeftCause cause) : playerType(p), onPlayerLeftCause(cause) {}
  // Sets the flag whatever the text is, so GetDisconnectedCause returns that text unchanged; after
  // the other two constructors it returns "NONE".
  OnPlayerLeft(PlayerType p, OnPlayerLeftCause cause, std::string networkCause)
      : playerType(p), disconnectCause(std::move(networkCause)), onPlayerLeftCause(cause), disconnectCauseEnter(true) {}
  PlayerType playerType = PlayerType::NONE;
  std::string disconnectCause;
  OnPlayerLeftCause onPlayerLeftCause = OnPlayerLeftCause::NONE;
  bool disconnectCauseEnter = false;
  // The network cause's name, or "NONE" when none was given.
  std::string GetDisconnectedCause() const { return disconnectCauseEnter ? disconnectCause : "NONE"; }
};

class ErrorEvents : public MirellFramework::Event {
 public:
  // Explicit, so a bare ErrorCodes value does not turn into an event unnoticed.
  explicit ErrorEvents(ErrorCodes code, std::string message = "") : Code(code), Message(std::move(message)) {}
  ErrorCodes Code;
  std::string Message;
};

class OnFriendlyEvent : public MirellFramework::Event {};
class OnGameResetEvent : public MirellFramework::Event {};

// Seconds left on the match clock of the match timer; -1 when there is none. The match timer
// sets the source while it lives.
float MatchClockSecondsLeft();
// The function is kept and called at each later read, so what it captures must stay alive until
// the source is replaced or cleared with an empty function.
void SetMatchClockSource(std::function<float()> source);

// ---- templates ----

template <class Announcement, class C, class S>
void AnnounceAndExecute(const S& sender, std::shared_ptr<C> command) {
  // A null command is neither announced nor executed, and the caller is not told.
  if (!command) return;
  // Published first, so the announcement precedes whatever the execution itself publishes. Pairing
  // a command with another command's announcement does not compile, because the constructor takes
  // only a pointer to its own command type.
  MirellFramework::ObjectExtensions::Publish(sender, std::make_shared<Announcement>(command));
  MirellFramework::ApplicationController::Commands().Execute<C>(*command);
}
