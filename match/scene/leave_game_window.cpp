/*
 * Builds the quit button with its question window and carries out a confirmed quit. The quit
 * button opens the window; "no" hides it again, and "yes" runs OnLeavingGame, which settles a
 * ranked match and then executes LeaveGameCommand. The backend is reached through the callbacks in
 * ModelLinks, each tested before its call because it may be unset. The end of a game hides the
 * quit button and a reset brings it back.
 */
#include "match/scene/leave_game_window.h"

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_commands.h"
#include "match/flow/match_facts.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "match/scene/last_made.h"
#include "platform/ui/ui.h"

namespace {

using MirellFramework::ResourcesCache;

void Press() { flow::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1); }

// The button is created with an empty caption, and the real one is set by Translate from a key in
// its "Text" child. Both answers of the window are made here, so they share size, colour and font
// size.
engine::Button* WindowButton(const char* name, engine::GameObject* parent, const char* key, engine::Vector2 at,
                             const char* sprite) {
  engine::Button* button = engine::ui::CreateButton(name, parent, "", at, {340, 120});
  if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
    image->sprite = ResourcesCache::Load<engine::Sprite>(sprite);
    image->color = engine::Color::White();
  }
  if (engine::GameObject* label = button->gameObject()->Find("Text"))
    if (auto* text = label->GetComponent<engine::Text>()) {
      MirellFramework::TextExtensions::Translate(text, key);
      text->color = engine::Color::White();
      text->fontSize = 44;
    }
  return button;
}

}  // namespace

LeaveGameWindow* LeaveGameWindow::CurrentOrNull() { return FindPanel<LeaveGameWindow>(); }

LeaveGameWindow* LeaveGameWindow::Create(engine::GameObject* parent) {
  engine::GameObject* root = engine::ui::CreateRect("LeaveGameWindow", parent);
  root->rectTransform().Stretch();
  // The quit button in the free top corner, beside the opponent's strip.
  engine::GameObject* top = engine::ui::CreateRect("Top", root, {}, {1080, 400});
  engine::RectTransform& rt = top->rectTransform();
  // With anchor and pivot both at the top centre, the 400 high strip hangs from the top edge on
  // any screen height. Its centre lies 200 below the edge, so the button at y 130 is centred 70
  // below it.
  rt.anchorMin = rt.anchorMax = {0.5f, 1.0f};
  rt.pivot = {0.5f, 1.0f};
  engine::Button* quit = engine::ui::CreateButton("LeaveGameButton", top, "", {475, 130}, {100, 100});
  quit->transition = engine::Button::Transition::ColorTint;
  if (auto* image = quit->gameObject()->GetComponent<engine::Image>()) {
    image->sprite = ResourcesCache::Load<engine::Sprite>("LeaveGame/quitButton");
    image->color = engine::Color::White();
  }
  // The window: a dim layer over the whole screen and a card with the question.
  engine::GameObject* window = engine::ui::CreateRect("MessageWindow", root);
  window->rectTransform().Stretch();
  auto* dim = engine::ui::CreateImage("Dim", window, engine::Color(0, 0, 0, 0.6f));
  dim->rectTransform().Stretch();
  auto* card = engine::ui::CreateImage("Card", window, engine::Color::White(), {0, 40}, {900, 620});
  card->sprite = ResourcesCache::Load<engine::Sprite>("LeaveGame/window");
  auto* title = engine::ui::CreateText("Title", card->gameObject(), "", 56, {0, 220}, {800, 90});
  title->alignment = engine::TextAnchor::MiddleCenter;
  title->color = engine::Color::White();
  MirellFramework::TextExtensions::Translate(title, "quitGame_txt_title");
  auto* message = engine::ui::CreateText("Message", card->gameObject(), "", 40, {0, 40}, {800, 240});
  message->alignment = engine::TextAnchor::MiddleCenter;
  message->color = engine::Color::White();
  // The ranked and the ordinary message share this 800 by 240 box in every language, so the text
  // size adapts to the length.
  message->resizeTextForBestFit = true;
  engine::Button* yes = WindowButton("ButtonYes", card->gameObject(), "quitGame_btn_yes", {-190, -200}, "LeaveGame/buttonYes");
  engine::Button* no = WindowButton("ButtonNo", card->gameObject(), "quitGame_btn_no", {190, -200}, "LeaveGame/buttonNo");
  window->SetActive(false);
  // The root stays inactive until the fields below are set. Awake runs at the SetActive(true)
  // further down and connects just the buttons it finds then.
  root->SetActive(false);
  auto* panel = root->AddComponent<LeaveGameWindow>();
  panel->_leaveGameGame = quit;
  panel->_messageWindow = window;
  panel->_buttonYes = yes;
  panel->_buttonNo = no;
  panel->_message = message;
  root->SetActive(true);
  return panel;
}

