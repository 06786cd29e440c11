#include "match/flow/state_synchronizer.h"

#include <memory>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "match/flow/match_facts.h"
#include "match/scene/game_message_panel.h"

namespace {
const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

std::string StateSynchronizer::GetDebugMessage() const {
  return std::string("[SycnState: isStarted ") + Flag(isStarted()) + " isFinished " + Flag(isFinished()) + "]";
}

void StateSynchronizer::OnStateStarted() {
  if (MatchFacts::IsLocalMatch()) {
    Complete();
    return;
  }
  subscriptions.Subscribe<OnSynchStateEvent>(this);
  MirellFramework::ObjectExtensions::Publish(
      this, std::make_shared<OnSynchStateEvent>(PlayerType::OWNER, _stateToSynch, _playerTurn, false));
}

void StateSynchronizer::Handle(OnSynchStateEvent& e) {
  if (isFinished() || e.eventSender != PlayerType::PROXY || e.state != _stateToSynch || e.playerTurn != _playerTurn) return;
  // An event of this type is being delivered: the answer goes out at the end of the frame.
  if (!e.isAnswer)
    MirellFramework::ObjectExtensions::Post(
        this, std::make_shared<OnSynchStateEvent>(PlayerType::OWNER, _stateToSynch, _playerTurn, true));
  Complete();
}

void StateSynchronizer::Update() {
  if (isStarted() && !isFinished() && MatchFacts::opponentLeft()) Complete();
}

std::string ShowGameMessageState::GetCurrentStateMessage() const {
  return "[_playerType:" + ToString(_playerType) + " _isPermanent:" + Flag(_isPermanent) + "]";
}

void ShowGameMessageState::OnStateStarted() {
  GameMessagePanel* panel = GameMessagePanel::CurrentOrNull();
  if (_isPermanent) {
    if (panel) panel->SetPermanentText(_message, _playerType);
    return;
  }
  if (!panel) {
    Complete();
    return;
  }
  // The panel may call back after the state is gone or was cancelled.
  std::weak_ptr<bool> alive = Alive();
  panel->SetText(_message, _playerType, [this, alive] {
    auto a = alive.lock();
    if (a && *a && !isFinished()) Complete();
  });
}
