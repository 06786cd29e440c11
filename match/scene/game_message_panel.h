#pragma once
// The match's message box: a timed message that closes by itself (or on a tap) and then calls
// back, a permanent one, or a permanent one shown after a delay; coloured for the side it speaks
// to, or a large centred banner for no side. And the short user notice.

#include <functional>
#include <memory>
#include <string>

#include "framework/ui/panel.h"
#include "match/model/types.h"

// A drop shadow on a text (the match messages' banner layout carries one).
class TextShadow : public engine::Behaviour {
 public:
  engine::Vector2 effectDistance{5, -5};
  const char* TypeName() const override { return "TextShadow"; }
};

class GameMessagePanel : public MirellFramework::UI::Panel, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::GameObject> tapToContinueMessage;
  std::shared_ptr<engine::Sprite> localPlayer, proxyPlayer, withoutPlayer;
  // The box; its first child is the coloured box laid out for the side.
  engine::Ref<engine::Image> boxPlayer;
  std::function<void()> onClickCallback;
  // While set, taps are ignored.
  bool endGame = false;
  float messageDuration = 2;
  engine::Color noneColor = engine::Color::FromRGBA8(255, 255, 255, 225);
  // Deep shades of the sides' colours: a name in its side's colour reads on either box.
  engine::Color ownerColor = engine::Color::FromRGBA8(22, 62, 104, 255);
  engine::Color proxyColor = engine::Color::FromRGBA8(104, 28, 34, 255);
  engine::Ref<engine::Animation> _animationController;
  // The clip the animation plays when the panel shows: "GameMessageOwner", "GameMessageProxy" or none.
  std::string animationClip;
  std::string tempText;
  PlayerType tempPlayer = PlayerType::NONE;

  // A timed message: the callback runs once, on a tap or when the display time has passed; a
  // later message before then drops it.
  void SetText(const std::string& text, PlayerType playerType, std::function<void()> callback);
  void SetTimedText(float turnOffDelay);
  void SetPermanentText(const std::string& text, PlayerType playerType);
  // Shown after `duration` + 0.1 s (0: the display time); later messages do not cancel it.
  void SetPermanentTextAfterDelay(const std::string& text, PlayerType playerType, float duration);
  void TurnOn();
  void updateColorPanel(PlayerType playertype);
  void ExecuteGoBackToMenuCommand();
  void OnPointerClick(engine::PointerEventData& eventData) override;

  // The panel of the match scene's interface manager, else the one made last on this device.
  static GameMessagePanel* CurrentOrNull();
  // Builds the panel's widgets under `parent` (a canvas), hidden.
  static GameMessagePanel* Create(engine::GameObject* parent);

  const char* TypeName() const override { return "GameMessagePanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StopTimer();
  void TimerEnded();
};

class UserMessagePanel : public MirellFramework::UI::Panel {
 public:
  engine::Ref<engine::Text> _message;
  // Sets the text and closes the panel `delai` seconds later; the caller opens it first.
  void SetMessage(const std::string& message, float delai);
  // Builds the notice under `parent`; it closes itself when it first runs.
  static UserMessagePanel* Create(engine::GameObject* parent);
  // The panel of the match scene's interface manager, else the one made last on this device.
  static UserMessagePanel* CurrentOrNull();
  const char* TypeName() const override { return "UserMessagePanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  engine::Task CloseAfter(float delai);
};
