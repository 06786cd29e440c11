/*
 * Shows modal windows one after another from a queue. Pushing chains a close notice onto the
 * request's actions and appends it; Show raises showCurrentModal and schedules ShowWindows, which
 * opens the front request through the UI manager. The notice, or an OnCloseModalWindow event, ends
 * in OnClose, which lowers the flag and starts the next round. The tickets popup uses this queue,
 * while ModalWindowPanel is a separate scene panel that is filled and opened directly.
 */
#include "framework/ui/modal_window_manager.h"

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/ui_manager.h"

using MirellFramework::UI::ModalWindowButton;
using MirellFramework::UI::ModalWindowSettings;

namespace {
// Texts of the tickets popup in the current language.
std::string PopupText(const std::string& key, const std::string& placeholder = "", const std::string& value = "") {
  MirellFramework::TextParameters parameters;
  if (!placeholder.empty()) parameters.emplace_back(placeholder, value);
  return MirellFramework::LanguageManager::Text(key, parameters);
}

// Kept per device rather than in a plain global; the manager that woke last is the registered one.
struct ManagerSlot {
  engine::Ref<ModalWindowManager> manager;
};
}  // namespace

ModalWindowManager* ModalWindowManager::Instance() { return engine::Device::Current().Get<ManagerSlot>().manager.Get(); }

void ModalWindowManager::Awake() { engine::Device::Current().Get<ManagerSlot>().manager = engine::Ref<ModalWindowManager>(this); }

void ModalWindowManager::Start() {
  subscriptions_.Subscribe<MirellFramework::OnCloseModalWindow>(this);
}

void ModalWindowManager::OnDestroy() {
  // Ends the event subscription, which must not outlive the manager it points to.
  subscriptions_.Clear();
}

void ModalWindowManager::Handle(MirellFramework::OnCloseModalWindow&) { OnClose(); }

// Without a button list the default Close button is shown, and the on-close handler alone carries
// the notice. An empty list or one of three buttons is logged and nothing is queued.
void ModalWindowManager::PushModalWindow(std::shared_ptr<ModalWindowSettings> settings, const std::string& name) {
  if (settings && settings->buttons) {
    auto& buttons = *settings->buttons;
    if (buttons.empty() || buttons.size() > 2) {
      engine::LogError("PushModalWindow refused for " + name + ": a window takes one or two buttons, " +
                       std::to_string(buttons.size()) + " given");
      return;
    }
    PushModalWindow(settings, name, &buttons[0], buttons.size() > 1 ? &buttons[1] : nullptr);
    return;
  }
  PushModalWindow(settings, name, nullptr, nullptr);
}

void ModalWindowManager::PushModalWindow(std::shared_ptr<ModalWindowSettings> settings, const std::string& name,
                                         ModalWindowButton* CloseButton, ModalWindowButton* CloseButton2) {
  engine::Ref<ModalWindowManager> self(this);
  // Held through a Ref because the settings can outlive the manager.
  auto notice = [self] {
    if (ModalWindowManager* m = self.Get()) m->OnClose();
  };
  // The close notice runs after the caller's action; a record pushed again is not hooked twice.
  auto hook = [&notice](std::function<void()>& action, bool& hooked) {
    // Pushing the same settings twice would otherwise nest the notice and send it twice for one
    // closing.
    if (hooked) return;
    hooked = true;
    auto before = std::move(action);
    action = [before, notice] {
      if (before) before();
      notice();
    };
  };
  if (settings) {
    // Buttons need their own notice: a press drops the window's on-close handler, so hooking that
    // alone would leave the queue waiting after a button.
    if (CloseButton) hook(CloseButton->onClickHandler, CloseButton->hookedToQueue);
    if (CloseButton2) hook(CloseButton2->onClickHandler, CloseButton2->hookedToQueue);
    hook(settings->onCloseHandler, settings->hookedToQueue);
    engine::LogInfo("PushModalWindow enqueue OnClose------------------------------");
  } else {
    engine::LogInfo("PushModalWindow enqueue------------------------------");
  }
  // Requests go to the registered manager even when pushed through another one, which keeps them
  // in a single queue.
  ModalWindowManager* target = Instance() ? Instance() : this;
  target->queue.push_back({std::move(settings), name});
  target->Show();
}

void ModalWindowManager::Show() {
  if (queue.empty() || showCurrentModal) return;
  // Raised before the delay, so three pushes in a row schedule one run; the other two requests
  // just wait in the queue.
  showCurrentModal = true;
  // A button's notice arrives before its window has closed, and the delay lets that closing finish
  // before the next window opens.
  Invoke("ShowWindows", 0.1, [this] { ShowWindows(); });
}

void ModalWindowManager::ShowWindows() {
  // A second run scheduled for one request, or a run while a window of the queue replaced
  // another one of its own: the requests wait for that window's close notice.
  if (MirellFramework::UI::ModalWindow* own = ownWindow_.Get(); own && own->isOpen()) {
    showCurrentModal = true;
    return;
  }
  if (queue.empty()) {
    showCurrentModal = false;
    return;
  }
  // The local item keeps the settings alive while the UI manager works with the raw pointer.
  QueueItem item = std::move(queue.front());
  queue.pop_front();
  engine::LogInfo("Dequeue  windows:" + item.name);
  MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
  bool opened = ui && ui->ShowModalWindow(item.settings.get(), item.name);
  if (opened) {
    // Its replacing a window of the queue sent a close notice on the way: showing all the same.
    ownWindow_ = engine::Ref<MirellFramework::UI::ModalWindow>(ui->currentModalWindow());
    showCurrentModal = true;
  } else {
    // Skipped, so the queue goes on.
    engine::LogError("Modal window '" + item.name + "' could not open (" +
                     (ui ? "no window of that name, no settings, or another window is open" : "no UI manager") + "); skipped");
    OnClose();
  }
}

