#pragma once
// Modal windows: a title, a message, an optional picture and a row of buttons, drawn above
// every screen; at most one is open at a time (through the UI manager).

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

struct ModalWindowButton {
  std::string text;
  std::function<void()> onClickHandler;
  bool hookedToQueue = false;  // the queue's close notice is chained once
};

struct ModalWindowSettings {
  bool overrideActiveModalWindow = false;
  std::string title;
  std::string message;
  std::shared_ptr<engine::Texture> image;
  int imagePreferredHeight = 0;  // 0 or less: 100
  // None: the window shows one "Close" button.
  std::optional<std::vector<ModalWindowButton>> buttons;
  std::function<void()> onCloseHandler;
  std::any parameter;
  bool hookedToQueue = false;
};

class ModalWindow : public engine::Behaviour {
 public:
  engine::TemplateRef _buttonTemplate;
  engine::Ref<engine::GameObject> _buttonsParentRect;
  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _messageText;
  engine::Ref<engine::Image> _imageComponent;
  engine::Ref<engine::Canvas> parentCanvas;

  void OpenModalWindow(const ModalWindowSettings* settings);
  virtual void InitModalWindow(const ModalWindowSettings& settings);
  void CloseModalWindow();
  engine::Button* AddButton();
  void ButtonClickHandler(engine::Button* btn);

  bool isOpen() const { return gameObject()->activeInHierarchy(); }
  int shownButtonCount() const { return static_cast<int>(_currentButtons.size()); }
  const char* TypeName() const override { return "ModalWindow"; }

 protected:
  void Awake() override;
  void OnDisable() override;

  std::deque<engine::Ref<engine::Button>> _buttonsPool;
  std::vector<std::pair<engine::Ref<engine::Button>, std::function<void()>>> _currentButtons;
  std::function<void()> _currentOnCloseHandler;
};

// Our window template "ModalWindow": a dark card with the title, the message, a picture and a
// row of buttons.
engine::TemplateRef MakeModalWindowTemplate(const std::string& name = "ModalWindow");

// What every window template of ours starts with: a dim layer over the screen on root (it also
// catches the touches behind the window), and a dark card whose column holds the title and the
// message; each template adds its own content to the card below them.
struct ModalWindowFrame {
  engine::GameObject* card = nullptr;
  engine::Text* title = nullptr;
  engine::Text* message = nullptr;
};
ModalWindowFrame BuildModalWindowFrame(engine::GameObject& root);
// The window's row of buttons, "Buttons", added to the card: centred, 40 apart, 120 high.
engine::GameObject* BuildModalWindowButtonRow(engine::GameObject* card);
// The button of our window templates: an accent plate with a dark bold label "Text".
engine::TemplateRef ModalWindowButtonTemplate();
// The window texts' colour and the accent of titles and buttons.
engine::Color ModalWindowTextColor();
engine::Color ModalWindowAccentColor();

}  // namespace MirellFramework::UI
