/*
 * Declares a behaviour that receives dispatcher events through typed Handle overloads, chosen at
 * compile time by the event's class. The engine drives its lifetime through Awake, Start and
 * OnDestroy, and the registrations are kept together in one Subscriptions member. SubscribeTo is a
 * private template that is only declared here, so its body has to be visible wherever it is
 * instantiated. Two of the handlers, for the synch state and the game timer, have empty bodies in
 * the class itself, so those events produce no output.
 */
#pragma once
// A diagnostic component: one line of the diagnostic game log for each announced match command
// and for a set of match events, and a save of the log every 30 s. It only observes.

#include <any>
#include <string>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/flow/match_events.h"
#include "match/scene/game_timer.h"
#include "match/scene/scene_events.h"
#include "platform/engine/object.h"

// An event type takes part through a pair: the IEventHandler base in this list and the matching
// Handle override below. The override keyword ties them together, so a Handle whose base was
// removed no longer compiles. Inheriting a base does not by itself request delivery; that is the
// job of a subscription for the same event type. Handlers get the event by non-const reference, so
// a change made in one could be seen by whoever handles the same object next; they must read it
// and leave it as it was.
class MonitorDebug : public engine::Behaviour,
                     public MirellFramework::IEventHandler<OnExecuteStartGameCommand>,
                     public MirellFramework::IEventHandler<OnExecutePlaceFigureOnBoardCommand>,
                     public MirellFramework::IEventHandler<OnExecuteMovePuckCommand>,
                     public MirellFramework::IEventHandler<OnExecuteChooseIntervenantCommand>,
                     public MirellFramework::IEventHandler<OnExecuteSwapFigureInInventoryCommand>,
                     public MirellFramework::IEventHandler<OnExecuteSwapFigureOnBoardCommand>,
                     public MirellFramework::IEventHandler<OnExecuteChooseFaceOffPuckHolderCommand>,
                     public MirellFramework::IEventHandler<OnExecuteRestartGameCommand>,
                     public MirellFramework::IEventHandler<TryRollBonusDiceEvent>,
                     public MirellFramework::IEventHandler<TryRerollXDiceEvent>,
                     public MirellFramework::IEventHandler<TryChangeXDiceEvent>,
                     public MirellFramework::IEventHandler<OnShowCurrentIntervenantsEvent>,
                     public MirellFramework::IEventHandler<OnDicesWinnerFound>,
                     public MirellFramework::IEventHandler<OnTurnDurationChangedEvent>,
                     public MirellFramework::IEventHandler<OnDicesPanel>,
                     public MirellFramework::IEventHandler<SyncArrowEvent>,
                     public MirellFramework::IEventHandler<OnGoalerChoice>,
                     public MirellFramework::IEventHandler<EmoticonEvent>,
                     public MirellFramework::IEventHandler<OnPlayingGameWithAI>,
                     public MirellFramework::IEventHandler<EndGameEvent>,
                     public MirellFramework::IEventHandler<OnSynchStateEvent>,
                     public MirellFramework::IEventHandler<OnSyncGameTimer> {
 public:
  // An event's sender as text: its name, or empty when it has none.
  static std::string SenderText(const std::any& sender);

  void Handle(OnExecuteStartGameCommand& e) override;
  void Handle(OnExecutePlaceFigureOnBoardCommand& e) override;
  void Handle(OnExecuteMovePuckCommand& e) override;
  void Handle(OnExecuteChooseIntervenantCommand& e) override;
  void Handle(OnExecuteSwapFigureInInventoryCommand& e) override;
  void Handle(OnExecuteSwapFigureOnBoardCommand& e) override;
  void Handle(OnExecuteChooseFaceOffPuckHolderCommand& e) override;
  void Handle(OnExecuteRestartGameCommand& e) override;
  void Handle(TryRollBonusDiceEvent& e) override;
  void Handle(TryRerollXDiceEvent& e) override;
  void Handle(TryChangeXDiceEvent& e) override;
  void Handle(OnShowCurrentIntervenantsEvent& e) override;
  void Handle(OnDicesWinnerFound& e) override;
  void Handle(OnTurnDurationChangedEvent& e) override;
  void Handle(OnDicesPanel& e) override;
  void Handle(SyncArrowEvent& e) override;
  void Handle(OnGoalerChoice& e) override;
  void Handle(EmoticonEvent& e) override;
  void Handle(OnPlayingGameWithAI& e) override;
  void Handle(EndGameEvent& e) override;
  void Handle(OnSynchStateEvent&) override {}
  void Handle(OnSyncGameTimer&) override {}
  const char* TypeName() const override { return "MonitorDebug"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  template <class E>
  void SubscribeTo();
  MirellFramework::Subscriptions subscriptions_;
};
