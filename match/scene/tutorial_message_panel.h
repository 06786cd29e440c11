#pragma once
// The tutorial overlay of the match: a blocking message continued by a tap, a message in the dice
// box, a permanent instruction that lets touches through, and the numbers of the board positions.
// While the overlay shows, the match clock and the turn countdown stand still.

#include <functional>
#include <string>

#include "framework/ui/panel.h"
#include "match/model/user.h"
#include "platform/engine/math.h"

class TouchIconPanel;

enum class TutorialMessagePosition : int { bottom = -700, center = 0, top = 700 };

class TutorialMessagePanel : public MirellFramework::UI::Panel, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Text> _messageText;
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::Image> blockingImage;
  engine::Ref<engine::GameObject> dicesTutorialPanel;
  engine::Ref<engine::Text> dicesTutorialPanelText;
  // Kept outside the overlay: the numbers show and hide on their own.
  engine::Ref<engine::GameObject> positionsNumberPanel;
  engine::Ref<TouchIconPanel> swipePanel;
  engine::Ref<engine::GameObject> tapToContinueText;
  std::function<void()> _onClickCallback;

  void SetText(const std::string& text, std::function<void()> onClickCallback, TutorialMessagePosition position);
  void SetTextInDicesPanel(const std::string& text, std::function<void()> onClickCallback,
                           TutorialMessagePosition position);
  // For the steps pass, shotFromAttack, shotFromDefense, interception and swap: closes the figure
  // card and loops the hand's swipe between two board slots.
  void SetPermanentText(const std::string& text, TutorialSteps currentTutorial, TutorialMessagePosition position);
  // Never blocks, whatever `blocking` says.
  void SetPermanentText(const std::string& text, TutorialMessagePosition position, bool blocking);
  void Remove();
  void ShowPositionNumbers();
  void HidePositionNumbers();
  void OnPointerClick(engine::PointerEventData& eventData) override;
  // Forward to the hand.
  void ShowSwipeIcon(engine::Vector2 startPosition, engine::Vector2 endPosition);
  void ShowTapIcon(engine::Vector2 position);
  void ShowHandIcon(engine::Vector2 position, bool leftSide);

  // The panel of the match scene's interface manager, else the one made last on this device.
  static TutorialMessagePanel* CurrentOrNull();
  // Builds the overlay (hidden) and the position numbers under `parent`.
  static TutorialMessagePanel* Create(engine::GameObject* parent);
  // The overlay's own canvas order, above the match's modal windows (50).
  static constexpr int kSortingOrder = 60;

  const char* TypeName() const override { return "TutorialMessagePanel"; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowMessageBox(bool shown);
  void Place(TutorialMessagePosition position);
};
