/*
 * Keeps a running text log of a match for diagnosis. At its start it subscribes to the command
 * announcements and to other match events; the handlers turn what arrives into GameLogger entries
 * with the side, the event's name, its sender and sometimes details. The log is saved at
 * intervals, and the subscriptions last until the object is destroyed.
 */
#include "match/flow/monitor_debug.h"

#include <cstdio>

#include "framework/core/event_dispatcher.h"
#include "framework/core/extensions.h"
#include "framework/core/object_extensions.h"
#include "framework/services/game_logger.h"

using MirellFramework::GameLogger;

namespace {
// "%g" keeps six significant digits and drops trailing zeros: 30.0 gives "30" and 12.5 gives
// "12.5". The longest such text fits well within 32 characters.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
}  // namespace

// std::any_cast matches the exact stored type, so each kind of sender needs its own test; the
// pointer form returns null on a mismatch instead of throwing. A sender of any other type is
// logged by its type's name.
std::string MonitorDebug::SenderText(const std::any& sender) {
  if (!sender.has_value()) return "";
  if (const auto* s = std::any_cast<std::string>(&sender)) return *s;
  // A null C string must not reach std::string, hence the second test.
  if (const auto* s = std::any_cast<const char*>(&sender)) return *s ? *s : "";
  if (const auto* p = std::any_cast<PlayerType>(&sender)) return ToString(*p);
  return MirellFramework::TypeNameOf(sender.type());
}

template <class E>
void MonitorDebug::SubscribeTo() {
  // The class has one IEventHandler base per event type; the cast picks the one for E and fails to
  // compile if that base is missing.
  subscriptions_.Subscribe<E>(static_cast<MirellFramework::IEventHandler<E>*>(this));
}

// The error level serves here for plain life-cycle messages and does not signal a failure.
void MonitorDebug::Awake() { engine::LogError("Im awake"); }

void MonitorDebug::Start() {
  engine::LogError("MonitorDebug UP");
  GameLogger::AddText("MonitorDebug UP");
  // An event is logged only if it has a handler base, a Handle overload and a line in this list;
  // without the line it compiles but nothing arrives.
  SubscribeTo<OnExecuteStartGameCommand>();
  SubscribeTo<OnExecutePlaceFigureOnBoardCommand>();
  SubscribeTo<OnExecuteMovePuckCommand>();
  SubscribeTo<OnExecuteChooseIntervenantCommand>();
  SubscribeTo<OnExecuteSwapFigureInInventoryCommand>();
  SubscribeTo<OnExecuteSwapFigureOnBoardCommand>();
  SubscribeTo<OnExecuteChooseFaceOffPuckHolderCommand>();
  SubscribeTo<OnExecuteRestartGameCommand>();
  SubscribeTo<TryRollBonusDiceEvent>();
  SubscribeTo<TryRerollXDiceEvent>();
  SubscribeTo<TryChangeXDiceEvent>();
  SubscribeTo<OnShowCurrentIntervenantsEvent>();
  SubscribeTo<OnDicesWinnerFound>();
  SubscribeTo<OnTurnDurationChangedEvent>();
  SubscribeTo<OnDicesPanel>();
  SubscribeTo<SyncArrowEvent>();
  SubscribeTo<OnGoalerChoice>();
  SubscribeTo<EmoticonEvent>();
  SubscribeTo<OnPlayingGameWithAI>();
  SubscribeTo<EndGameEvent>();
  SubscribeTo<OnSynchStateEvent>();
  SubscribeTo<OnSyncGameTimer>();
  // First save without delay, then one every 30 seconds. The lambda captures nothing, so it does
  // not depend on this object's state.
  InvokeRepeating("Save", 0, 30, [] { GameLogger::Save(); });
}

void MonitorDebug::OnDestroy() {
  engine::LogError("MonitorDebug DOWN");
  GameLogger::AddText("MonitorDebug DOWN");
  // The subscriptions point at this object, so they must end before it is gone.
  subscriptions_.Clear();
}

// Records the side only, not the random seed.
void MonitorDebug::Handle(OnExecuteStartGameCommand& e) {
  GameLogger::AddEvent(ToString(e.command->playerType), "OnExecuteStartGameCommand", SenderText(e.sender), "StartGameCommand");
}

void MonitorDebug::Handle(OnExecutePlaceFigureOnBoardCommand& e) {
  const auto& c = *e.command;
  // The entry reads id:name:position. A null figure is written with id 0 and an empty name, so the
  // placement still shows up.
  GameLogger::AddEvent(ToString(c.playerType), "OnExecutePlaceFigureOnBoardCommand", SenderText(e.sender), "{0}:{1}:{2}",
                       {std::to_string(c.figure ? c.figure->id : 0), c.figure ? c.figure->name : "", ToString(c.position)});
}

