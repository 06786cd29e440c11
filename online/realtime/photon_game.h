#pragma once
// The in-match message layer: the networked object "PhotonGame". Each device holds two: its own
// (mine), which listens to the local side's commands and events and sends each to the peer as a
// remote call, and the copy of the peer's, which receives those calls and turns each back into
// the same command or event for the PROXY side, positions mirrored into this device's frame.
// Every received argument is checked before it reaches a command or an event; a bad one takes
// the desync path (the computer takes PROXY and the room is left).

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/flow/match_events.h"
#include "match/scene/game_timer.h"
#include "match/scene/scene_events.h"
#include "online/realtime/peer_checks.h"
#include "platform/engine/object.h"
#include "platform/net/realtime_client.h"

class User;

class PhotonGame : public engine::Behaviour,
                   public MirellFramework::IEventHandler<OnExecuteStartGameCommand>,
                   public MirellFramework::IEventHandler<OnExecutePlaceFigureOnBoardCommand>,
                   public MirellFramework::IEventHandler<OnExecuteMovePuckCommand>,
                   public MirellFramework::IEventHandler<OnExecuteChooseIntervenantCommand>,
                   public MirellFramework::IEventHandler<OnExecuteSwapFigureInInventoryCommand>,
                   public MirellFramework::IEventHandler<OnExecuteSwapFigureOnBoardCommand>,
                   public MirellFramework::IEventHandler<OnExecuteChooseFaceOffPuckHolderCommand>,
                   public MirellFramework::IEventHandler<TryRollBonusDiceEvent>,
                   public MirellFramework::IEventHandler<TryRerollXDiceEvent>,
                   public MirellFramework::IEventHandler<TryChangeXDiceEvent>,
                   public MirellFramework::IEventHandler<OnShowCurrentIntervenantsEvent>,
                   public MirellFramework::IEventHandler<OnDicesWinnerFound>,
                   public MirellFramework::IEventHandler<SyncArrowEvent>,
                   public MirellFramework::IEventHandler<OnSynchStateEvent>,
                   public MirellFramework::IEventHandler<OnTurnDurationChangedEvent>,
                   public MirellFramework::IEventHandler<OnExecuteRestartGameCommand>,
                   public MirellFramework::IEventHandler<OnSyncGameTimer>,
                   public MirellFramework::IEventHandler<OnGoalerChoice>,
                   public MirellFramework::IEventHandler<EmoticonEvent>,
                   public MirellFramework::IEventHandler<OnDicesPanel>,
                   public MirellFramework::IEventHandler<OnMatchClockEnd> {
 public:
  static constexpr const char* kResource = "PhotonGame";

  // Registers the object's template with the device's realtime client, so that the copy of the
  // peer's object is built when it arrives.
  static void RegisterTemplate();
  // Creates this device's own object in the room, sends "SendMyData" with the profile through
  // it and keeps its view as the manager's; none when not in a room.
  static PhotonGame* SendOpponentData(const std::shared_ptr<User>& profile);

  // The copy of the peer's object on this device, none before it arrives.
  static PhotonGame* PeerCopy();

  // The sender's mirror of a board position into the receiver's frame.
  static BoardPosition ConvertFromOwnerToProxy(BoardPosition position);
  // The side swap of a received winner: anything but OWNER and PROXY becomes NONE.
  static PlayerType SwapWinner(int value);
  // The side swap of a received barrier turn: NONE stays, OWNER becomes PROXY, any other value
  // OWNER.
  static PlayerType SwapTurn(int value);

  engine::net::NetworkView* view = nullptr;

  void Handle(OnExecuteStartGameCommand& e) override;
  void Handle(OnExecutePlaceFigureOnBoardCommand& e) override;
  void Handle(OnExecuteMovePuckCommand& e) override;
  void Handle(OnExecuteChooseIntervenantCommand& e) override;
  void Handle(OnExecuteSwapFigureInInventoryCommand& e) override;
  void Handle(OnExecuteSwapFigureOnBoardCommand& e) override;
  void Handle(OnExecuteChooseFaceOffPuckHolderCommand& e) override;
  void Handle(TryRollBonusDiceEvent& e) override;
  void Handle(TryRerollXDiceEvent& e) override;
  void Handle(TryChangeXDiceEvent& e) override;
  void Handle(OnShowCurrentIntervenantsEvent& e) override;
  void Handle(OnDicesWinnerFound& e) override;
  void Handle(SyncArrowEvent& e) override;
  void Handle(OnSynchStateEvent& e) override;
  void Handle(OnTurnDurationChangedEvent& e) override;
  void Handle(OnExecuteRestartGameCommand& e) override;
  void Handle(OnSyncGameTimer& e) override;
  void Handle(OnGoalerChoice& e) override;
  void Handle(EmoticonEvent& e) override;
  void Handle(OnDicesPanel& e) override;
  void Handle(OnMatchClockEnd& e) override;
  // The forwarder of the OWNER side's dice-error reports.
  void ErrorsDices(PlayerType sender, const std::string& data);
  // A call of the peer as the realtime client hands it to the copy of the peer's object: kept
  // in arrival order and handed on when the state that takes it runs (see Drain).
  void Receive(const engine::net::RemoteCall& call);
  // A call of the peer kept, with the number of the peer's barrier messages that came before it
  // (its step: the flow takes it only once this device has reached as many barriers).
  struct Kept {
    engine::net::RemoteCall call;
    int step = 0;
  };
  // The peer's calls kept and not yet handed on, oldest first.
  const std::deque<Kept>& kept() const { return kept_; }

  const char* TypeName() const override { return "PhotonGame"; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Attach(engine::net::NetworkView& networkView);
  // Whether the state that takes the call runs now: the command's handler, a duel whose rolls
  // began for a verdict, PROXY's running roll once all its dice have ended their rolls here for
  // a click; anything else at once.
  static bool Ready(const engine::net::RemoteCall& call);
  // Hands on the kept calls, oldest first, while the oldest is ready; a call taken by a state
  // waits until this device has reached its step, and is dropped with a warning once this device
  // has passed the step's next barrier without a state taking it.
  void Drain();
  // Checks the call's arguments (against the match as it is now), then executes the command or
  // publishes the event for PROXY.
  void Deliver(const engine::net::RemoteCall& call);
  void Send(const std::string& name, std::vector<engine::net::Argument> arguments);
  // A call whose arguments were refused, or a profile that could not be read.
  static void Desync(const std::string& call, const std::string& why);
  peerchecks::Context CheckContext() const;

  MirellFramework::Subscriptions subscriptions_;
  peerchecks::EmoticonRate emoticonRate_;
  bool forwarderAttached_ = false;
  std::deque<Kept> kept_;
  int peerBarriers_ = 0;
  bool draining_ = false;
};
