/*
 * Decides what the player sees when the backend connection goes, and builds both windows for it.
 * The panel and the window receive the same ConnectionLostEvent and divide it by the active scene:
 * a plain loss in "Game" only sets the owed flag, which a later scene load into "Menu" turns into
 * a window, while outside "Game" and "Connection" the panel shows at once. Inactivity is handled
 * by the panel alone. The buttons end by loading another scene. CreateConnectionWindows has to
 * fill the references before the components wake up, because OnEnable and Awake read them.
 */
#include "online/realtime/connection_windows.h"

#include <memory>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window.h"
#include "match/flow/match_commands.h"
#include "match/flow/match_events.h"
#include "platform/engine/device.h"

namespace {

// No active scene gives an empty name instead of a null access; the handlers compare the result
// with scene names.
std::string ActiveScene() {
  engine::Scene* scene = engine::Device::Current().scenes().activeScene();
  return scene ? scene->name() : std::string();
}

std::string Text(const char* key) { return MirellFramework::LanguageManager::Text(key); }

// Does nothing when the object or its Text component is missing, so callers can pass the result of
// Find without a test.
void SetText(engine::GameObject* object, const char* key) {
  if (engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr) text->text = Text(key);
}

// The transition replaces the current scene instead of adding to it. The windows outlast it
// because their canvas is marked DontDestroyOnLoad.
void LoadScene(const char* name) {
  MirellFramework::SceneTransition transition({name});
  transition.additive = false;
  MirellFramework::ApplicationController::Commands().Execute(transition);
}

// A window of ours over its own dim layer: the frame's card with a title, a message and one
// button of the accent colour.
struct Window {
  engine::GameObject* root;
  engine::Text* title;
  engine::Text* message;
  engine::Button* button;
  engine::Text* label;
};
// Builds the objects only; the caller connects the button and fills the texts when the window
// opens. The window comes back inactive, so nothing shows until a handler activates the root.
Window BuildWindow(const char* name, engine::GameObject* parent) {
  engine::GameObject* root = engine::GameObject::Create(name, parent);
  const MirellFramework::UI::ModalWindowFrame frame = MirellFramework::UI::BuildModalWindowFrame(*root);
  engine::GameObject* row = engine::GameObject::Create("Buttons", frame.card);
  auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  // The layout only places the button and leaves its size alone, so the 420 by 120 set below
  // stands. The row asks for the same height of 120.
  layout->childControlWidth = false;
  layout->childControlHeight = false;
  layout->childForceExpandWidth = false;
  row->AddComponent<engine::LayoutElement>()->preferredHeightValue = 120;
  engine::GameObject* g = engine::GameObject::Create("Button", row);
  g->rectTransform().sizeDelta = {420, 120};
  auto* image = g->AddComponent<engine::Image>();
  image->color = MirellFramework::UI::ModalWindowAccentColor();
  // Without the sprite the image is left as a plain area of the accent colour.
  if (!image->SetSprite("UI/panel")) image->sprite.reset();
  image->type = engine::ImageType::Sliced;
  auto* button = g->AddComponent<engine::Button>();
  button->targetGraphic = engine::Ref<engine::Graphic>(image);
  auto* label = engine::ui::CreateText("Text", g, "", 48);
  label->gameObject()->rectTransform().Stretch();
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color = engine::Color::FromRGBA8(10, 24, 44);
  label->fontStyle = engine::FontStyle::Bold;
  root->SetActive(false);
  return {root, frame.title, frame.message, button, label};
}

}  // namespace

// ---------------------------------------------------------------- the connection-lost panel

void ConnectionLostPanel::OnEnable() {
  // Subscription and button listener are added here and removed in OnDisable, so switching the
  // object off and on does not leave two of each. Only the inner panel is hidden between uses; the
  // object holding this component stays active and keeps listening.
  subscriptions_.Subscribe<MirellFramework::ConnectionLostEvent>(this);
  if (engine::Button* button = reconnectButton.Get()) {
    // The listener holds a Ref and looks it up at the click, so a click after the panel is gone
    // does nothing.
    engine::Ref<ConnectionLostPanel> self(this);
    button->onClick.AddListener([self] {
      if (ConnectionLostPanel* p = self.Get()) p->Reconnection();
    });
  }
}

void ConnectionLostPanel::OnDisable() {
  subscriptions_.Clear();
  if (engine::Button* button = reconnectButton.Get()) button->onClick.RemoveAllListeners();
}

void ConnectionLostPanel::Handle(MirellFramework::ConnectionLostEvent& e) {
  // The sign-in scene shows its own error and retry.
  if (ActiveScene() == "Connection") return;
  engine::LogInfo("panel ConnectionLostEvent ");
  PlayFabManager& backend = PlayFabManager::Instance();
  if (e.IsInactivities) {
    engine::Ref<ConnectionLostPanel> self(this);
    // Passed below for both outcomes of WriteEvent: the sign-out waits for the event to be
    // finished with, and a failed write does not prevent it.
    auto signOut = [self] {
      PlayFabManager::Instance().Disconnect();
      ConnectionLostPanel* p = self.Get();
      MirellFramework::ObjectExtensions::Publish(p, std::make_shared<OnPlayerLeft>(PlayerType::OWNER, OnPlayerLeftCause::Inactivities));
    };
    backend.WriteEvent("InactivitiesEvent", "Disconnected because of not using app", "", signOut, signOut);
  } else {
    // Leaves before the sign-out and the OnPlayerLeft event. DisconnectedGameWindow tests the same
    // condition the other way round, so a change to one needs the same change in the other.
    if (ActiveScene() == "Game") return;
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnPlayerLeft>(PlayerType::OWNER, OnPlayerLeftCause::NONE));
    backend.Disconnect();
  }
  engine::LogInfo("panel ConnectionLostEvent for inactivities");
  // Reached for inactivity as well, without waiting for WriteEvent to answer: the panel can be
  // visible before the sign-out has run.
  if (engine::Text* t = message.Get())
    t->text = Text(e.IsInactivities ? "connectionLost_inactivity_message" : "connectionLost_message");
  if (engine::GameObject* root = panel.Get()) {
    SetText(root->Find("Window/Title"), "connectionLost_title");
    if (engine::Button* button = reconnectButton.Get()) SetText(button->gameObject()->Find("Text"), "connectionLost_reconnect");
    root->SetActive(true);
  }
  // The last sibling is drawn over the others, so this window covers the disconnected-game one on
  // the shared canvas.
  gameObject()->SetAsLastSibling();
}

