#pragma once
// Turns fifteen of the game's events into custom events of the analytics service, each with one
// named value. A component of the application object, so it lives while the menus and the match
// run; it subscribes when it wakes and unsubscribes when it is destroyed.

#include "backend/shop_events.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "match/flow/match_events.h"
#include "platform/engine/object.h"

class JekFiguresAnalytics : public engine::Behaviour,
                            public MirellFramework::IEventHandler<MirellFramework::OnGotoPanel>,
                            public MirellFramework::IEventHandler<OnCheckShopItem>,
                            public MirellFramework::IEventHandler<MirellFramework::OnIncompleteShop>,
                            public MirellFramework::IEventHandler<OnShopEvent>,
                            public MirellFramework::IEventHandler<MirellFramework::OnFirstTimePlaying>,
                            public MirellFramework::IEventHandler<MirellFramework::OnOpenStarterPack>,
                            public MirellFramework::IEventHandler<MirellFramework::OnStarterPackFinish>,
                            public MirellFramework::IEventHandler<MirellFramework::OnFirstGameLaunched>,
                            public MirellFramework::IEventHandler<MirellFramework::OnPlaceFirstFigure>,
                            public MirellFramework::IEventHandler<MirellFramework::OnFirstMatchStart>,
                            public MirellFramework::IEventHandler<MirellFramework::OnFirstGoal>,
                            public MirellFramework::IEventHandler<MirellFramework::OnFirstGoalTaken>,
                            public MirellFramework::IEventHandler<MirellFramework::OnFirstTimeSwap>,
                            public MirellFramework::IEventHandler<MirellFramework::OnEndedTutorial>,
                            public MirellFramework::IEventHandler<ErrorEvents> {
 public:
  void Handle(MirellFramework::OnGotoPanel& e) override;
  // Only entries paid with real money.
  void Handle(OnCheckShopItem& e) override;
  void Handle(MirellFramework::OnIncompleteShop& e) override;
  // Only the close step of a pack opening.
  void Handle(OnShopEvent& e) override;
  void Handle(MirellFramework::OnFirstTimePlaying& e) override;
  void Handle(MirellFramework::OnOpenStarterPack& e) override;
  void Handle(MirellFramework::OnStarterPackFinish& e) override;
  void Handle(MirellFramework::OnFirstGameLaunched& e) override;
  void Handle(MirellFramework::OnPlaceFirstFigure& e) override;
  void Handle(MirellFramework::OnFirstMatchStart& e) override;
  void Handle(MirellFramework::OnFirstGoal& e) override;
  void Handle(MirellFramework::OnFirstGoalTaken& e) override;
  void Handle(MirellFramework::OnFirstTimeSwap& e) override;
  void Handle(MirellFramework::OnEndedTutorial& e) override;
  void Handle(ErrorEvents& e) override;

  const char* TypeName() const override { return "JekFiguresAnalytics"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  template <class E>
  void SubscribeOne(bool on);
  void SubscribeAll(bool on);
  MirellFramework::Subscriptions subscriptions_;
};
