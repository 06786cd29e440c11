/*
 * Runs the lobby's play page and builds its screen objects and the training-options window. A
 * click on a match button becomes a scene transition carrying GameParameters, which is either
 * executed or handed to the friends manager when an invitation is in progress. Ranked and friendly
 * first go through an introduction whose OK calls the same click method again. Events from the
 * scene, the shop and the league refresh the texts or lead a new player to the first training
 * match. The builders must fill the page's and window's references before Start, which connects
 * the buttons through them.
 */
#include "menus/play_panel.h"

#include <memory>

#include "backend/news_manager.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/user.h"
#include "match/scene/game_parameters.h"
#include "menus/redeem_panel.h"
#include "menus/shop/shop_panel.h"
#include "menus/shop_manager.h"
#include "online/friends_manager.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "progression/achievements/achievements_manager.h"

using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;
using MirellFramework::SceneTransition;

namespace {

// The launch's training request, held on the device until the menu loads.
struct LaunchRequest {
  // Kept apart from difficulty, because a request without a difficulty is valid and means that the
  // league decides.
  bool pending = false;
  std::optional<AIDifficulty> difficulty;
};

// Looked up anew on each call and null while no profile is registered, so callers test the result.
User* Owner() { return ApplicationController::Registry().Resolve<User>("OWNER"); }

void ButtonSound() {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
}

void VerifyVersion() {
  if (AchievementsManager* achievements = AchievementsManager::Instance()) achievements->VerifyVersion();
}

void WriteLaunchEvent(const std::string& name) { PlayFabManager::Instance().WriteEvent(name, "", ""); }

}  // namespace

// The slots belong to the current device rather than to a page, so other screens can fill them
// without holding a PlayPanel.
PlayPanelHooks& PlayPanelHooks::Current() { return engine::Device::Current().Get<PlayPanelHooks>(); }

// ---------------------------------------------------------------- launches

SceneTransition PlayPanel::TrainingTransition(std::optional<AIDifficulty> difficulty) {
  User* owner = Owner();
  // Without a profile the player counts as league 8, which gives easy. League 5 with no difficulty
  // gives medium, while a difficulty passed in is kept whatever the league.
  const int league = owner ? owner->league() : 8;
  if (!difficulty) difficulty = league == 8 ? AIDifficulty::easy : AIDifficulty::medium;
  engine::LogInfo("training match against the computer: " + ToString(*difficulty) + " (league " + std::to_string(league) + ")");
  SceneTransition play({"DummyScene"});
  play.loadingScreenName = "Game";
  play.parameter = std::make_shared<GameParameters>(GameType::training, *difficulty, "", "");
  return play;
}

void PlayPanel::PlayTraining(std::optional<AIDifficulty> difficulty) {
  SceneTransition play = TrainingTransition(difficulty);
  ApplicationController::Commands().Execute(play);
}

void PlayPanel::PlayTrainingAtMenu(std::optional<AIDifficulty> difficulty) {
  // There is one slot on the device: a second request before the menu loads replaces the first.
  LaunchRequest& request = engine::Device::Current().Get<LaunchRequest>();
  request.pending = true;
  request.difficulty = difficulty;
}

void PlayPanel::RunLaunchRequest() {
  LaunchRequest& request = engine::Device::Current().Get<LaunchRequest>();
  if (!request.pending) return;
  // Cleared before the match is launched, so the next load of the menu does not launch it again.
  request.pending = false;
  PlayTraining(request.difficulty);
}

void PlayPanel::ClearShop() {
  // The flag is reset even when the scene has no shop page to empty.
  ShopManager::Instance().isStoreRequested = false;
  if (ShopPanel* page = ShopPanel::Find()) page->ClearShop();
}

void PlayPanel::Launch(const SceneTransition& transition) {
  FriendsManager* friends = FriendsManager::Instance();
  // With an invitation in progress nothing is executed here; the friends manager receives the
  // whole transition along with the warning.
  if (friends && friends->IsInvitationInProgress()) {
    friends->ShowWarning(transition);
    return;
  }
  // Execute is given a modifiable copy, since the caller's transition is const.
  SceneTransition play = transition;
  ApplicationController::Commands().Execute(play);
}

