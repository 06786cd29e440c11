#include "match/scene/goaler_player_panel.h"

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"

GoalerPlayerPanel* GoalerPlayerPanel::Create(engine::GameObject* parent) {
  engine::GameObject* root = engine::ui::CreateRect("GoalerPlayerPanel", parent, {}, {800, 300});
  auto* pass = engine::ui::CreateButton("PassButton", root, "Pass", {-200, 0});
  auto* faceoff = engine::ui::CreateButton("FaceOffButton", root, "Faceoff", {200, 0});
  root->SetActive(false);
  auto* panel = root->AddComponent<GoalerPlayerPanel>();
  panel->passButton = pass;
  panel->faceOffButton = faceoff;
  root->SetActive(true);
  return panel;
}

void GoalerPlayerPanel::Awake() {
  Panel::Awake();
  engine::LogInfo("<color=red>Goaler PANELLLLL OPEN : </color>");
  subscriptions_.Subscribe<EndGameEvent>(this);
  subscriptions_.Subscribe<OnGoalerChoice>(this);
  subscriptions_.Subscribe<ReadyToGoalerChoiceEvent>(this);
  if (passButton) passButton->onClick.AddListener([this] { OnPassButtonClicked(); });
  if (faceOffButton) faceOffButton->onClick.AddListener([this] { OnFaceOffButtonClicked(); });
  Close();
}

void GoalerPlayerPanel::OnDestroy() {
  subscriptions_.Clear();
}

void GoalerPlayerPanel::Init() { engine::LogInfo("GoalerPanelinit"); }

void GoalerPlayerPanel::OnPassButtonClicked() {
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnGoalerChoice>(GoalerChoice::pass, PlayerType::OWNER));
}

void GoalerPlayerPanel::OnFaceOffButtonClicked() {
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnGoalerChoice>(GoalerChoice::faceoff, PlayerType::OWNER));
}

void GoalerPlayerPanel::Handle(ReadyToGoalerChoiceEvent& e) {
  engine::LogInfo("ReadyToGoalerChoiceEvent:" + ToString(e.playerType));
  if (e.playerType == PlayerType::OWNER) Open();
}

void GoalerPlayerPanel::Handle(OnGoalerChoice& e) {
  engine::LogInfo("GoalerPlayerPanel OnGoalerChoice:" + ToString(e.playerType));
  GoalerChoiceCommand command(e.playerType, e.choice);
  MirellFramework::ApplicationController::Commands().Execute(command);
  Close();
}

void GoalerPlayerPanel::Handle(EndGameEvent&) { Close(); }