void MonitorDebug::Handle(OnExecuteMovePuckCommand& e) {
  // The position itself is the message, with no placeholders to fill.
  GameLogger::AddEvent(ToString(e.command->playerType), "OnExecuteMovePuckCommand", SenderText(e.sender),
                       ToString(e.command->position));
}

void MonitorDebug::Handle(OnExecuteChooseIntervenantCommand& e) {
  GameLogger::AddEvent(ToString(e.command->playerType), "OnExecuteChooseIntervenantCommand", SenderText(e.sender),
                       "ChooseIntervenantCommand");
}

void MonitorDebug::Handle(OnExecuteSwapFigureInInventoryCommand& e) {
  GameLogger::AddEvent(ToString(e.command->playerType), "OnExecuteSwapFigureInInventoryCommand", SenderText(e.sender),
                       "SwapFigureInInventoryCommand");
}

void MonitorDebug::Handle(OnExecuteSwapFigureOnBoardCommand& e) {
  const auto& c = *e.command;
  // Two NONE positions in the entry mean that the side declined to swap.
  GameLogger::AddEvent(ToString(c.playerType), "OnExecuteSwapFigureOnBoardCommand", SenderText(e.sender),
                       "{0} pos1:{1} pos2:{2}", {"SwapFigureOnBoardCommand", ToString(c.pos1), ToString(c.pos2)});
}

void MonitorDebug::Handle(OnExecuteChooseFaceOffPuckHolderCommand& e) {
  GameLogger::AddEvent(ToString(e.command->playerType), "OnExecuteChooseFaceOffPuckHolderCommand", SenderText(e.sender),
                       "ChooseFaceOffPuckHolderCommand");
}

void MonitorDebug::Handle(OnExecuteRestartGameCommand& e) {
  GameLogger::AddEvent(ToString(e.command->playerType), "OnExecuteRestartGameCommand", SenderText(e.sender),
                       "RestartGameCommand");
}

void MonitorDebug::Handle(TryRollBonusDiceEvent& e) {
  // The index is logged as requested, whether or not such a die exists.
  GameLogger::AddEvent(ToString(e.playerType), "TryRollBonusDiceEvent", SenderText(e.sender), std::to_string(e.index));
}

void MonitorDebug::Handle(TryRerollXDiceEvent& e) {
  GameLogger::AddEvent(ToString(e.playerType), "TryRerollXDiceEvent", SenderText(e.sender), std::to_string(e.index));
}

void MonitorDebug::Handle(TryChangeXDiceEvent& e) {
  GameLogger::AddEvent(ToString(e.playerType), "TryChangeXDiceEvent", SenderText(e.sender), std::to_string(e.index));
}

void MonitorDebug::Handle(OnShowCurrentIntervenantsEvent& e) {
  GameLogger::AddEvent(ToString(e.playerType), "OnShowCurrentIntervenantsEvent", SenderText(e.sender), ToString(e.position));
}

void MonitorDebug::Handle(OnDicesWinnerFound& e) {
  // "True" after the winner marks a mismatch settled in this device's favour; "False" marks a
  // winner given explicitly.
  GameLogger::AddEvent(ToString(e.playerType), "OnDicesWinnerFound", SenderText(e.sender), "{0}:{1}",
                       {ToString(e.winnerType), e.ownerResult ? "True" : "False"});
}

void MonitorDebug::Handle(OnTurnDurationChangedEvent& e) {
  // Number keeps this short: 30 seconds reads "30", where std::to_string would write "30.000000".
  GameLogger::AddEvent(ToString(e.playerType), "OnTurnDurationChangedEvent", SenderText(e.sender), Number(e.newDuration));
}

void MonitorDebug::Handle(OnDicesPanel& e) {
  GameLogger::AddEvent(ToString(e.playerType), "OnDicesPanel", SenderText(e.sender), e.DataJson);
}

void MonitorDebug::Handle(SyncArrowEvent& e) {
  GameLogger::AddEvent(ToString(e.playerType), "SyncArrowEvent", SenderText(e.sender));
}

void MonitorDebug::Handle(OnGoalerChoice& e) {
  // Records which side chose, but not whether it was pass or faceoff.
  GameLogger::AddEvent(ToString(e.playerType), "OnGoalerChoice", SenderText(e.sender));
}

void MonitorDebug::Handle(EmoticonEvent& e) { GameLogger::AddEvent(ToString(e.playerType), "EmoticonEvent", SenderText(e.sender)); }

void MonitorDebug::Handle(OnPlayingGameWithAI& e) {
  // The event has no side, so a fixed "OWNER" fills that column.
  GameLogger::AddEvent("OWNER", "OnPlayingGameWithAI", SenderText(e.sender));
}

void MonitorDebug::Handle(EndGameEvent& e) {
  engine::LogError("EndGameEvent Monitor");
  // "OWNER" is again only a filler and does not tell who won or ended the match.
  GameLogger::AddEvent("OWNER", "EndGameEvent", SenderText(e.sender));
}