// Repeats the invitation test of Launch instead of calling it, because OnFirstGameLaunched has to
// be published between that test and the execution. The launch event, the shop reset and the sound
// come before the test, so they happen even when the warning is shown.
void PlayPanel::OnTrainingButtonClicked() {
  VerifyVersion();
  WriteLaunchEvent("TrainingGameLaunched");
  ClearShop();
  ButtonSound();
  const SceneTransition play = TrainingTransition();
  FriendsManager* friends = FriendsManager::Instance();
  if (friends && friends->IsInvitationInProgress()) {
    friends->ShowWarning(play);
    return;
  }
  // Reached only when the match really starts from this click; listeners are told before the scene
  // change is executed.
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnFirstGameLaunched>());
  SceneTransition transition = play;
  ApplicationController::Commands().Execute(transition);
}

void PlayPanel::OnPlayButtonClicked() {
  VerifyVersion();
  User* owner = Owner();
  // A missing profile counts as having seen the introduction, so the match is launched without a
  // window.
  if (!owner || owner->HasSeenTutorial(Tutorials::ranked)) {
    ClearShop();
    ButtonSound();
    SceneTransition play({"DummyScene"});
    play.loadingScreenName = "Game";
    play.parameter = std::make_shared<GameParameters>(GameType::ranked, AIDifficulty::easy, "", "");
    WriteLaunchEvent("RankedGameLaunched");
    Launch(play);
    return;
  }
  // Passes this very method as the action of OK: the second run finds the introduction recorded
  // and takes the launch branch above.
  ShowIntroduction("loading_gameType_ranked", "ranked_mode_introduction", &PlayPanel::OnPlayButtonClicked,
                   static_cast<int>(TutorialSteps::ranked));
}

void PlayPanel::OnFriendlyButtonClicked() {
  User* owner = Owner();
  // Same two-pass scheme as the ranked button, but the second pass opens a panel instead of
  // launching a match, so neither the shop nor a pending invitation is touched here.
  if (!owner || owner->HasSeenTutorial(Tutorials::friendly)) {
    WriteLaunchEvent("FriendlyGameLaunched");
    ButtonSound();
    if (auto& open = PlayPanelHooks::Current().openFriendlyPanel) open();
    return;
  }
  ShowIntroduction("menu_txt_friendly_games", "friendly_mode_introduction", &PlayPanel::OnFriendlyButtonClicked,
                   static_cast<int>(TutorialSteps::friendly));
}

void PlayPanel::ShowIntroduction(const std::string& title, const std::string& message, void (PlayPanel::*again)(), int step) {
  // The button's action holds a reference, not `this`: the window may still be open when the page
  // is gone, and OK then does nothing.
  engine::Ref<PlayPanel> self(this);
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->title = LanguageManager::Text(title);
  settings->message = LanguageManager::Text(message);
  settings->buttons = std::vector<MirellFramework::UI::ModalWindowButton>{
      {LanguageManager::Text("global_upperCase_ok"), [self, again] {
         if (PlayPanel* p = self.Get()) (p->*again)();
       }}};
  // The last argument points into the settings' own button list, so the list must be complete
  // before this call and must not be reassigned or resized afterwards.
  if (ModalWindowManager* windows = ModalWindowManager::Instance())
    windows->PushModalWindow(settings, "TutorialModalWindow", &settings->buttons->front());
  // Recorded when the introduction is shown, without waiting for OK. This has to precede the
  // second run of the click method, or it would show the introduction again.
  if (User* owner = Owner()) owner->AddSeenTutorialStep(static_cast<TutorialSteps>(step));
}

// ---------------------------------------------------------------- the page

