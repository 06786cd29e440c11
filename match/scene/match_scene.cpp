/*
 * Builds the whole object tree of a match in one pass: arena pictures, scene manager, dice, clock,
 * panels, modal canvas and, at the end, the interface manager. Most panels are created under the
 * match canvas and not kept; GameUIManager picks them up in its closing scan, so a panel added
 * after that scan is not in it. The arena's animation component is the state shared by hand, given
 * to both the scene manager and the players' presentation. Two managers are built inactive and
 * switched on once their fields are filled.
 */
#include "match/scene/match_scene.h"

#include <memory>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/ui/modal_window.h"
#include "match/scene/dices_controller.h"
#include "match/scene/dices_panel.h"
#include "match/scene/emoticons_panel.h"
#include "match/scene/end_game_presentation_panel.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/game_message_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "match/scene/game_ui_manager.h"
#include "match/scene/goaler_player_panel.h"
#include "match/scene/leave_game_window.h"
#include "match/scene/main_hud_panel.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/players_presentation_panel.h"
#include "match/scene/swap_players_panel.h"
#include "match/scene/tutorial_message_panel.h"
#include "platform/ui/ui.h"

namespace {

// Makes an empty rectangle that fills its parent, so a panel created inside lays itself out
// against the parent's full area.
engine::GameObject* Place(const char* name, engine::GameObject* parent) {
  engine::GameObject* place = engine::ui::CreateRect(name, parent);
  place->rectTransform().Stretch();
  return place;
}

// The arena pictures fill the reference canvas; the zoom scales the whole arena about its centre.
void AddArenaClips(engine::Animation* animation) {
  using engine::TweenProperty;
  // Shrinks the arena from 1.35 to its laid-out size, so a width of 1080 starts at 1458. Both axes
  // use the same values and easing, which keeps the proportions throughout.
  animation->AddClip(engine::AnimationClip::Builder(kArenaZoomIn)
                         .Tween("", TweenProperty::ScaleX, 1.35f, 1.0f, 0, 1.2f, engine::Ease::OutCubic)
                         .Tween("", TweenProperty::ScaleY, 1.35f, 1.0f, 0, 1.2f, engine::Ease::OutCubic)
                         .Build(),
                     kArenaZoomIn);
  // Grows the arena from 1.0 to 1.2 (1080 wide becomes 1296). It starts at the scale where the
  // other clip ends, so playing it afterwards causes no jump, and neither clip goes below 1.0,
  // which would bare the edges.
  animation->AddClip(engine::AnimationClip::Builder(kArenaZoomOut)
                         .Tween("", TweenProperty::ScaleX, 1.0f, 1.2f, 0, 1.0f, engine::Ease::InOutCubic)
                         .Tween("", TweenProperty::ScaleY, 1.0f, 1.2f, 0, 1.0f, engine::Ease::InOutCubic)
                         .Build(),
                     kArenaZoomOut);
}

// The goal lights under the head-up display, which holds the two sides' turn countdowns.
void BuildHeadUpDisplay(engine::GameObject* hud) {
  // Created first so that the lights lie beneath the panel; swapping the two calls would put them
  // over it.
  VFXManagerGame::Create(hud);
  MainHUDPanel::Create(hud);
}

}  // namespace

// With arenaZoom false the animation component is still added and handed on, but it has no clips
// from here. The modal canvas and the interface manager are not stored in the result.
MatchSceneObjects BuildMatchScene(bool arenaZoom) {
  using engine::ui::CreateImage;
  MatchSceneObjects objects;

  engine::Canvas* arenaCanvas = engine::ui::CreateCanvas("ArenaCanvas", -10, false);
  objects.arenaCanvas = arenaCanvas->gameObject();
  // The picture is as tall as the taller screen shape; the reference canvas shows its middle.
  engine::Image* arena = CreateImage("Arena", objects.arenaCanvas, engine::Color::White(), {}, {1080, 2340});
  // Centred at 660 and 600 tall, this strip spans 360 to 960 above the middle; the bottom one
  // mirrors it, leaving 720 units between them.
  engine::Image* top = CreateImage("top", arena->gameObject(), engine::Color::White(), {0, 660}, {1080, 600});
  engine::Image* bottom = CreateImage("bottom", arena->gameObject(), engine::Color::White(), {0, -660}, {1080, 600});
  // The backdrop must not catch touches.
  for (engine::Image* part : {arena, top, bottom}) part->raycastTarget = false;
  engine::GameObject* rink = CreateImage("IceRink", arena->gameObject(), engine::Color(0.93f, 0.97f, 1, 0.35f), {}, {900, 1300})
                                 ->gameObject();
  // Starts hidden; the scene manager gets the reference below and can show it.
  rink->SetActive(false);
  auto* arenaAnimation = arena->gameObject()->AddComponent<engine::Animation>();
  if (arenaZoom) AddArenaClips(arenaAnimation);

  engine::Canvas* canvas = engine::ui::CreateCanvas("MatchCanvas");
  objects.canvas = canvas->gameObject();
  engine::GameObject* manager = engine::GameObject::Create("GameSceneManager");
  // Kept inactive until the scene name and arena references are set, so the component never
  // becomes active with them unfilled.
  manager->SetActive(false);
  objects.scene = manager->AddComponent<GameSceneManager>();
  objects.scene->_sceneName = "Game";
  objects.scene->_arenaImage = arena;
  objects.scene->_iceRink = rink;
  objects.scene->_arenaAnimationComponent = arenaAnimation;
  manager->SetActive(true);
  objects.dice = engine::GameObject::Create("DicesController")->AddComponent<DicesController>();
  // Exists before the head-up display is built, but is not passed to it here.
  objects.timer = engine::GameObject::Create("GameTimer")->AddComponent<GameTimer>();

  // The places the board, the chooser, the dice, the head-up display and the messages fill.
  engine::GameObject* board = Place("Board", objects.canvas);
  PlayerPositionsPanel::Create(board);
  FigureSelectionPanel::Create(Place("Chooser", objects.canvas));
  engine::GameObject* hud = Place("HUD", objects.canvas);
  BuildHeadUpDisplay(hud);
  engine::GameObject* dice = Place("Dice", objects.canvas);
  DicesPanel::Create(dice);
  engine::GameObject* messages = Place("Messages", objects.canvas);
  GameMessagePanel::Create(messages);
  UserMessagePanel::Create(messages);
  EmoticonsPanel::Create(objects.canvas);
  LeaveGameWindow::Create(objects.canvas);
  GoalerPlayerPanel::Create(objects.canvas);
  SwapPlayersPanel::Create(objects.canvas);
  PlayersPresentationPanel* presentation = PlayersPresentationPanel::Create(objects.canvas);
  presentation->_arenaAnimationComponent = arenaAnimation;
  EndGamePresentationPanel::Create(objects.canvas);
  TutorialMessagePanel::Create(objects.canvas);

  engine::ui::CreateCanvas(GameUIManager::kModalWindowCanvas, 50);
  // Last: it finds the panels and the modal canvas of the scene.
  engine::GameObject* interface = engine::GameObject::Create("GameUIManager");
  interface->SetActive(false);
  auto* ui = interface->AddComponent<GameUIManager>();
  // The window of the result's league change.
  ui->_modalWindowTemplates = {MirellFramework::UI::MakeModalWindowTemplate("PopupModalWindow")};
  interface->SetActive(true);
  // Runs after activation, when every panel above has been created.
  ui->ScanForPanels();
  return objects;
}