void LeaveGameWindow::Awake() {
  Panel::Awake();
  // Makes the window reachable through CurrentOrNull even when the interface manager has no panel
  // of this kind.
  LastMade<LeaveGameWindow>::Set(this);
  if (_buttonYes) _buttonYes->onClick.AddListener([this] { OnLeavingGame(); });
  if (_buttonNo) _buttonNo->onClick.AddListener([this] { HideMessageWindow(); });
  if (_leaveGameGame) _leaveGameGame->onClick.AddListener([this] { OpenMessageWindow(); });
  subscriptions_.Subscribe<EndGameEvent>(this);
  subscriptions_.Subscribe<OnGameResetEvent>(this);
}

void LeaveGameWindow::OnDestroy() {
  subscriptions_.Clear();
  // Forget clears the entry just when it still points to this window, so destroying an older
  // window doesn't lose a newer one.
  LastMade<LeaveGameWindow>::Forget(this);
}

void LeaveGameWindow::OpenMessageWindow() {
  Press();
  if (_messageWindow) _messageWindow->SetActive(true);
  // The question is looked up at each opening, because Create leaves it empty and the wording
  // depends on the game type at that moment.
  if (_message)
    _message->text = MirellFramework::LanguageManager::Text(MatchFacts::gameType() == GameType::ranked ? "quitGame_txt_ranked"
                                                                                                      : "quitGame_txt_message");
}

void LeaveGameWindow::HideMessageWindow() {
  Press();
  if (_messageWindow) _messageWindow->SetActive(false);
}

void LeaveGameWindow::OnLeavingGame() {
  Press();
  // Hidden directly and not through HideMessageWindow, which would play the press sound a second
  // time.
  if (_messageWindow) _messageWindow->SetActive(false);
  UserPtr owner = flow::UserOf(PlayerType::OWNER);
  // Without a known owner, or in a friendly or training match, nothing is settled and the quit
  // goes straight to the command.
  if (MatchFacts::gameType() == GameType::ranked && owner) {
    // Whether or not the match has started, and also against the computer after the opponent left.
    ModelLinks& links = ModelLinks::Current();
    // An unset callback counts as no penalty. With 120 cups and a penalty of 30, setCups receives
    // 90.
    const int penalty = links.getPenalityCupsOnLeaving ? links.getPenalityCupsOnLeaving() : 0;
    owner->setCups(owner->cups() - penalty);
    // A ranked quit ends the winning streak and still counts as a game played.
    owner->UserStatistics.SetUserStat(UserStatType::ConsecutiveWin, 0);
    owner->UserStatistics.Set(UserStatType::TotalGamesPlayed, owner->UserStatistics.Get(UserStatType::TotalGamesPlayed) + 1);
    if (links.writeEvent) links.writeEvent("UserQuit", "", "");
    if (links.deleteData) links.deleteData("GameInProgress");
    // The two calls that push and save come after the changes to cups and statistics, so they run
    // when the new values are in place.
    if (links.pushStats) links.pushStats();
    if (links.saveAchievements) links.saveAchievements();
  }
  // Executed for every game type, and last, so that a ranked match is settled before the leaving
  // starts.
  LeaveGameCommand command;
  MirellFramework::ApplicationController::Commands().Execute(command);
}

void LeaveGameWindow::ShowLeaveGameButton(bool showButton) {
  // Switches the quit button alone; the question window keeps its state.
  if (_leaveGameGame) _leaveGameGame->gameObject()->SetActive(showButton);
}

void LeaveGameWindow::Handle(EndGameEvent&) { ShowLeaveGameButton(false); }

void LeaveGameWindow::Handle(OnGameResetEvent&) { ShowLeaveGameButton(true); }