void PlayPanel::Start() {
  Panel::Start();
  // Connects a button to a method of the page. An unset button is skipped, and a click that
  // arrives after the page is gone finds an empty reference and is ignored.
  auto connect = [this](const engine::Ref<engine::Button>& button, void (PlayPanel::*operation)()) {
    if (engine::Button* b = button.Get()) {
      engine::Ref<PlayPanel> self(this);
      b->onClick.AddListener([self, operation] {
        if (PlayPanel* p = self.Get()) (p->*operation)();
      });
    }
  };
  connect(_newsButton, &PlayPanel::OnNewsClicked);
  connect(_redeemButton, &PlayPanel::OnRedeemButtonClicked);
  connect(_trainingButton, &PlayPanel::OnTrainingButtonClicked);
  connect(_playButton, &PlayPanel::OnPlayButtonClicked);
  connect(_friendlyButton, &PlayPanel::OnFriendlyButtonClicked);
  connect(_HotAndColdButton, &PlayPanel::OnHotAndColdButtonClicked);
  // These three subscriptions match the three Handle overloads and last until OnDestroy clears
  // them.
  subscriptions_.Subscribe<MirellFramework::OnSceneLoaded>(this);
  subscriptions_.Subscribe<OnShopEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnLeagueChangeEvent>(this);
  User* owner = Owner();
  // Unlike in the click methods, a missing profile counts as not having seen the tutorial, so
  // ranked and friendly stay locked. Training is left out of the loop and remains the way to get
  // through the tutorial. The state is read once, at Start.
  const bool tutorialSeen = owner && owner->HasSeenTutorial(Tutorials::required);
  for (const auto* button : {&_playButton, &_friendlyButton})
    if (engine::Button* b = button->Get()) b->SetInteractable(tutorialSeen);
}

void PlayPanel::OnDestroy() {
  // Unsubscribes before the base class tears down, so no event reaches a page that is being
  // destroyed.
  subscriptions_.Clear();
  Panel::OnDestroy();
}

void PlayPanel::Handle(MirellFramework::OnSceneLoaded&) {
  // Puts the real league in place of the "8" written by BuildPlayPanel; without a profile that
  // text stays.
  if (User* owner = Owner()) UpdateUserLeague(owner->league());
}

// Uses the league carried by the event rather than asking the profile.
void PlayPanel::Handle(MirellFramework::OnLeagueChangeEvent& e) { UpdateUserLeague(e.League); }

void PlayPanel::UpdateUserLeague(int league) {
  MirellFramework::TextExtensions::Translate(_trainingButtonText.Get(), "training_btn_title");
  // The number is a parameter of the translation: league 5 fills "#LEAGUE" with "5" wherever the
  // language places it.
  MirellFramework::TextExtensions::Translate(
      _leaguePlayText.Get(), "ranked_btn_title",
      std::make_shared<MirellFramework::TextParameters>(MirellFramework::TextParameters{{"#LEAGUE", std::to_string(league)}}));
}

void PlayPanel::Handle(OnShopEvent& e) {
  // Other shop states are ignored. The rest is for a profile that has not yet seen the required
  // tutorial; with no profile nothing is published or shown.
  if (e.BundleState != ShopBundleState::close) return;
  User* owner = Owner();
  if (!owner || owner->HasSeenTutorial(Tutorials::required)) return;
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnStarterPackFinish>());
  engine::Ref<PlayPanel> self(this);
  // The window is opened after a short delay rather than from inside the shop's closing event. The
  // reference covers the page being destroyed in the meantime.
  Invoke("DisplayWindowToTutorial", 0.2, [self] {
    if (PlayPanel* p = self.Get()) p->DisplayWindowToTutorial();
  });
}

void PlayPanel::DisplayWindowToTutorial() {
  engine::Ref<PlayPanel> self(this);
  // Held in a member because ShowModalWindow receives only a raw pointer; a local shared pointer
  // would free the settings on return. A second call replaces the earlier settings.
  tutorialWindow_ = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  tutorialWindow_->title = LanguageManager::Text("welcome_message_3");
  tutorialWindow_->message = LanguageManager::Text("welcome_message_4");
  tutorialWindow_->buttons = std::vector<MirellFramework::UI::ModalWindowButton>{
      {LanguageManager::Text("global_upperCase_ok"), [self] {
         // Goes through the normal training click, so the launch event, the shop reset and the
         // invitation test apply here too.
         if (PlayPanel* p = self.Get()) p->OnTrainingButtonClicked();
       }}};
  if (auto* ui = MirellFramework::UI::UIManager::Current()) ui->ShowModalWindow(tutorialWindow_.get(), "FirstTrainingModalWindow");
}

void PlayPanel::OnNewsClicked() {
  // The sound plays even when the scene has no interface manager or no news panel to open.
  ButtonSound();
  if (auto* ui = MirellFramework::UI::UIManager::Current())
    if (NewsPanel* news = ui->GetPanel<NewsPanel>()) news->Open();
}