void ConnectionLostPanel::Reconnection() {
  engine::LogInfo("panel ConnectionLostEvent Reconnection");
  LoadScene("Connection");
}

void ConnectionLostPanel::CloseWindow() {
  if (engine::GameObject* root = panel.Get()) root->SetActive(false);
}

// ---------------------------------------------------------------- the disconnected-game window

void DisconnectedGameWindow::Awake() {
  Panel::Awake();
  // Subscribed from Awake to OnDestroy, not by enabling, because the loss and the scene load that
  // answers it come at different times and the owed flag has to join them.
  subscriptions_.Subscribe<MirellFramework::ConnectionLostEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnSceneLoaded>(this);
  if (engine::Button* button = _buttonOK.Get()) {
    engine::Ref<DisconnectedGameWindow> self(this);
    button->onClick.AddListener([self] {
      if (DisconnectedGameWindow* w = self.Get()) w->OnLeavingGame();
    });
  }
}

void DisconnectedGameWindow::OnDestroy() { subscriptions_.Clear(); }

void DisconnectedGameWindow::Handle(MirellFramework::ConnectionLostEvent& e) {
  if (!e.IsInactivities && ActiveScene() == "Game") owed = true;
}

void DisconnectedGameWindow::Handle(MirellFramework::OnSceneLoaded&) {
  // The flag survives loads of other scenes and waits for "Menu". It is cleared before opening, so
  // one loss opens the window once, however often the menu is loaded afterwards.
  if (!owed || ActiveScene() != "Menu") return;
  owed = false;
  OpenMessageWindow();
}

void DisconnectedGameWindow::OpenMessageWindow() {
  engine::GameObject* root = _messageWindow.Get();
  if (!root) return;
  SetText(root->Find("Window/Title"), "disconnectedGame_title");
  if (engine::Text* t = _leaveGameGame.Get()) t->text = Text("disconnectedGame_message");
  if (engine::Button* button = _buttonOK.Get()) SetText(button->gameObject()->Find("Text"), "global_upperCase_ok");
  root->SetActive(true);
  gameObject()->SetAsLastSibling();
}

void DisconnectedGameWindow::HideMessageWindow() {
  if (engine::GameObject* root = _messageWindow.Get()) root->SetActive(false);
}

void DisconnectedGameWindow::OnLeavingGame() {
  HideMessageWindow();
  engine::LogInfo("LEAVE GAME CONFIRMED");
  // The save is started before the leave command and the scene change, while the match is still in
  // place.
  PlayFabManager::Instance().SaveDataToPlayFab();
  LeaveGameCommand command;
  MirellFramework::ApplicationController::Commands().Execute(command);
  engine::LogInfo("panel ConnectionLostEvent Reconnection");
  LoadScene("Menu");
  HideMessageWindow();
}

engine::GameObject* CreateConnectionWindows() {
  engine::Canvas* canvas = engine::ui::CreateCanvas("CANVAS:ConnectionWindows", 500);
  engine::GameObject* root = canvas->gameObject();
  engine::DontDestroyOnLoad(root);

  engine::GameObject* lostHolder = engine::GameObject::Create("ConnectionLostPanel", root);
  lostHolder->rectTransform().Stretch();
  const Window lost = BuildWindow("Panel", lostHolder);
  // The holder is inactive while the component is added and its references are set. OnEnable
  // therefore runs at the SetActive(true) below and finds the reconnect button; otherwise it would
  // find none and add no listener.
  lostHolder->SetActive(false);
  auto* lostPanel = lostHolder->AddComponent<ConnectionLostPanel>();
  lostPanel->panel = engine::Ref<engine::GameObject>(lost.root);
  lostPanel->reconnectButton = engine::Ref<engine::Button>(lost.button);
  lostPanel->message = engine::Ref<engine::Text>(lost.message);
  lostHolder->SetActive(true);

  engine::GameObject* gameHolder = engine::GameObject::Create("DisconnectedGameWindow", root);
  gameHolder->rectTransform().Stretch();
  const Window game = BuildWindow("MessageWindow", gameHolder);
  // Same order as for the panel: Awake reads _buttonOK, so it must not run before the three
  // references are set.
  gameHolder->SetActive(false);
  auto* window = gameHolder->AddComponent<DisconnectedGameWindow>();
  window->_messageWindow = engine::Ref<engine::GameObject>(game.root);
  window->_leaveGameGame = engine::Ref<engine::Text>(game.message);
  window->_buttonOK = engine::Ref<engine::Button>(game.button);
  gameHolder->SetActive(true);
  return root;
}
