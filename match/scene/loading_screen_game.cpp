/*
 * Fills the loading screen of a match and lets the player give up the search. The template builds
 * the widgets and hands them to the component; Start then connects the cancel button and shows the
 * league of the registry's OWNER. The game type stays blank until UpdateGameTypeText is called
 * from outside. Its text also serves as state, since OnClickCancel reads it to tell a ranked
 * search from the others.
 */
#include "match/scene/loading_screen_game.h"

#include <memory>

#include "framework/core/resources_cache.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/text_translator.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "match/scene/last_made.h"
#include "platform/ui/ui.h"

namespace {

using MirellFramework::LanguageManager;
using MirellFramework::TextExtensions;

// The result is the ending of a translation key, "loading_gameType_" plus this name, so it has to
// match the keys of the texts. Training and a value outside the enum both give "training".
std::string GameTypeName(GameType type) {
  switch (type) {
    case GameType::ranked: return "ranked";
    case GameType::friendly: return "friendly";
    case GameType::training: break;
  }
  return "training";
}

}  // namespace

// Asks LastMade directly, without the interface manager's lookup that FindPanel tries first. Awake
// and OnDestroy keep that entry up to date.
LoadingScreenGame* LoadingScreenGame::CurrentOrNull() { return LastMade<LoadingScreenGame>::Find(); }

void LoadingScreenGame::Awake() { LastMade<LoadingScreenGame>::Set(this); }

void LoadingScreenGame::OnDestroy() { LastMade<LoadingScreenGame>::Forget(this); }

void LoadingScreenGame::Start() {
  if (engine::Button* cancel = _OnclickCancel.Get()) cancel->onClick.AddListener([this] { OnClickCancel(); });
  // A missing owner is logged and leaves the league texts empty; the rest of the screen is still
  // set up.
  User* owner = MirellFramework::ApplicationController::Registry().Resolve<User>("OWNER");
  if (!owner)
    engine::LogError("User NULL on loading screen");
  else
    UpdateText(owner->league());
  // The type isn't known yet. UpdateGameTypeText has to come after Start, because this line and
  // the next overwrite what it shows.
  if (engine::Text* t = _gameType.Get()) t->text.clear();
  if (engine::Text* t = _loadingMessage.Get()) t->text = LanguageManager::Text("loading_message_loading");
}

void LoadingScreenGame::UpdateText(int leagueLevel) {
  _league = leagueLevel;
  // League 3 puts "3" in place of #LEAGUE, and the name below comes from the key
  // "league_name_level_3".
  TextExtensions::Translate(_leagueType.Get(), "league_txtAndNumber_upperCase",
                            std::make_shared<MirellFramework::TextParameters>(
                                MirellFramework::TextParameters{{"#LEAGUE", std::to_string(leagueLevel)}}));
  TextExtensions::Translate(_leagueName.Get(), "league_name_level_" + std::to_string(leagueLevel));
}

void LoadingScreenGame::UpdateGameTypeText(GameType gameType) {
  // OnClickCancel compares this text with the translation of "loading_gameType_ranked", so the key
  // built here and the one used there have to stay the same.
  TextExtensions::Translate(_gameType.Get(), "loading_gameType_" + GameTypeName(gameType));
  // Friendly matches have a message of their own; ranked and training share the searching one.
  if (engine::Text* t = _loadingMessage.Get())
    t->text = LanguageManager::Text(gameType == GameType::friendly ? "loading_message_friendly" : "loading_message_searching");
}

void LoadingScreenGame::OnClickCancel() {
  // A ranked search is known by the text it shows.
  engine::Text* shown = _gameType.Get();
  if (shown && shown->text == LanguageManager::Text("loading_gameType_ranked"))
    if (auto& write = ModelLinks::Current().writeEvent) write("UserCancelMatchMaking", "", "");
  // The network game is left before the change to the menu is executed. With the callback unset,
  // the cancel is just a scene change.
  if (auto& leave = ModelLinks::Current().leaveNetworkGame) leave();
  MirellFramework::SceneTransition transition({"Menu"});
  MirellFramework::ApplicationController::Commands().Execute(transition);
}

engine::TemplateRef MakeLoadingScreenGameTemplate() {
  return engine::MakeTemplate("LoadingScreenGame", [](engine::GameObject& root) {
    using engine::ui::CreateImage;
    using engine::ui::CreateText;
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortingOrder = 100;
    root.AddComponent<engine::CanvasScaler>();
    root.AddComponent<engine::GraphicRaycaster>();
    auto& rt = root.rectTransform();
    // Anchors in opposite corners with a zero sizeDelta make the root as large as its parent.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    auto* back = CreateImage("Background", &root, engine::Color::White());
    back->gameObject()->rectTransform().Stretch();
    // Without the picture a plain dark blue fills the screen, so the white texts stay readable.
    if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("LoadingScreen/background")) back->sprite = sprite;
    else back->color = engine::Color::FromRGBA8(14, 32, 58);
    auto* leagueType = CreateText("LeagueType", &root, "", 64, {0, 560}, {900, 90});
    auto* leagueName = CreateText("LeagueName", &root, "", 48, {0, 470}, {900, 70});
    auto* gameType = CreateText("GameType", &root, "", 72, {0, 120}, {960, 100});
    auto* loading = CreateText("LoadingMessage", &root, "", 44, {0, -40}, {960, 70});
    auto* message = CreateText("Message", &root, "", 40, {0, -200}, {960, 70});
    auto* slider = engine::ui::CreateRect("Progress", &root, {0, -300}, {760, 24})->AddComponent<engine::Slider>();
    auto* cancel = engine::ui::CreateButton("CancelButton", &root, "", {0, -700}, {480, 120});
    // A missing sprite leaves the button with the look CreateButton gave it.
    if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("LoadingScreen/cancel"))
      if (auto* image = cancel->gameObject()->GetComponent<engine::Image>()) {
        image->sprite = sprite;
        image->color = engine::Color::White();
      }
    for (engine::Text* t : {leagueType, leagueName, gameType, loading, message}) {
      t->alignment = engine::TextAnchor::MiddleCenter;
      t->color = engine::Color::White();
    }
    if (engine::GameObject* label = cancel->gameObject()->Find("Text"))
      if (auto* text = label->GetComponent<engine::Text>()) TextExtensions::Translate(text, "global_upperCase_cancel");
    // The fields can be set after AddComponent without deactivating the root, because Awake just
    // records the screen and reads none of them. Start does read them, so they have to be assigned
    // before it runs.
    auto* screen = root.AddComponent<LoadingScreenGame>();
    screen->_messageText = message;
    screen->_progressSlider = slider;
    screen->_OnclickCancel = cancel;
    screen->_leagueType = leagueType;
    screen->_leagueName = leagueName;
    screen->_gameType = gameType;
    screen->_loadingMessage = loading;
  });
}
