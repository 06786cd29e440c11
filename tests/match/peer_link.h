/*
 * Carries match messages between two devices as queued closures. A Channel subscribes on its
 * sending device, and each handler copies ids, positions and enums out of the message into a
 * closure; Pump later runs the closures inside the receiving device's scope. No object of the
 * sender crosses over: figures are looked up again by id at delivery. Commands in the first group
 * are forwarded for either side, the rest only for OWNER, and both arrive as PROXY. PeerLink owns
 * one Channel for each direction.
 */
#pragma once
// Two devices of one match joined in memory: each device's announced commands and relevant
// events travel to the other as remote calls do, and arrive there as records of the PROXY side,
// with positions brought into the receiver's frame. Messages wait in order until the receiving
// device's next Pump, so a test chooses how the two devices' frames interleave.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "platform/engine/device.h"

namespace peer {

// Turns a side as one device sees it into the side as the other sees it: OWNER becomes PROXY and
// the reverse. NONE stays NONE, so an undecided winner or turn arrives undecided.
inline PlayerType Exchange(PlayerType side) {
  if (side == PlayerType::OWNER) return PlayerType::PROXY;
  if (side == PlayerType::PROXY) return PlayerType::OWNER;
  return PlayerType::NONE;
}

// One direction: listens on `from`, delivers on `to`.
class Channel : public MirellFramework::IEventHandler<OnExecuteStartGameCommand>,
                public MirellFramework::IEventHandler<OnExecutePlaceFigureOnBoardCommand>,
                public MirellFramework::IEventHandler<OnExecuteSwapFigureOnBoardCommand>,
                public MirellFramework::IEventHandler<OnExecuteSwapFigureInInventoryCommand>,
                public MirellFramework::IEventHandler<OnExecuteMovePuckCommand>,
                public MirellFramework::IEventHandler<OnExecuteChooseIntervenantCommand>,
                public MirellFramework::IEventHandler<OnExecuteChooseFaceOffPuckHolderCommand>,
                public MirellFramework::IEventHandler<OnExecuteRestartGameCommand>,
                public MirellFramework::IEventHandler<TryRollBonusDiceEvent>,
                public MirellFramework::IEventHandler<TryRerollXDiceEvent>,
                public MirellFramework::IEventHandler<TryChangeXDiceEvent>,
                public MirellFramework::IEventHandler<OnDicesWinnerFound>,
                public MirellFramework::IEventHandler<OnSynchStateEvent>,
                public MirellFramework::IEventHandler<OnGoalerChoice>,
                public MirellFramework::IEventHandler<OnDicesPanel> {
 public:
  // Events() belongs to the current device, so the scope must be open before subscribing, or the
  // handlers would listen on whichever device was current. Both devices are held by reference and
  // must outlive the channel.
  Channel(engine::Device& from, engine::Device& to) : from_(from), to_(to) {
    engine::DeviceScope scope(from_);
    auto& e = MirellFramework::ApplicationController::Events();
    e.Subscribe<OnExecuteStartGameCommand>(this);
    e.Subscribe<OnExecutePlaceFigureOnBoardCommand>(this);
    e.Subscribe<OnExecuteSwapFigureOnBoardCommand>(this);
    e.Subscribe<OnExecuteSwapFigureInInventoryCommand>(this);
    e.Subscribe<OnExecuteMovePuckCommand>(this);
    e.Subscribe<OnExecuteChooseIntervenantCommand>(this);
    e.Subscribe<OnExecuteChooseFaceOffPuckHolderCommand>(this);
    e.Subscribe<OnExecuteRestartGameCommand>(this);
    e.Subscribe<TryRollBonusDiceEvent>(this);
    e.Subscribe<TryRerollXDiceEvent>(this);
    e.Subscribe<TryChangeXDiceEvent>(this);
    e.Subscribe<OnDicesWinnerFound>(this);
    e.Subscribe<OnSynchStateEvent>(this);
    e.Subscribe<OnGoalerChoice>(this);
    e.Subscribe<OnDicesPanel>(this);
  }

  // Delivers every waiting message on the receiving device, in the order sent.
  void Pump() {
    // The closures look up figures, execute and publish on the current device, so the receiver's
    // scope has to cover the whole loop.
    engine::DeviceScope scope(to_);
    while (!queue_.empty()) {
      // Taken off the queue before it runs, so waiting() no longer counts it. Anything added to
      // this queue during the call is delivered by the same loop.
      auto call = std::move(queue_.front());
      queue_.pop_front();
      call();
    }
  }
  size_t waiting() const { return queue_.size(); }
  // A running total that Pump does not lower, unlike waiting().
  long sent() const { return sent_; }

  // ---- sent whatever the side
  void Handle(OnExecuteStartGameCommand& e) override {
    // The seed travels unchanged, so both devices start from the same random sequence.
    int seed = e.command->randomSeedValue;
    Send([seed] { Execute(std::make_shared<StartGameCommand>(PlayerType::PROXY, seed)); });
  }
  void Handle(OnExecutePlaceFigureOnBoardCommand& e) override {
    // A command without a figure travels as id 0, and the receiver looks that id up like any
    // other.
    uint32_t id = e.command->figure ? e.command->figure->id : 0;
    BoardPosition p = e.command->position;
    Send([id, p] {
      Execute(std::make_shared<PlaceFigureOnBoardCommand>(PlayerType::PROXY, Figure(id), MirrorPosition(p)));
    });
  }
  void Handle(OnExecuteSwapFigureOnBoardCommand& e) override {
    // Both ends of the swap are mirrored and keep their order.
    BoardPosition a = e.command->pos1, b = e.command->pos2;
    Send([a, b] { Execute(std::make_shared<SwapFigureOnBoardCommand>(PlayerType::PROXY, MirrorPosition(a), MirrorPosition(b))); });
  }
  void Handle(OnExecuteSwapFigureInInventoryCommand& e) override {
    BoardPosition p = e.command->position;
    uint32_t id = e.command->figure ? e.command->figure->id : 0;
    Send([p, id] {
      Execute(std::make_shared<SwapFigureInInventoryCommand>(PlayerType::PROXY, MirrorPosition(p), Figure(id)));
    });
  }
  void Handle(OnExecuteMovePuckCommand& e) override {
    BoardPosition p = e.command->position;
    Send([p] { Execute(std::make_shared<MovePuckCommand>(PlayerType::PROXY, MirrorPosition(p))); });
  }
  void Handle(OnExecuteChooseIntervenantCommand& e) override {
    BoardPosition p = e.command->positionIntervenant;
    Send([p] { Execute(std::make_shared<ChooseIntervenantCommand>(PlayerType::PROXY, MirrorPosition(p))); });
  }
  void Handle(OnExecuteChooseFaceOffPuckHolderCommand& e) override {
    BoardPosition p = e.command->position;
    Send([p] { Execute(std::make_shared<ChooseFaceOffPuckHolderCommand>(PlayerType::PROXY, MirrorPosition(p))); });
  }

  // ---- sent only for this device's own side
  void Handle(OnExecuteRestartGameCommand& e) override {
    // Only this device's own restart is forwarded. One that already carries PROXY belongs to the
    // other device and must not return to it.
    if (e.command->playerType != PlayerType::OWNER) return;
    Send([] { Execute(std::make_shared<RestartGameCommand>(PlayerType::PROXY)); });
  }
  void Handle(TryRollBonusDiceEvent& e) override {
    // Without this test the message would circle: delivery publishes the same event type on the
    // receiver, where the opposite channel hears it too. It arrives there as PROXY, so that
    // channel drops it.
    if (e.playerType != PlayerType::OWNER) return;
    int i = e.index;
    Send([i] { Publish(std::make_shared<TryRollBonusDiceEvent>(PlayerType::PROXY, i)); });
  }
  void Handle(TryRerollXDiceEvent& e) override {
    if (e.playerType != PlayerType::OWNER) return;
    int i = e.index;
    Send([i] { Publish(std::make_shared<TryRerollXDiceEvent>(PlayerType::PROXY, i)); });
  }
  void Handle(TryChangeXDiceEvent& e) override {
    if (e.playerType != PlayerType::OWNER) return;
    int i = e.index;
    Send([i] { Publish(std::make_shared<TryChangeXDiceEvent>(PlayerType::PROXY, i)); });
  }
  void Handle(OnDicesWinnerFound& e) override {
    if (e.playerType != PlayerType::OWNER) return;
    // The winner is named from the sender's view and has to be exchanged: OWNER winning here is
    // PROXY winning there.
    PlayerType winner = Exchange(e.winnerType);
    Send([winner] { Publish(std::make_shared<OnDicesWinnerFound>(PlayerType::PROXY, winner)); });
  }
  void Handle(OnSynchStateEvent& e) override {
    if (e.eventSender != PlayerType::OWNER) return;
    SynchronizedStates s = e.state;
    // The turn is exchanged like a winner; the state and the answer flag mean the same on both
    // devices and pass unchanged.
    PlayerType turn = Exchange(e.playerTurn);
    bool answer = e.isAnswer;
    Send([s, turn, answer] { Publish(std::make_shared<OnSynchStateEvent>(PlayerType::PROXY, s, turn, answer)); });
  }
  void Handle(OnGoalerChoice& e) override {
    if (e.playerType != PlayerType::OWNER) return;
    GoalerChoice c = e.choice;
    // Heard as an event but delivered as a command, unlike its neighbours, which publish their own
    // type again.
    Send([c] { Execute(std::make_shared<GoalerChoiceCommand>(PlayerType::PROXY, c)); });
  }
  void Handle(OnDicesPanel& e) override {
    if (e.playerType != PlayerType::OWNER) return;
    // The text is copied because the event may be gone by the time of the Pump. It is passed on as
    // it stands, with no side or position inside it exchanged.
    std::string json = e.DataJson;
    Send([json] { Publish(std::make_shared<OnDicesPanel>(PlayerType::PROXY, json)); });
  }

 private:
  // The figure of the catalogue with that id, on the receiving device.
  static FigurePtr Figure(uint32_t id) { return GameConfiguration::figuresInfos().Find(id); }
  // Runs the command without publishing its OnExecute announcement here. The address of the local
  // serves as the sender and is valid only during the call.
  template <class C>
  static void Execute(std::shared_ptr<C> command) {
    int link = 0;
    MirellFramework::ObjectExtensions::Execute(&link, command);
  }
  template <class E>
  static void Publish(std::shared_ptr<E> event) {
    // Published with the link as its sender, as the message layer does.
    static const char* kLink = "PeerLink";
    MirellFramework::ObjectExtensions::Publish(kLink, event);
  }
  void Send(std::function<void()> call) {
    ++sent_;
    queue_.push_back(std::move(call));
  }

  engine::Device& from_;
  engine::Device& to_;
  std::deque<std::function<void()>> queue_;
  long sent_ = 0;
};

// Both directions.
class PeerLink {
 public:
  PeerLink(engine::Device& a, engine::Device& b) : ab_(a, b), ba_(b, a) {}
  Channel& toB() { return ab_; }
  Channel& toA() { return ba_; }
  // The order matters for answers: what B sends while the first Pump runs reaches A in this same
  // call, while what A sends during the second waits for the next one.
  void PumpAll() {
    ab_.Pump();
    ba_.Pump();
  }

 private:
  Channel ab_;
  Channel ba_;
};

}  // namespace peer
