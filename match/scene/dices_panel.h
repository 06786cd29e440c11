#pragma once
// The dice area of the head-up display: a row of die views for each side. A side's roll rebuilds
// its row with one view per die held by the dice controller; a bonus die or a rerolled die gets a
// new view; marks and changes of dice go on to the controller.

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/ui/panel.h"
#include "match/flow/match_events.h"

class DiceComponent;

// The view of `diceToRemove` lets go of its die (the view stays in the row).
class RemoveDiceEvent : public MirellFramework::Event {
 public:
  RemoveDiceEvent(PlayerType p, DiceResult d) : playerType(p), diceToRemove(d) {}
  PlayerType playerType;
  DiceResult diceToRemove;
};

// Received and ignored.
class UpdateXDiceBonusValuesEvent : public MirellFramework::Event {};

class DicesPanel : public MirellFramework::UI::Panel,
                   public MirellFramework::IEventHandler<BeginDicesRollEvent>,
                   public MirellFramework::IEventHandler<RollBonusDiceEvent>,
                   public MirellFramework::IEventHandler<RerollXDiceEvent>,
                   public MirellFramework::IEventHandler<ChangeXDiceEvent>,
                   public MirellFramework::IEventHandler<HideDicesEvent>,
                   public MirellFramework::IEventHandler<RemoveDiceEvent>,
                   public MirellFramework::IEventHandler<UpdateXDiceBonusValuesEvent> {
 public:
  engine::Ref<engine::GameObject> ownerVerticalLayoutPanel, proxyVerticalLayoutPanel;
  engine::Ref<engine::GameObject> ownerHorizontalLayoutPanel, proxyHorizontalLayoutPanel;
  engine::Ref<engine::GameObject> currentOwnerDicesPanel, currentProxyDicesPanel;

  DiceComponent* CreateOwnerDice();
  DiceComponent* CreateProxyDice();

  void Handle(BeginDicesRollEvent& e) override;
  void Handle(RollBonusDiceEvent& e) override;
  void Handle(RerollXDiceEvent& e) override;
  void Handle(ChangeXDiceEvent& e) override;
  void Handle(HideDicesEvent& e) override;
  void Handle(RemoveDiceEvent& e) override;
  void Handle(UpdateXDiceBonusValuesEvent& e) override {}

  // The number of die views in a side's row.
  int ViewCount(PlayerType side) const;

  // The panel of the match scene's interface manager, else the one made last on this device.
  static DicesPanel* CurrentOrNull();
  // Builds the panel and its rows under `parent`.
  static DicesPanel* Create(engine::GameObject* parent);

  const char* TypeName() const override { return "DicesPanel"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ClearDices(PlayerType side);
  engine::GameObject* Row(PlayerType side) const;
  DiceComponent* CreateDice(PlayerType side);
  void Subscribe();
  void Unsubscribe();
  MirellFramework::Subscriptions subscriptions_;
};
