#pragma once
// The queue that shows requested modal windows one after the other, the tickets popup, and the
// simpler yes/no panel.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/panel.h"

class ModalWindowManager : public engine::Behaviour, public MirellFramework::IEventHandler<MirellFramework::OnCloseModalWindow> {
 public:
  struct QueueItem {
    std::shared_ptr<MirellFramework::UI::ModalWindowSettings> settings;
    std::string name;
  };

  // The manager created last.
  static ModalWindowManager* Instance();

  std::deque<QueueItem> queue;
  bool showCurrentModal = false;
  uint32_t Value = 0;

  // Queues a request for the window template `name`; the buttons of the settings (none, one or
  // two) tell the queue that the window closed. Other counts are refused with an error.
  void PushModalWindow(std::shared_ptr<MirellFramework::UI::ModalWindowSettings> settings, const std::string& name);
  void PushModalWindow(std::shared_ptr<MirellFramework::UI::ModalWindowSettings> settings, const std::string& name,
                       MirellFramework::UI::ModalWindowButton* CloseButton,
                       MirellFramework::UI::ModalWindowButton* CloseButton2 = nullptr);
  void Show();
  void ShowWindows();
  void OnClose();
  void Handle(MirellFramework::OnCloseModalWindow& e) override;

  void DoPopupTickets(uint32_t value, float delai);
  void DoPopupTicketsWithDelai();

  struct ModalWindowPanelSettings {
    std::string title;
    std::string message;
    std::string TextOk;
    std::string TextCancel;
    std::function<void()> ActionOnOk;
    std::optional<int> PreferedHeight;
  };
  // Sets up and opens the scene's yes/no panel (not queued).
  void CreateModalWindow(const ModalWindowPanelSettings& modalWindow);
  const char* TypeName() const override { return "ModalWindowManager"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
  // The window the queue opened last, until its close notice.
  engine::Ref<MirellFramework::UI::ModalWindow> ownWindow_;
};

class ModalWindowPanel : public MirellFramework::UI::Panel {
 public:
  engine::Ref<engine::Image> _bg;
  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _message;
  engine::Ref<engine::GameObject> _buttonPanel;
  engine::Ref<engine::Text> _ok;
  engine::Ref<engine::Text> _cancel;
  engine::Ref<engine::GameObject> _window;
  ModalWindowManager::ModalWindowPanelSettings Settings;

  void Setup(const ModalWindowManager::ModalWindowPanelSettings& settings);
  void Open() override;
  void ButtonOk();
  void ButtonCancel();
  const char* TypeName() const override { return "ModalWindowPanel"; }
};

// The yes/no panel under parent (a window canvas), closed: title, message, cancel and OK buttons.
ModalWindowPanel* CreateModalWindowPanel(engine::GameObject* parent);
