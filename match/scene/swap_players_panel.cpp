/*
 * Handles the swap phase, from the event that opens it to the command that ends it.
 * ReadyToSwapPlayersEvent fixes the side allowed to swap and normally opens the panel. A slot drag
 * then arrives through TryToSwapPlayers and a skip through the button; both leave as a
 * SwapFigureOnBoardCommand, and the resulting swap events close the panel. The bench icon works
 * beside it through the drag state of the board panel, and opens the figure chooser instead of
 * sending a command.
 */
#include "match/scene/swap_players_panel.h"

#include <memory>

#include "framework/core/resources_cache.h"
#include "framework/services/text_translator.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/last_made.h"
#include "match/scene/player_position.h"
#include "match/scene/player_positions_panel.h"

namespace {

// Announces and executes the swap in one call. A pair of NONE positions stands for a skipped swap.
void SendSwap(SwapPlayersPanel* sender, PlayerType side, BoardPosition pos1, BoardPosition pos2) {
  AnnounceAndExecute<OnExecuteSwapFigureOnBoardCommand>(sender, std::make_shared<SwapFigureOnBoardCommand>(side, pos1, pos2));
}

}  // namespace

// ---------------------------------------------------------------- swap panel

SwapPlayersPanel* SwapPlayersPanel::CurrentOrNull() { return FindPanel<SwapPlayersPanel>(); }

SwapPlayersPanel* SwapPlayersPanel::Create(engine::GameObject* parent) {
  using MirellFramework::ResourcesCache;
  // Bottom left of the board, clear of OWNER's goal and defenders; the bench icon is on the right.
  engine::GameObject* root = engine::ui::CreateRect("SwapPlayersPanel", parent, {-330, -615}, {300, 110});
  // Kept inactive until skipButton is assigned, because Awake attaches the click listener to it;
  // with the button still null the skip would never respond.
  root->SetActive(false);
  auto* skip = engine::ui::CreateButton("SkipButton", root, "", {}, {300, 110});
  if (auto* image = skip->gameObject()->GetComponent<engine::Image>()) {
    if (auto sprite = ResourcesCache::Load<engine::Sprite>("SwapPanel/skip")) {
      image->sprite = sprite;
      image->color = engine::Color::White();
    }
  }
  // The button is created with an empty label, and its text comes from the translation key here.
  if (engine::GameObject* label = skip->gameObject()->Find("Text"))
    if (auto* text = label->GetComponent<engine::Text>()) {
      MirellFramework::TextExtensions::Translate(text, "swap_btn_skip");
      text->color = engine::Color::White();
      text->fontSize = 40;
    }
  auto* panel = root->AddComponent<SwapPlayersPanel>();
  panel->skipButton = skip;
  root->SetActive(true);
  return panel;
}

void SwapPlayersPanel::Awake() {
  Panel::Awake();
  LastMade<SwapPlayersPanel>::Set(this);
  engine::LogInfo("<color=red> Swap players panel open</color>");
  // The subscriptions stay in place while the panel is closed, since it is an event that opens it;
  // they end only in OnDestroy.
  subscriptions_.Subscribe<ReadyToSwapPlayersEvent>(this);
  subscriptions_.Subscribe<SwapFigureInInventoryEvent>(this);
  subscriptions_.Subscribe<SwapFigureOnBoardEvent>(this);
  subscriptions_.Subscribe<EndGameEvent>(this);
  subscriptions_.Subscribe<OnGameResetEvent>(this);
  if (skipButton) skipButton->onClick.AddListener([this] { OnSkipButtonClicked(); });
  Close();
}

void SwapPlayersPanel::OnDestroy() {
  subscriptions_.Clear();
  LastMade<SwapPlayersPanel>::Forget(this);
}

// Accepts a swap only while the game is on, for two different slots that both belong to the
// swapping side and hold the same figure type. Any refusal returns false before position1 and
// position2 change, so they still name the last swap sent.
bool SwapPlayersPanel::TryToSwapPlayers(PlayerPosition* first, PlayerPosition* second) {
  if (_endGame) {
    engine::LogInfo("Debug==>TryToSwapPlayers() tried to swap but not end game");
    return false;
  }
  if (!first || !second) return false;
  const PlayerType side1 = GameCore::GameGetPlayerType(first->position());
  const PlayerType side2 = GameCore::GameGetPlayerType(second->position());
  const std::string notOwn = "Debug==>TryToSwapPlayers() position is not own by " + ToString(_playerType);
  if (side1 != _playerType) {
    engine::LogInfo(notOwn + " : position 1 =>" + ToString(side1));
    return false;
  }
  if (side2 != _playerType) {
    engine::LogInfo(notOwn + ": position 2 =>" + ToString(side2));
    return false;
  }
  if (first == second) {
    engine::LogInfo("Debug==>TryToSwapPlayers() tried to swap same position player");
    return false;
  }
  if (GameCore::GameGetFigureType(first->position()) != GameCore::GameGetFigureType(second->position())) {
    engine::LogInfo("Debug==>TryToSwapPlayers() tried to swap same position type");
    return false;
  }
  // DoSwap takes its slots from these members, so they must be set before the call.
  position1 = first;
  position2 = second;
  DoSwap();
  return true;
}

