/*
 * Shows each side's dice in a row of its own. Match events arrive in the Handle overloads, which
 * create die views in the side's row and pass them to DicesController under the die's id. The
 * controller holds the faces and states of the roll, while the panel owns the rows and makes and
 * destroys what is in them. A roll's start event empties and shows the row, and later events of
 * that roll add to it or go straight to the controller.
 */
#include "match/scene/dices_panel.h"

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/scene/dice_component.h"
#include "match/scene/dices_controller.h"
#include "match/scene/last_made.h"
#include "platform/engine/device.h"

using MirellFramework::SoundManager;
using MirellFramework::TypeOfSound;

namespace {

// Folds every value other than OWNER, NONE included, into PROXY, so that a row and the
// controller's set are picked for the same side.
PlayerType RowSide(PlayerType side) { return side == PlayerType::OWNER ? PlayerType::OWNER : PlayerType::PROXY; }

}  // namespace

DicesPanel* DicesPanel::CurrentOrNull() { return FindPanel<DicesPanel>(); }

DicesPanel* DicesPanel::Create(engine::GameObject* parent) {
  engine::GameObject* root = engine::ui::CreateRect("DicesPanel", parent, {}, {1080, 400});
  auto makeRow = [root](const char* name, engine::Vector2 at, bool vertical) {
    engine::GameObject* row = engine::ui::CreateRect(name, root, at, {1040, 140});
    // The flag decides whether the row gets a layout group at all; the group itself is a
    // horizontal one.
    if (vertical) {
      // The dice keep their own size, side by side from the row's centre.
      auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
      layout->childControlWidth = layout->childControlHeight = false;
      layout->childForceExpandWidth = layout->childForceExpandHeight = false;
      layout->spacing = 4;
      layout->childAlignment = engine::TextAnchor::MiddleCenter;
    }
    return row;
  };
  engine::GameObject* ownerV = makeRow("OwnerDices", {0, -100}, true);
  engine::GameObject* proxyV = makeRow("ProxyDices", {0, 100}, true);
  // These two rows lie at the same positions as the first two, so Awake hides them.
  engine::GameObject* ownerH = makeRow("OwnerDicesAlt", {0, -100}, false);
  engine::GameObject* proxyH = makeRow("ProxyDicesAlt", {0, 100}, false);
  // Set before the panel wakes, as the scene sets them.
  root->SetActive(false);
  auto* panel = root->AddComponent<DicesPanel>();
  panel->ownerVerticalLayoutPanel = ownerV;
  panel->proxyVerticalLayoutPanel = proxyV;
  panel->ownerHorizontalLayoutPanel = ownerH;
  panel->proxyHorizontalLayoutPanel = proxyH;
  // Awake runs from here and copies the row fields into the current ones. Activated before the
  // assignments, the panel would keep null rows and CreateDice would return null for both sides.
  root->SetActive(true);
  return panel;
}

void DicesPanel::Awake() {
  // Takes the place of the panel's canvas lookup.
  currentOwnerDicesPanel = ownerVerticalLayoutPanel;
  currentProxyDicesPanel = proxyVerticalLayoutPanel;
  if (ownerHorizontalLayoutPanel) ownerHorizontalLayoutPanel->SetActive(false);
  if (proxyHorizontalLayoutPanel) proxyHorizontalLayoutPanel->SetActive(false);
  LastMade<DicesPanel>::Set(this);
  // Subscribed and hidden from creation, so that a roll begun in the frame the panel is made
  // shows (hiding the rows later would stop the dice being shown).
  Subscribe();
  if (currentOwnerDicesPanel) currentOwnerDicesPanel->SetActive(false);
  if (currentProxyDicesPanel) currentProxyDicesPanel->SetActive(false);
}

void DicesPanel::Start() {}

void DicesPanel::OnDestroy() {
  // Events stop before the panel is forgotten, so none reaches it while it is being torn down.
  Unsubscribe();
  LastMade<DicesPanel>::Forget(this);
}

void DicesPanel::Subscribe() {
  subscriptions_.Subscribe<BeginDicesRollEvent>(this);
  subscriptions_.Subscribe<RollBonusDiceEvent>(this);
  subscriptions_.Subscribe<RerollXDiceEvent>(this);
  subscriptions_.Subscribe<ChangeXDiceEvent>(this);
  subscriptions_.Subscribe<HideDicesEvent>(this);
  subscriptions_.Subscribe<RemoveDiceEvent>(this);
  subscriptions_.Subscribe<UpdateXDiceBonusValuesEvent>(this);
}

void DicesPanel::Unsubscribe() { subscriptions_.Clear(); }