void PlayPanel::OnRedeemButtonClicked() {
  ButtonSound();
  if (auto* ui = MirellFramework::UI::UIManager::Current())
    if (RedeemPanel* redeem = ui->GetPanel<RedeemPanel>()) redeem->Open();
}

void PlayPanel::OnHotAndColdButtonClicked() {
  engine::LogInfo("HotAndColdButtonClicked");
  ButtonSound();
  // The slot is tested first because calling an empty std::function throws.
  if (auto& open = PlayPanelHooks::Current().openHotAndColdPanel) open();
}

void PlayPanel::UpdateNewsNotification(int amount) {
  if (Notif* n = _newsNotif.Get()) {
    // The number is set before the refresh, so that the refresh works with the new amount.
    n->SetNotifNumber(amount);
    n->RefreshNotif();
  }
  DisplayNewsIcon();
}

void PlayPanel::DequeueNewsNotification() {
  if (Notif* n = _newsNotif.Get()) n->RemoveNotif();
  DisplayNewsIcon();
}

void PlayPanel::DisplayNewsIcon() {
  // Shows the button whatever the badge holds, so an amount of 0 does not hide the news.
  if (engine::Button* button = _newsButton.Get()) button->gameObject()->SetActive(true);
}

PlayPanel* PlayPanel::Find() {
  MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
  return ui ? ui->GetPanel<PlayPanel>() : nullptr;
}

// ---------------------------------------------------------------- training options

void TrainingOptionsModalWindow::Start() {
  ModalWindow::Start();
  engine::Ref<TrainingOptionsModalWindow> self(this);
  // The area around the card and the close button share one action: both close the window without
  // starting a match.
  for (const auto* button : {&background, &closeButton})
    if (engine::Button* b = button->Get())
      b->onClick.AddListener([self] {
        if (TrainingOptionsModalWindow* w = self.Get()) w->CloseModalWindow();
      });
  if (engine::Button* b = confirmButton.Get())
    b->onClick.AddListener([self] {
      if (TrainingOptionsModalWindow* w = self.Get()) w->GoToGame();
    });
}

void TrainingOptionsModalWindow::InitModalWindow(const MirellFramework::UI::ModalWindowSettings& settings) {
  // The base class takes the settings first; the message line is then shown or hidden to suit
  // them, so a later call with a message brings the line back.
  ModalWindow::InitModalWindow(settings);
  // No empty line between the title and the toggles.
  if (engine::Text* m = _messageText.Get()) m->gameObject()->SetActive(!settings.message.empty());
}

void TrainingOptionsModalWindow::GoToGame() {
  // A toggle that is not set counts as off, so a window with no toggles at all still starts an
  // easy match.
  const engine::Toggle* beginner = beginnerToggle.Get();
  const engine::Toggle* advanced = advancedToggle.Get();
  AIDifficulty difficulty = AIDifficulty::easy;
  if (!(beginner && beginner->isOn()) && advanced && advanced->isOn()) difficulty = AIDifficulty::hard;
  SceneTransition play({"Game"});
  play.loadingScreenName = "LoadingScreenGame";
  play.parameter = std::make_shared<GameParameters>(GameType::training, difficulty, "", "");
  ApplicationController::Commands().Execute(play);
}

// ---------------------------------------------------------------- the screens