void ModalWindowManager::OnClose() {
  engine::LogInfo("ON CLOSE");
  ownWindow_.Reset();
  // Must be lowered before Show, which returns at once while it is set.
  showCurrentModal = false;
  Show();
}

void ModalWindowManager::DoPopupTickets(uint32_t value, float delai) {
  // A nonzero delay stores the number in Value and returns here later with delay 0, which takes
  // the path below.
  if (delai != 0) {
    Value = value;
    Invoke("DoPopupTicketsWithDelai", delai, [this] { DoPopupTicketsWithDelai(); });
    return;
  }
  auto settings = std::make_shared<ModalWindowSettings>();
  // The button has no action of its own; pushing it adds the close notice, which is what moves the
  // queue on.
  settings->buttons = std::vector<ModalWindowButton>{{PopupText("global_upperCase_ok"), nullptr}};
  settings->title = PopupText("tickets_title");
  settings->message = PopupText("tickets_message", "#TICKETS", std::to_string(value));
  settings->overrideActiveModalWindow = true;
  // Points into the settings' own vector, which must not grow afterwards or the pointer would
  // dangle.
  auto* button = &(*settings->buttons)[0];
  ModalWindowManager* target = Instance() ? Instance() : this;
  target->PushModalWindow(settings, "ModalWindow", button);
}

void ModalWindowManager::DoPopupTicketsWithDelai() {
  engine::LogInfo("Modal window manager DoPopupTicketsWithDelai");
  DoPopupTickets(Value, 0);
  Value = 0;
}

// Needs a panel present in the scene; that panel is reused, so a call replaces the settings of the
// one before.
void ModalWindowManager::CreateModalWindow(const ModalWindowPanelSettings& modalWindow) {
  MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
  ModalWindowPanel* panel = ui ? ui->GetPanel<ModalWindowPanel>() : nullptr;
  if (!panel) {
    engine::LogError("CreateModalWindow: this scene has no ModalWindowPanel");
    return;
  }
  panel->Setup(modalWindow);
  panel->Open();
}

void ModalWindowPanel::Setup(const ModalWindowManager::ModalWindowPanelSettings& settings) {
  Settings = settings;
  if (engine::Text* t = _title.Get()) t->text = settings.title;
  if (engine::Text* m = _message.Get()) m->text = settings.message;
  if (engine::Text* ok = _ok.Get()) ok->text = settings.TextOk;
  if (engine::Text* cancel = _cancel.Get()) cancel->text = settings.TextCancel;
  if (settings.PreferedHeight)
    if (engine::GameObject* w = _window.Get())
      engine::rects::SetSizeWithCurrentAnchors(w, engine::Axis::Vertical, static_cast<float>(*settings.PreferedHeight));
}

void ModalWindowPanel::Open() { Panel::Open(); }

void ModalWindowPanel::ButtonOk() {
  if (Settings.ActionOnOk) {
    // Copied because the action may call Setup, which would overwrite the function while it runs.
    auto action = Settings.ActionOnOk;
    action();
  }
  Close();
}

// Cancelling runs no callback.
void ModalWindowPanel::ButtonCancel() { Close(); }

ModalWindowPanel* CreateModalWindowPanel(engine::GameObject* parent) {
  engine::GameObject* root = engine::GameObject::Create("ModalWindowPanel", parent);
  // Inactive while it is put together, so a half-built panel is not shown.
  root->SetActive(false);
  const MirellFramework::UI::ModalWindowFrame frame = MirellFramework::UI::BuildModalWindowFrame(*root);
  auto* panel = root->AddComponent<ModalWindowPanel>();
  panel->_bg = engine::Ref<engine::Image>(root->GetComponent<engine::Image>());
  panel->_window = engine::Ref<engine::GameObject>(frame.card);
  panel->_title = engine::Ref<engine::Text>(frame.title);
  panel->_message = engine::Ref<engine::Text>(frame.message);
  engine::GameObject* buttons = MirellFramework::UI::BuildModalWindowButtonRow(frame.card);
  panel->_buttonPanel = engine::Ref<engine::GameObject>(buttons);
  engine::Ref<ModalWindowPanel> self(panel);
  // Builds one button and returns its label, whose text stays empty until Setup writes it.
  auto button = [&](const char* name, bool ok) {
    engine::Button* b = engine::ui::CreateButton(name, buttons, "", {0, 0}, {360, 120});
    auto* image = b->GetComponent<engine::Image>();
    image->color = ok ? MirellFramework::UI::ModalWindowAccentColor() : engine::Color::FromRGBA8(120, 140, 168);
    if (!image->SetSprite("UI/panel")) image->sprite.reset();
    image->type = engine::ImageType::Sliced;
    b->gameObject()->AddComponent<engine::LayoutElement>()->preferredWidthValue = 360;
    engine::Text* label = b->gameObject()->Find("Text")->GetComponent<engine::Text>();
    label->fontSize = 48;
    label->fontStyle = engine::FontStyle::Bold;
    label->color = engine::Color::FromRGBA8(10, 24, 44);
    b->onClick.AddListener([self, ok] {
      if (ModalWindowPanel* p = self.Get()) ok ? p->ButtonOk() : p->ButtonCancel();
    });
    return label;
  };
  // Created in display order: the row lays out its children from the left, so Cancel stands left
  // of Ok.
  panel->_cancel = engine::Ref<engine::Text>(button("Cancel", false));
  panel->_ok = engine::Ref<engine::Text>(button("Ok", true));
  return panel;
}
