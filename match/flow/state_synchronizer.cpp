/*
 * Makes two devices pass a step of the match together, and shows match messages. A starting
 * barrier either takes the oldest kept announcement of the peer and answers it, or registers
 * itself in the shared inbox and announces itself. The inbox then hands a matching message to the
 * waiting barrier, keeps an early announcement, drops messages of cancelled steps and reports the
 * rest as a desync. Matching relies on order, so both devices must start the same barriers in the
 * same sequence.
 */
#include "match/flow/state_synchronizer.h"

#include <memory>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "match/flow/match_facts.h"
#include "platform/engine/device.h"
#include "match/scene/game_message_panel.h"

namespace {
const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

std::string StateSynchronizer::GetDebugMessage() const {
  return std::string("[SycnState: isStarted ") + Flag(isStarted()) + " isFinished " + Flag(isFinished()) + "]";
}

BarrierInbox& BarrierInbox::Current() {
  // The dispatcher is made first, so it outlives the inbox's subscription.
  MirellFramework::ApplicationController::Events();
  return engine::Device::Current().Get<BarrierInbox>();
}

BarrierInbox::~BarrierInbox() {
  if (!listening_) return;
  MirellFramework::ApplicationController::Events().Unsubscribe<OnSynchStateEvent>(this);
  MirellFramework::ApplicationController::Events().Unsubscribe<OnMatchClockEnd>(this);
}

void BarrierInbox::Listen() {
  // Called by every barrier that reaches the inbox; only the first call subscribes.
  if (listening_) return;
  listening_ = true;
  MirellFramework::ApplicationController::Events().Subscribe<OnSynchStateEvent>(this);
  MirellFramework::ApplicationController::Events().Subscribe<OnMatchClockEnd>(this);
}

void BarrierInbox::Handle(OnMatchClockEnd& e) {
  // The first positive number wins: after 12, a later 13 is ignored until a start barrier resets
  // the field to 0.
  if (clockEndAt == 0 && e.barrier > 0) clockEndAt = e.barrier;
}

bool BarrierInbox::WasCancelled(const Key& key) const {
  for (const Key& k : cancelled)
    if (k == key) return true;
  return false;
}

void BarrierInbox::Handle(OnSynchStateEvent& e) {
  if (e.eventSender != PlayerType::PROXY) return;
  // The peer's start barrier is the first of its match.
  peerMessages = e.state == SynchronizedStates::startGame ? 1 : peerMessages + 1;
  const Key key{e.state, e.playerTurn};
  if (waiting && waiting->stateToSynch() == e.state && waiting->playerTurn() == e.playerTurn) {
    StateSynchronizer* met = waiting;
    // Cleared before Met, because completion can run a continuation that starts the next barrier.
    // Clearing afterwards would erase that barrier's registration.
    waiting = nullptr;
    met->Met();
    return;
  }
  // Tested after the waiting barrier, so a new barrier with a once cancelled step and turn can
  // still be met.
  if (WasCancelled(key)) return;
  // The peer is ahead: its announcement waits for this device's barrier. An answer is never kept,
  // since it only makes sense to a barrier that waits.
  if (!waiting && !e.isAnswer) {
    kept.push_back(key);
    return;
  }
  StateSynchronizer::Desync(std::string("barrier message of step ") + ToString(e.state) + " turn " + ToString(e.playerTurn) +
                            (e.isAnswer ? " (answer)" : " (announcement)") + (waiting ? " while another waits" : " while none waits"));
}

StateSynchronizer::~StateSynchronizer() {
  // The inbox holds a raw pointer, which must not outlive the barrier.
  if (_inbox && _inbox->waiting == this) _inbox->waiting = nullptr;
}

void StateSynchronizer::Desync(const std::string& why) {
  engine::LogError("<color=red>barriers apart:</color> " + why);
  MirellFramework::ObjectExtensions::Publish(std::string("StateSynchronizer"),
                                             std::make_shared<ErrorEvents>(ErrorCodes::DicesCompareNotEqual, why));
}

void StateSynchronizer::OnStateStarted() {
  if (MatchFacts::IsLocalMatch()) {
    // Leaves before a number is assigned, so _number stays 0 and this barrier never takes the
    // clock's end.
    Complete();
    return;
  }
  BarrierInbox& inbox = BarrierInbox::Current();
  inbox.Listen();
  const BarrierInbox::Key key{_stateToSynch, _playerTurn};
  // The start of a match leaves nothing of the previous one.
  if (_stateToSynch == SynchronizedStates::startGame) {
    // The peer may have reached the start first; its start announcement must survive to be taken
    // below.
    std::erase_if(inbox.kept, [](const BarrierInbox::Key& k) { return k.first != SynchronizedStates::startGame; });
    inbox.ownMessages = 0;
    inbox.clockEndAt = 0;
  }
  // Counted before either path, so a barrier that answers and one that announces both use up one
  // number. With clockEndAt at 7, the seventh barrier since the start takes the clock's end.
  _number = ++inbox.ownMessages;
  while (!inbox.kept.empty() && inbox.kept.front() != key && inbox.WasCancelled(inbox.kept.front())) inbox.kept.pop_front();
  if (!inbox.kept.empty()) {
    const BarrierInbox::Key found = inbox.kept.front();
    // Only the oldest announcement is compared, as skipping ahead would hide a lost order. The
    // barrier stays open without registering; Update can still complete it once the opponent has
    // left.
    if (found != key) {
      Desync(std::string("barrier of step ") + ToString(_stateToSynch) + " found the peer at step " + ToString(found.first));
      return;
    }
    inbox.kept.pop_front();
    // The answer goes out before Complete, whose continuation may announce the next barrier. In
    // the reverse order the peer, still waiting at this step, would get the next step's
    // announcement first and report a desync.
    MirellFramework::ObjectExtensions::Publish(
        this, std::make_shared<OnSynchStateEvent>(PlayerType::OWNER, _stateToSynch, _playerTurn, true));
    Complete();
    return;
  }
  // Registered before publishing, so a reply handled during the publish already finds this
  // barrier.
  inbox.waiting = this;
  _inbox = &inbox;
  MirellFramework::ObjectExtensions::Publish(
      this, std::make_shared<OnSynchStateEvent>(PlayerType::OWNER, _stateToSynch, _playerTurn, false));
}

void StateSynchronizer::OnStateCompleted() {
  BarrierInbox* inbox = engine::Device::Current().Find<BarrierInbox>();
  if (!inbox) return;
  if (inbox->waiting == this) inbox->waiting = nullptr;
  // Before the barrier's continuation: both devices take the clock's end at the same point.
  if (_number > 0 && _number == inbox->clockEndAt && inbox->atClockEnd) {
    engine::LogInfo("match clock end taken at barrier " + std::to_string(_number));
    // Runs a copy, so the callee may replace or clear atClockEnd while it executes.
    auto take = inbox->atClockEnd;
    take();
  }
}

void StateSynchronizer::OnStateCancelled() {
  if (BarrierInbox* inbox = engine::Device::Current().Find<BarrierInbox>(); inbox && inbox->waiting == this) {
    inbox->waiting = nullptr;
    // This barrier has announced itself, so the peer may still answer or announce the same step.
    // The remembered key gets that message dropped instead of kept or reported as a desync.
    inbox->cancelled.emplace_back(_stateToSynch, _playerTurn);
  }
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
    // This ends the state inside Start, so a continuation must be added before starting it, as
    // StartMessage does.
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