namespace {

constexpr engine::Color kLabel = engine::Color::FromRGBA8(156, 201, 232);

engine::Button* SpriteButton(engine::GameObject* parent, const std::string& name, const std::string& sprite, engine::Vector2 at,
                             engine::Vector2 size) {
  // White leaves the sprite's own colours untinted.
  auto* image = engine::ui::CreateImage(name, parent, engine::Color::White(), at, size);
  image->SetSprite(sprite);
  auto* button = image->gameObject()->AddComponent<engine::Button>();
  // Names the picture as the graphic that the button's state changes act on.
  button->targetGraphic = engine::Ref<engine::Graphic>(image);
  return button;
}

// A wide mode button; its text on the right of its picture.
engine::Button* ModeButton(engine::GameObject* page, const std::string& name, const std::string& sprite, float y,
                           engine::Text** text) {
  // The button reaches from -460 to 460. The text, 620 wide and centred at 130, covers -180 to
  // 440, which leaves the left 280 for the picture. It is created empty and returned through
  // `text` for the caller to translate.
  engine::Button* button = SpriteButton(page, name, sprite, {0, y}, {920, 260});
  *text = engine::ui::CreateText("Text", button->gameObject(), "", 60, {130, 0}, {620, 230});
  (*text)->alignment = engine::TextAnchor::MiddleCenter;
  (*text)->fontStyle = engine::FontStyle::Bold;
  return button;
}

// A round icon button of the top row with its name below it.
engine::Button* IconButton(engine::GameObject* page, const std::string& name, const std::string& sprite, const std::string& key,
                           float x) {
  // Held under the top bar on every screen height.
  engine::Button* button = SpriteButton(page, name, sprite, {x, -320}, {130, 130});
  auto& rect = button->gameObject()->rectTransform();
  // With both anchors on the top centre, y = -320 counts down from the upper edge instead of from
  // the middle.
  rect.anchorMin = rect.anchorMax = {0.5f, 1};
  // The button's lower edge is at -65 and the label, 44 high around -92, begins at -70, so the two
  // stay 5 apart.
  auto* label = engine::ui::CreateText("Label", button->gameObject(), "", 28, {0, -92}, {260, 44});
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color = kLabel;
  MirellFramework::TextExtensions::Translate(label, key);
  return button;
}

}  // namespace

// Fills the references of a page that already exists and returns the same page. It must run before
// the page's Start, which skips buttons that are not set.
PlayPanel* BuildPlayPanel(PlayPanel* panel) {
  engine::GameObject* page = panel->gameObject();
  engine::Button* news = IconButton(page, "NewsButton", "UI/Play/news", "play_btn_news", -410);
  panel->_newsButton = engine::Ref<engine::Button>(news);
  // The badge is a child of the news button, so it moves, shows and hides with it.
  panel->_newsNotif = engine::Ref<Notif>(CreateNotif(news->gameObject(), Notif::NotifType::NUMERIC, Notif::NotifShape::ROUND));
  panel->_redeemButton = engine::Ref<engine::Button>(IconButton(page, "RedeemButton", "UI/Play/redeem", "play_btn_redeem", -240));
  panel->_HotAndColdButton =
      engine::Ref<engine::Button>(IconButton(page, "HotAndColdButton", "UI/Play/hotAndCold", "play_btn_hotAndCold", 410));

  // ModeButton writes the created texts into these, so they are valid only after the three calls
  // below. The rows are 300 apart and 260 high, which leaves a gap of 40.
  engine::Text* training = nullptr;
  engine::Text* ranked = nullptr;
  engine::Text* friendly = nullptr;
  panel->_trainingButton = engine::Ref<engine::Button>(ModeButton(page, "TrainingButton", "UI/Play/training", 300, &training));
  panel->_playButton = engine::Ref<engine::Button>(ModeButton(page, "RankedButton", "UI/Play/ranked", 0, &ranked));
  panel->_friendlyButton = engine::Ref<engine::Button>(ModeButton(page, "FriendlyButton", "UI/Play/friendly", -300, &friendly));
  panel->_trainingButtonText = engine::Ref<engine::Text>(training);
  panel->_leaguePlayText = engine::Ref<engine::Text>(ranked);
  MirellFramework::TextExtensions::Translate(training, "training_btn_title");
  // A first value, so that the button does not show a bare "#LEAGUE" before the scene has loaded
  // and the profile's league is known.
  MirellFramework::TextExtensions::Translate(
      ranked, "ranked_btn_title", std::make_shared<MirellFramework::TextParameters>(MirellFramework::TextParameters{{"#LEAGUE", "8"}}));
  MirellFramework::TextExtensions::Translate(friendly, "friendly_btn_title");
  return panel;
}

