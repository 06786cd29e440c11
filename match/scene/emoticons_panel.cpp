/*
 * Builds a grid of picture buttons and one of text buttons and turns a press into a kind and an
 * index sent over the emoticon channel. Create lays out the buttons and stores them in two lists,
 * Start binds each button to its place in its list, and Open refreshes what the buttons show. The
 * lists must be filled before Start runs, since a button added later would get no listener.
 */
#include "match/scene/emoticons_panel.h"

#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "match/scene/communication_manager.h"
#include "match/scene/last_made.h"
#include "platform/ui/ui.h"

namespace {

// Finds the child that Create names "Picture". A null button or a missing child gives null, so
// Open skips that button.
engine::Image* PictureOf(engine::Button* button) {
  engine::GameObject* child = button ? button->gameObject()->Find("Picture") : nullptr;
  return child ? child->GetComponent<engine::Image>() : nullptr;
}

engine::Text* LabelOf(engine::Button* button) {
  engine::GameObject* child = button ? button->gameObject()->Find("Text") : nullptr;
  return child ? child->GetComponent<engine::Text>() : nullptr;
}

// White is the neutral tint, so the cell art shows in its own colours and the ColorTint transition
// alone shades it.
void Dress(engine::Button* button, const char* sprite) {
  button->transition = engine::Button::Transition::ColorTint;
  if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
    image->sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>(sprite);
    image->color = engine::Color::White();
  }
}

}  // namespace

EmoticonsPanel* EmoticonsPanel::CurrentOrNull() { return FindPanel<EmoticonsPanel>(); }

EmoticonsPanel* EmoticonsPanel::Create(engine::GameObject* parent) {
  // Above the owner's strip, beside the emoticon button.
  engine::GameObject* root = engine::ui::CreateRect("EmoticonsPanel", parent, {0, -430}, {1000, 620});
  auto* back = engine::ui::CreateImage("Background", root, engine::Color::White(), {}, {1000, 620});
  back->sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("Emoticons/picker");
  root->SetActive(false);
  auto* panel = root->AddComponent<EmoticonsPanel>();
  for (int i = 0; i < kImages; ++i) {
    // Four columns, rows going down: i = 5 is column 1, row 1, so x = -345 + 230 = -115 and y =
    // 185 - 190 = -5.
    engine::Vector2 at{-345.0f + 230.0f * static_cast<float>(i % 4), 185.0f - 190.0f * static_cast<float>(i / 4)};
    engine::Button* button = engine::ui::CreateButton("Image" + std::to_string(i + 1), root, "", at, {170, 170});
    Dress(button, "Emoticons/pickerCell");
    auto* picture = engine::ui::CreateImage("Picture", button->gameObject(), engine::Color::White(), {}, {140, 140});
    picture->raycastTarget = false;
    panel->EmoticonsImagesPanel.emplace_back(button);
  }
  for (int j = 0; j < kTexts; ++j) {
    // Three columns below the pictures: j = 4 is column 1, row 1, so x = 0 and y = -280.
    engine::Vector2 at{-315.0f + 315.0f * static_cast<float>(j % 3), -170.0f - 110.0f * static_cast<float>(j / 3)};
    engine::Button* button = engine::ui::CreateButton("Text" + std::to_string(j), root, "", at, {300, 96});
    Dress(button, "Emoticons/pickerText");
    if (engine::Text* label = LabelOf(button)) {
      label->fontSize = 32;
      label->resizeTextForBestFit = true;
      label->richText = false;
      label->color = engine::Color::FromRGBA8(14, 32, 58);
    }
    panel->EmoticonsTextsPanel.emplace_back(button);
  }
  root->SetActive(true);
  // The root was made active again just above, so the picker has to be closed here to start out
  // hidden.
  panel->Close();
  return panel;
}

void EmoticonsPanel::Awake() {
  Panel::Awake();
  LastMade<EmoticonsPanel>::Set(this);
}

void EmoticonsPanel::Start() {
  // Pictures are numbered from 1 and texts from 0, so index 1 is the first picture but the second
  // text; the kind must travel with the index. Both loops capture i or j by value, which gives
  // each button its own number.
  for (size_t i = 0; i < EmoticonsImagesPanel.size(); ++i)
    if (engine::Button* button = EmoticonsImagesPanel[i].Get())
      button->onClick.AddListener([this, i] { handler(KindOfEmoticon::Image, static_cast<uint8_t>(i + 1)); });
  for (size_t j = 0; j < EmoticonsTextsPanel.size(); ++j)
    if (engine::Button* button = EmoticonsTextsPanel[j].Get())
      button->onClick.AddListener([this, j] { handler(KindOfEmoticon::Texte, static_cast<uint8_t>(j)); });
}

void EmoticonsPanel::OnDestroy() {
  LastMade<EmoticonsPanel>::Forget(this);
  // The listeners capture this, so they must not outlive the panel.
  for (auto* list : {&EmoticonsImagesPanel, &EmoticonsTextsPanel})
    for (auto& ref : *list)
      if (engine::Button* button = ref.Get()) button->onClick.RemoveAllListeners();
}

void EmoticonsPanel::Open() {
  auto* language = MirellFramework::LanguageManager::instance();
  // Texts are read again at each opening, which picks up a change of language; without a language
  // manager the labels are blank.
  for (size_t j = 0; j < EmoticonsTextsPanel.size(); ++j)
    if (engine::Text* label = LabelOf(EmoticonsTextsPanel[j].Get()))
      label->text = language ? language->GetEmoticons(static_cast<int>(j)) : std::string();
  for (size_t i = 0; i < EmoticonsImagesPanel.size(); ++i)
    if (engine::Image* picture = PictureOf(EmoticonsImagesPanel[i].Get()))
      picture->sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("Emoticons/" + std::to_string(i + 1));
  Panel::Open();
}

void EmoticonsPanel::handler(KindOfEmoticon kind, uint8_t index) {
  CommunicationManager::SendEmoticons(kind, index);
  Close();
}
