#pragma once
// The emoticon picker: eight pictures and six texts; a pick goes through the emoticon channel and
// the picker closes whatever the channel says.

#include <vector>

#include "framework/ui/panel.h"
#include "match/scene/scene_events.h"

class EmoticonsPanel : public MirellFramework::UI::Panel {
 public:
  static constexpr int kImages = 8;
  static constexpr int kTexts = 6;
  // Each picture button shows its emoticon in its second image, each text button in its label.
  std::vector<engine::Ref<engine::Button>> EmoticonsImagesPanel;
  std::vector<engine::Ref<engine::Button>> EmoticonsTextsPanel;

  // Fills the buttons with the pictures and the current language's texts, then opens.
  void Open() override;
  void handler(KindOfEmoticon kind, uint8_t index);

  // The panel of the match scene's interface manager, else the one made last on this device.
  static EmoticonsPanel* CurrentOrNull();
  // Builds the picker (closed) under `parent`.
  static EmoticonsPanel* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "EmoticonsPanel"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