engine::TemplateRef MakeTrainingOptionsModalWindowTemplate() {
  return engine::MakeTemplate("TrainingOptionsModalWindow", [](engine::GameObject& root) {
    const MirellFramework::UI::ModalWindowFrame frame = MirellFramework::UI::BuildModalWindowFrame(root);
    // Behind the card: a touch beside it closes the window.
    auto* backgroundImage = engine::ui::CreateImage("Background", &root, engine::Color::Clear());
    backgroundImage->gameObject()->rectTransform().Stretch();
    // The first sibling is drawn first, so the card lies on top of this full-size button.
    backgroundImage->gameObject()->SetAsFirstSibling();
    auto* background = backgroundImage->gameObject()->AddComponent<engine::Button>();
    engine::GameObject* card = frame.card;
    // Makes one row with a box, a check mark and a translated label. The Toggle sits on the box
    // and the check mark is its graphic, which shows whether it is on.
    auto toggle = [card](const char* name, const char* key, bool on) {
      engine::GameObject* row = engine::ui::CreateRect(name, card, {}, {780, 110});
      // Gives the card's layout a fixed height for the row, which is otherwise only a plain rect.
      row->AddComponent<engine::LayoutElement>()->preferredHeightValue = 110;
      auto* box = engine::ui::CreateImage("Box", row, engine::Color::FromRGBA8(40, 60, 96), {-330, 0}, {90, 90});
      auto* check = engine::ui::CreateImage("Check", box->gameObject(), MirellFramework::UI::ModalWindowAccentColor(), {0, 0}, {56, 56});
      auto* t = box->gameObject()->AddComponent<engine::Toggle>();
      t->graphic = engine::Ref<engine::Graphic>(check);
      // Sets the starting state without firing the toggle's change listeners.
      t->SetIsOnWithoutNotify(on);
      auto* label = engine::ui::CreateText("Label", row, "", 46, {60, 0}, {640, 100});
      label->alignment = engine::TextAnchor::MiddleLeft;
      label->color = MirellFramework::UI::ModalWindowTextColor();
      MirellFramework::TextExtensions::Translate(label, key);
      return t;
    };
    auto* group = card->AddComponent<engine::ToggleGroup>();
    // Beginner starts on, so confirming an untouched window starts an easy match.
    engine::Toggle* beginner = toggle("Beginner", "training_options_beginner", true);
    engine::Toggle* advanced = toggle("Advanced", "training_options_advanced", false);
    beginner->group = engine::Ref<engine::ToggleGroup>(group);
    advanced->group = engine::Ref<engine::ToggleGroup>(group);
    // Lets the player switch off the active toggle and leave both off, a case that GoToGame
    // resolves to easy. Within the group, turning one on turns the other off.
    group->allowSwitchOff = true;
    auto* confirm = engine::ui::CreateButton("ConfirmButton", card, "", {}, {420, 120});
    confirm->GetComponent<engine::Image>()->color = MirellFramework::UI::ModalWindowAccentColor();
    confirm->gameObject()->AddComponent<engine::LayoutElement>()->preferredHeightValue = 120;
    // The label is the text CreateButton made under the button; true includes inactive objects in
    // the search.
    auto* confirmLabel = confirm->gameObject()->GetComponentInChildren<engine::Text>(true);
    confirmLabel->color = engine::Color::FromRGBA8(10, 24, 44);
    MirellFramework::TextExtensions::Translate(confirmLabel, "training_options_confirm");
    auto* close = engine::ui::CreateButton("CloseButton", card, "X", {0, 0}, {100, 100});
    close->GetComponent<engine::Image>()->color = engine::Color::FromRGBA8(40, 60, 96);
    // Takes the button out of the card's layout, which would otherwise place it as one more row
    // and override the corner position below.
    close->gameObject()->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    auto& closeRect = close->gameObject()->rectTransform();
    closeRect.anchorMin = closeRect.anchorMax = {1, 1};
    // Measured from the card's upper right corner: the 100-wide button centred 70 inwards covers
    // 20 to 120 on both axes.
    closeRect.anchoredPosition = {-70, -70};

    // Start connects the three buttons and GoToGame reads the two toggles through these
    // references, so each has to be assigned while the template is built.
    auto* window = root.AddComponent<TrainingOptionsModalWindow>();
    window->_titleText = engine::Ref<engine::Text>(frame.title);
    window->_messageText = engine::Ref<engine::Text>(frame.message);
    window->background = engine::Ref<engine::Button>(background);
    window->closeButton = engine::Ref<engine::Button>(close);
    window->beginnerToggle = engine::Ref<engine::Toggle>(beginner);
    window->advancedToggle = engine::Ref<engine::Toggle>(advanced);
    window->confirmButton = engine::Ref<engine::Button>(confirm);
  });
}
