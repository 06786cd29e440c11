/*
 * Creates three overlay canvases at startup, fills them with inactive instances of the templates,
 * and afterwards shows those instances on request instead of making new ones. Windows and tooltips
 * are found by object name, which is why each instance takes its template's name. The manager
 * remembers the current window and the current tooltip, and closes or hides the old one before it
 * shows another. It also keeps a list of panels, held by references that can become empty, so
 * lookups skip empty entries.
 */
#include "framework/ui/ui_manager.h"

#include "framework/ui/contextual_menu.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/tooltip.h"

namespace MirellFramework::UI {

namespace {
// Kept in the device's store, with a reference that does not keep the manager alive.
struct CurrentManager {
  engine::Ref<UIManager> manager;
};

// An instance of the template under the canvas, inactive, named as the template; none (and the
// instance destroyed) when it lacks the component the manager needs.
template <class T>
T* MakeInstance(const engine::TemplateRef& templ, engine::Canvas* canvas) {
  if (!templ || !templ->valid() || !canvas) return nullptr;
  engine::GameObject* g = engine::Instantiate(*templ, canvas->gameObject());
  if (!g) return nullptr;
  T* component = g->GetComponent<T>();
  if (!component) {
    engine::Destroy(g);
    return nullptr;
  }
  g->SetActive(false);
  // ShowModalWindow and ShowTooltip compare this name with the requested template name.
  g->SetName(templ->name);
  return component;
}

// Under the manager's object, with a scaler like every canvas: where no canvas lies above the
// manager, the windows still draw at the reference canvas's scale.
engine::Canvas* MakeCanvas(UIManager* manager, const char* name, int order, bool raycaster) {
  engine::Canvas* canvas = engine::ui::CreateCanvas(name, order, raycaster, manager->gameObject());
  if (!canvas->gameObject()->GetComponent<engine::CanvasScaler>()) canvas->gameObject()->AddComponent<engine::CanvasScaler>();
  return canvas;
}
}  // namespace

UIManager* UIManager::Current() { return engine::Device::Current().Get<CurrentManager>().manager.Get(); }

ContextualMenuList* UIManager::contextualMenu() const { return _contextualMenu.Get(); }

// The orders 97, 98 and 99 stack the overlays: the contextual menu draws over modal windows, and
// tooltips over both.
engine::Canvas* UIManager::CreateModalWindowCanvas() { return MakeCanvas(this, "CANVAS:ModalWindow", 97, true); }

engine::Canvas* UIManager::CreateContextualMenuCanvas() {
  return MakeCanvas(this, "CANVAS:ContextualMenu", 98, true);
}

// No raycaster here, so a tooltip under the pointer does not take clicks or hovers from the widget
// below it.
engine::Canvas* UIManager::CreateTooltipCanvas() { return MakeCanvas(this, "CANVAS:Tooltip", 99, false); }

// The canvases come first because the instances are created as their children. The manager
// registers itself last, so Current does not return it before its windows, menu and tooltips
// exist.
void UIManager::Awake() {
  _modalWindowCanvas = engine::Ref<engine::Canvas>(CreateModalWindowCanvas());
  _contextualMenuCanvas = engine::Ref<engine::Canvas>(CreateContextualMenuCanvas());
  _tooltipCanvas = engine::Ref<engine::Canvas>(CreateTooltipCanvas());
  if (engine::Canvas* c = _modalWindowCanvas.Get())
    for (const auto& t : _modalWindowTemplates)
      if (ModalWindow* w = MakeInstance<ModalWindow>(t, c)) _modalWindows.emplace_back(w);
  if (_contextualMenuTemplate && _contextualMenuCanvas) {
    engine::GameObject* g = engine::Instantiate(*_contextualMenuTemplate, _contextualMenuCanvas->gameObject());
    if (g) {
      if (auto* menu = g->GetComponent<ContextualMenuList>()) _contextualMenu = engine::Ref<ContextualMenuList>(menu);
      g->SetActive(false);
      g->SetName(_contextualMenuTemplate->name);
    }
  }
  if (engine::Canvas* c = _tooltipCanvas.Get())
    for (const auto& t : _tooltipTemplates)
      if (Tooltip* tip = MakeInstance<Tooltip>(t, c)) _tooltips.emplace_back(tip);
  engine::Device::Current().Get<CurrentManager>().manager = engine::Ref<UIManager>(this);
}

// Rebuilds the list from scratch, so panels added through RegisterPanel stay only if the scan
// finds them too. Inactive roots are skipped, but below an active root inactive children count,
// since a closed panel is an inactive object.
void UIManager::ScanForPanels() {
  panels.clear();
  for (engine::GameObject* root : engine::Device::Current().world().AllRootObjects()) {
    if (!root->activeInHierarchy()) continue;
    for (Panel* p : root->GetComponentsInChildren<Panel>(true)) panels.emplace_back(p);
  }
}

void UIManager::RegisterPanel(Panel* panel) {
  if (!panel) return;
  for (const auto& r : panels)
    if (r.Get() == panel) return;
  panels.emplace_back(panel);
}

void UIManager::UnregisterPanel(Panel* panel) {
  // Passing null removes the entries whose panel is gone, because those references also read as
  // null.
  std::erase_if(panels, [panel](const engine::Ref<Panel>& r) { return r.Get() == panel; });
}

Panel* UIManager::GetPanel(const std::string& name) const {
  for (const auto& r : panels)
    if (Panel* p = r.Get(); p && p->gameObject()->name() == name) return p;
  return nullptr;
}

Panel* UIManager::GetPanel(const std::function<bool(Panel*)>& predicate) const {
  for (const auto& r : panels)
    if (Panel* p = r.Get(); p && predicate(p)) return p;
  return nullptr;
}

bool UIManager::ShowModalWindow(const ModalWindowSettings* settings, const std::string& templateName) {
  ModalWindow* current = _currentModalWindow.Get();
  // An open window blocks the request unless the settings carry the override flag; null settings
  // count as no override.
  if (current && current->isOpen() && !(settings && settings->overrideActiveModalWindow)) return false;
  ModalWindow* chosen = nullptr;
  for (const auto& r : _modalWindows) {
    ModalWindow* w = r.Get();
    if (!w) continue;
    if (templateName.empty() || w->gameObject()->name() == templateName) {
      chosen = w;
      break;
    }
  }
  // The lookup is finished before anything closes, so an unknown name leaves the current window
  // open.
  if (!chosen) return false;
  ShowModalWindow(chosen, settings);
  // Without settings the window does not open: nothing was shown.
  return chosen->isOpen();
}

void UIManager::ShowModalWindow(ModalWindow* window, const ModalWindowSettings* settings) {
  if (!window) return;
  // The old window must be closed while _currentModalWindow still points to it. If the same window
  // is requested again, it is closed and then opened with the new settings.
  if (ModalWindow* current = _currentModalWindow.Get(); current && current->isOpen()) current->CloseModalWindow();
  _currentModalWindow = engine::Ref<ModalWindow>(window);
  window->OpenModalWindow(settings);
  HideTooltip();
}

void UIManager::CloseModalWindow() {
  if (ModalWindow* current = _currentModalWindow.Get(); current && current->isOpen()) current->CloseModalWindow();
}

ModalWindow* UIManager::currentModalWindow() const { return _currentModalWindow.Get(); }

void UIManager::ShowTooltip(const TooltipSettings* settings, const std::string& templateName) {
  Tooltip* chosen = nullptr;
  for (const auto& r : _tooltips) {
    Tooltip* t = r.Get();
    if (!t) continue;
    if (templateName.empty() || t->gameObject()->name() == templateName) {
      chosen = t;
      break;
    }
  }
  ShowTooltip(chosen, settings);
}

void UIManager::ShowTooltip(Tooltip* tooltip, const TooltipSettings* settings) {
  if (!tooltip) return;
  // Hides the previous tooltip before the reference is replaced; afterwards nothing here would
  // know which one to hide.
  HideTooltip();
  _currentTooltip = engine::Ref<Tooltip>(tooltip);
  tooltip->ShowTooltip(settings);
}

void UIManager::HideTooltip() {
  if (Tooltip* t = _currentTooltip.Get()) t->HideTooltip();
}

void UIManager::ShowContextualMenu(const std::vector<ContextualMenuItem>& menuItems) {
  ContextualMenuList* menu = _contextualMenu.Get();
  // An empty list leaves a menu that is already showing as it is.
  if (menuItems.empty() || !menu) return;
  // Switching off and on makes a menu that is already open go through a fresh activation before
  // its items are replaced.
  menu->gameObject()->SetActive(false);
  menu->gameObject()->SetActive(true);
  menu->Clear();
  for (const auto& item : menuItems) menu->Add(item);
}

std::vector<Panel*> UIManager::GetPanels() const {
  std::vector<Panel*> out;
  for (const auto& r : panels)
    if (Panel* p = r.Get()) out.push_back(p);
  return out;
}

}  // namespace MirellFramework::UI