// Tests only that both slots still exist; side and figure type are checked in TryToSwapPlayers.
void SwapPlayersPanel::DoSwap() {
  PlayerPosition* first = position1.Get();
  PlayerPosition* second = position2.Get();
  if (!first || !second) return;
  engine::LogInfo("Swap " + ToString(first->position()) + " with " + ToString(second->position()));
  SendSwap(this, _playerType, first->position(), second->position());
}

void SwapPlayersPanel::OnSkipButtonClicked() {
  SendSwap(this, _playerType, BoardPosition::NONE, BoardPosition::NONE);
  Close();
}

void SwapPlayersPanel::OnConfirmButtonClicked() {
  DoSwap();
  Close();
}

void SwapPlayersPanel::OnCancelButtonClicked() {
  // The highlights go first, while the references still lead to the slots. The panel itself stays
  // open, so the player can choose again or skip.
  if (PlayerPosition* p = position1.Get()) p->SetHighlight(false);
  if (PlayerPosition* p = position2.Get()) p->SetHighlight(false);
  position1 = nullptr;
  position2 = nullptr;
  if (FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull()) chooser->Hide();
}

void SwapPlayersPanel::Handle(ReadyToSwapPlayersEvent& e) {
  // The opponent's swap phase is ignored here, except in local test mode, where this device plays
  // both sides.
  if (e.playerType == PlayerType::PROXY && !GameConfiguration::localTestMode()) return;
  // The side is taken in a tutorial step too, whose imposed drag comes here as a board swap.
  _playerType = e.playerType;
  position1 = nullptr;
  position2 = nullptr;
  // A tutorial step imposes the slot to drag: no skip then.
  if (e.presetPosition == BoardPosition::NONE) Open();
}

// Neither handler looks at the side, so a swap by either player closes the panel.
void SwapPlayersPanel::Handle(SwapFigureInInventoryEvent&) { Close(); }
void SwapPlayersPanel::Handle(SwapFigureOnBoardEvent&) { Close(); }
// Blocks TryToSwapPlayers until a game reset clears the flag.
void SwapPlayersPanel::Handle(EndGameEvent&) { _endGame = true; }
void SwapPlayersPanel::Handle(OnGameResetEvent&) { _endGame = false; }

// ---------------------------------------------------------------- bench icon

void SwapIconPanel::Awake() {
  // A button assigned beforehand is kept; otherwise the one on this object is used.
  if (!inventoryButton) inventoryButton = gameObject()->GetComponent<engine::Button>();
  if (inventoryButton) inventoryButton->onClick.AddListener([this] { OpenInventory(); });
  // Looked up once, so the board panel must be findable by now. If it is null, hovering and
  // tapping do nothing.
  playerPositionsPanel = PlayerPositionsPanel::CurrentOrNull();
}

void SwapIconPanel::OnPointerEnter(engine::PointerEventData&) {
  engine::LogInfo("Debug==>SwapIconPanel - Enter pointer");
  if (!playerPositionsPanel) return;
  // Set on every hover, but the chooser opens only if a slot is being dragged, and for that slot.
  playerPositionsPanel->dragToOpenInventory = true;
  if (PlayerPosition* dragged = playerPositionsPanel->dragSelectedStartPosition.Get())
    if (FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull())
      chooser->ShowOwnedFiguresList(PlayerType::OWNER, dragged, true);
}

void SwapIconPanel::OnPointerExit(engine::PointerEventData&) {
  // Leaving the icon clears the flag only; a chooser already opened is not hidden here.
  if (playerPositionsPanel) playerPositionsPanel->dragToOpenInventory = false;
  engine::LogInfo("Debug==>SwapIconPanel - Exit pointer");
}

void SwapIconPanel::OpenInventory() {
  engine::LogInfo("Debug==>SwapIconPanel - Clicked");
  if (!playerPositionsPanel) return;
  playerPositionsPanel->dragToOpenInventory = true;
  // A tap has no dragged slot, so the lifted puck holder's slot is passed; the reference may be
  // null when none is lifted.
  if (FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull())
    chooser->ShowOwnedFiguresList(PlayerType::OWNER, playerPositionsPanel->firstPlayerPosition.Get(), true);
}
