/*
 * Builds the goalie's choice between pass and face-off and turns a decision into a
 * GoalerChoiceCommand. The buttons don't execute the command themselves: they publish
 * OnGoalerChoice for OWNER, and the panel's own handler of that event executes the command and
 * closes the panel. A decision published from elsewhere therefore takes the same path. The panel
 * opens when the choice is OWNER's and closes on a decision or at the end of the game.
 */
#include "match/scene/goaler_player_panel.h"

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "framework/services/text_translator.h"

namespace {

// Sprite and caption are both optional: without the sprite the button keeps the look CreateButton
// gave it, and without a "Text" child no caption is set.
void Dress(engine::Button* button, const std::string& key) {
  if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("GoaliePanel/button"))
    if (auto* image = button->gameObject()->GetComponent<engine::Image>()) image->sprite = sprite;
  if (engine::GameObject* label = button->gameObject()->Find("Text"))
    if (auto* text = label->GetComponent<engine::Text>()) {
      MirellFramework::TextExtensions::Translate(text, key);
      text->color = engine::Color::White();
      text->fontSize = 44;
    }
}

}  // namespace

GoalerPlayerPanel* GoalerPlayerPanel::Create(engine::GameObject* parent) {
  engine::GameObject* root = engine::ui::CreateRect("GoalerPlayerPanel", parent, {0, -520}, {900, 420});
  auto* back = engine::ui::CreateImage("Background", root, engine::Color::White(), {}, {900, 420});
  if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("GoaliePanel/panel")) back->sprite = sprite;
  else back->color = engine::Color::FromRGBA8(27, 53, 88);
  auto* title = engine::ui::CreateText("Title", root, "", 38, {0, 145}, {840, 100});
  title->color = engine::Color::White();
  title->alignment = engine::TextAnchor::MiddleCenter;
  MirellFramework::TextExtensions::Translate(title, "goalie_txt_choose");
  auto* pass = engine::ui::CreateButton("PassButton", root, "", {-210, -60}, {360, 130});
  auto* faceoff = engine::ui::CreateButton("FaceOffButton", root, "", {210, -60}, {360, 130});
  Dress(pass, "goalie_upperCase_pass");
  Dress(faceoff, "goalie_upperCase_faceoff");
  // The root is inactive while the component is added, so Awake runs at SetActive(true), after
  // both buttons are assigned. Awake attaches the click listeners once and passes over a null
  // button.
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
  // Create ends by activating the root, so the panel closes itself here to start out hidden.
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
  // For the other side the event is logged and the panel stays as it is.
  if (e.playerType == PlayerType::OWNER) Open();
}

void GoalerPlayerPanel::Handle(OnGoalerChoice& e) {
  engine::LogInfo("GoalerPlayerPanel OnGoalerChoice:" + ToString(e.playerType));
  // The side comes from the event and not from a fixed OWNER, so a decision announced for PROXY is
  // executed for PROXY.
  GoalerChoiceCommand command(e.playerType, e.choice);
  MirellFramework::ApplicationController::Commands().Execute(command);
  Close();
}

void GoalerPlayerPanel::Handle(EndGameEvent&) { Close(); }