engine::GameObject* DicesPanel::Row(PlayerType side) const {
  return side == PlayerType::OWNER ? currentOwnerDicesPanel.Get() : currentProxyDicesPanel.Get();
}

// Null when the side has no row; the handlers then attach no view but still tell the controller
// about the clicked die.
DiceComponent* DicesPanel::CreateDice(PlayerType side) {
  engine::GameObject* row = Row(side);
  if (!row) return nullptr;
  return DiceComponent::Create(row);
}

DiceComponent* DicesPanel::CreateOwnerDice() { return CreateDice(PlayerType::OWNER); }
DiceComponent* DicesPanel::CreateProxyDice() { return CreateDice(PlayerType::PROXY); }

int DicesPanel::ViewCount(PlayerType side) const {
  engine::GameObject* row = Row(RowSide(side));
  if (!row) return 0;
  int n = 0;
  for (engine::GameObject* child : row->children())
    if (child->IsAlive() && child->GetComponent<DiceComponent>()) ++n;
  return n;
}

// The controller lets go of its views first, so that it does not hold on to ones being destroyed
// below.
void DicesPanel::ClearDices(PlayerType side) {
  if (DicesController* controller = DicesController::Instance()) controller->ClearView(side);
  engine::GameObject* row = Row(side);
  if (!row) return;
  // A copy, so that destroying children cannot disturb the list being walked.
  std::vector<engine::GameObject*> children = row->children();
  for (engine::GameObject* child : children)
    if (child->GetComponent<DiceComponent>()) engine::Destroy(child);
  // Adding a die does not show the row again; the roll start handler does that.
  row->SetActive(false);
}

void DicesPanel::Handle(BeginDicesRollEvent& e) {
  engine::LogError("BeginDicesRollEvent " + ToString(e.playerType));
  SoundManager::PlaySound(TypeOfSound::DiceThrow5, 1, 1);
  PlayerType side = RowSide(e.playerType);
  ClearDices(side);
  // Must follow ClearDices, which leaves the row inactive.
  if (engine::GameObject* row = Row(side)) row->SetActive(true);
  DicesController* controller = DicesController::Instance();
  if (!controller) return;
  // The dice have to be in the controller before this event is sent, as views are made just for
  // those it returns: three dice give three views, none leaves the row shown but empty.
  std::vector<DiceResult> dices = controller->GetDices(side);
  engine::LogError(std::string("Dices to show ") + (side == PlayerType::OWNER ? "OWNER " : "PROXY ") + ToString(e.playerType) +
                   " " + std::to_string(dices.size()));
  for (const DiceResult& die : dices)
    if (DiceComponent* view = CreateDice(side)) controller->AppendView(side, die.id, view);
}

void DicesPanel::Handle(RollBonusDiceEvent& e) {
  SoundManager::PlaySound(TypeOfSound::DiceThrow4, 1, 1);
  PlayerType side = RowSide(e.playerType);
  DicesController* controller = DicesController::Instance();
  if (!controller) return;
  // Two dice are involved: the view is for the added die, while the call after it concerns the die
  // whose click brought it.
  if (DiceComponent* view = CreateDice(side)) controller->AppendView(side, e.dice.id, view);
  controller->SetRollBonusDice(side, e.clickedDice.id);
}

void DicesPanel::Handle(RerollXDiceEvent& e) {
  engine::LogInfo("<color=green>RerollXDiceEvent PANEL for </color>" + ToString(e.playerType) + ":" + ToString(e.diceResult.dice) +
                  std::to_string(e.diceResult.id));
  SoundManager::PlaySound(TypeOfSound::DiceThrow2, 1, 1);
  // Without a new result there is no die to show, so the reroll ends with the sound.
  if (!e.newdiceResult) return;
  PlayerType side = RowSide(e.playerType);
  DicesController* controller = DicesController::Instance();
  if (!controller) return;
  // The new die gets its own view under its own id; the old die's id goes to the controller
  // afterwards.
  if (DiceComponent* view = CreateDice(side)) controller->AppendView(side, e.newdiceResult->id, view);
  controller->SetXDiceReroll(side, e.diceResult.id);
}

void DicesPanel::Handle(ChangeXDiceEvent& e) {
  if (DicesController* controller = DicesController::Instance()) controller->ChangeXDice(RowSide(e.playerType), e.diceResult.id);
}

// This destroys the views as well as hiding the row, so showing dice again takes a new roll start.
void DicesPanel::Handle(HideDicesEvent& e) { ClearDices(RowSide(e.playerType)); }

void DicesPanel::Handle(RemoveDiceEvent& e) {
  if (DicesController* controller = DicesController::Instance()) controller->RemoveView(e.playerType, e.diceToRemove.id);
}
