/*
 * Runs the window in two states: a loading mark until figures are known or a figure event arrives,
 * then a button that closes the window and pushes the shop's window. The ids come from the
 * settings' parameter at opening or, if that gave none, from the owner's collection when the event
 * comes; figuresId carries them from there to the click. The template builder at the end makes the
 * objects and sets the references that the other methods test before use.
 */
#include "menus/lobby/welcome_modal_window.h"

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/user.h"
#include "platform/ui/ui.h"

namespace UI = MirellFramework::UI;
using MirellFramework::LanguageManager;

namespace {
// For the log only: ids 4 and 7 give "4,7" and an empty list gives an empty text, because the
// comma is added only once out holds something.
std::string Joined(const std::vector<uint32_t>& ids) {
  std::string out;
  for (uint32_t id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}
}  // namespace

void WelcomeModalWindow::Start() {
  ModalWindow::Start();
  subscriptions_.Subscribe<MirellFramework::OnFigureEvent>(this);
}

void WelcomeModalWindow::OnDestroy() {
  subscriptions_.Clear();
  ModalWindow::OnDestroy();
}

void WelcomeModalWindow::InitModalWindow(const UI::ModalWindowSettings& settings) {
  // Works on a copy, since the caller's settings are const. A title or message given by the caller
  // wins; only an empty one takes the default text.
  UI::ModalWindowSettings own = settings;
  if (own.title.empty()) own.title = LanguageManager::Text("welcome_title");
  if (own.message.empty()) own.message = LanguageManager::Text("welcome_message");
  // The window's own button opens the pack; the base adds none.
  own.buttons = std::vector<UI::ModalWindowButton>{};
  ModalWindow::InitModalWindow(own);
  if (engine::Button* button = _bottomButton.Get()) {
    engine::Ref<WelcomeModalWindow> self(this);
    // Clearing first keeps one listener if the window is initialised again; otherwise a single
    // click would run OnBottomButton twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (WelcomeModalWindow* w = self.Get()) w->OnBottomButton();
    });
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
      label->text = LanguageManager::Text("menu_btn_starter");
  }
  // Arms the save in OnDisable; a disable before this point writes nothing.
  opened_ = true;
  if (_loading) _loading->SetActive(true);
  if (_bottomButton) _bottomButton->gameObject()->SetActive(false);
  // The pointer form of any_cast gives null instead of throwing when the parameter is empty or
  // holds another type, so callers must pass exactly a vector of uint32_t. On null, figuresId
  // keeps what it had.
  const auto* ids = std::any_cast<std::vector<uint32_t>>(&settings.parameter);
  engine::LogInfo("InitModalWindow:" + (ids ? Joined(*ids) : std::string("null")));
  if (ids) {
    engine::LogInfo("Parameters:" + Joined(*ids));
    figuresId = *ids;
  }
  // An empty list counts as not known yet: the loading mark stays until Handle runs.
  if (!figuresId.empty()) {
    ShowReady();
    PlayFabManager::Instance().SaveDataToPlayFab();
  }
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnFirstTimePlaying>());
}

void WelcomeModalWindow::Handle(MirellFramework::OnFigureEvent&) {
  // A window opened before the starter figures were known takes them from the collection.
  if (figuresId.empty())
    if (UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"))
      for (const FigurePtr& f : owner->ownedFigures)
        if (f) figuresId.push_back(f->id);
  // Runs even when no owner or figure was found, so the player always gets a button; the click
  // then takes the empty branch of OnBottomButton.
  ShowReady();
}

void WelcomeModalWindow::ShowReady() {
  if (_loading) _loading->SetActive(false);
  if (_bottomButton) _bottomButton->gameObject()->SetActive(true);
}

void WelcomeModalWindow::OnBottomButton() {
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnOpenStarterPack>());
  PlayFabManager& backend = PlayFabManager::Instance();
  if (figuresId.empty()) {
    // Cleared on both ways out, or MenuSceneManager would push this window again at the next menu
    // load.
    backend.ShowWelcomeWindow = false;
    CloseModalWindow();
    return;
  }
  engine::LogInfo(std::string("Show Panel welcome animation") + (backend.ShowWelcomeWindow ? "True" : "False"));
  backend.ShowWelcomeWindow = false;
  CloseModalWindow();
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnCloseModalWindow>());
  // The figures travel with the window, so that no other grant can change them on the way.
  auto settings = std::make_shared<UI::ModalWindowSettings>();
  // The vector is copied into the parameter. This still reads a member after CloseModalWindow, so
  // the close must leave the object alive until the method returns.
  settings->parameter = figuresId;
  if (ModalWindowManager* windows = ModalWindowManager::Instance()) windows->PushModalWindow(settings, "ShopModalWindow");
}

void WelcomeModalWindow::OnDisable() {
  ModalWindow::OnDisable();
  // One save per opening: the flag drops before the save, so a second disable does nothing until
  // InitModalWindow sets it again.
  if (!opened_) return;
  opened_ = false;
  PlayFabManager::Instance().SaveDataToPlayFab();
}

engine::TemplateRef MakeWelcomeModalWindowTemplate() {
  return engine::MakeTemplate("WelcomeModalWindow", [](engine::GameObject& root) {
    const UI::ModalWindowFrame frame = UI::BuildModalWindowFrame(root);
    engine::GameObject* card = frame.card;
    auto* loading = engine::ui::CreateText("Loading", card, "...", 56);
    loading->alignment = engine::TextAnchor::MiddleCenter;
    loading->color = UI::ModalWindowTextColor();
    loading->gameObject()->AddComponent<engine::LayoutElement>()->preferredHeightValue = 120;

    engine::GameObject* buttonObject = engine::GameObject::Create("BottomButton", card);
    auto* buttonImage = buttonObject->AddComponent<engine::Image>();
    buttonImage->color = UI::ModalWindowAccentColor();
    if (!buttonImage->SetSprite("UI/panel")) buttonImage->sprite.reset();
    buttonImage->type = engine::ImageType::Sliced;
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(buttonImage);
    buttonObject->AddComponent<engine::LayoutElement>()->preferredHeightValue = 120;
    // Left empty here because InitModalWindow fills it in the language current at opening.
    auto* label = engine::ui::CreateText("Text", buttonObject, "", 48);
    label->gameObject()->rectTransform().Stretch();
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::FromRGBA8(10, 24, 44);
    label->fontStyle = engine::FontStyle::Bold;

    auto* window = root.AddComponent<WelcomeModalWindow>();
    window->_titleText = engine::Ref<engine::Text>(frame.title);
    window->_messageText = engine::Ref<engine::Text>(frame.message);
    window->_loading = engine::Ref<engine::GameObject>(loading->gameObject());
    window->_bottomButton = engine::Ref<engine::Button>(button);
  });
}
