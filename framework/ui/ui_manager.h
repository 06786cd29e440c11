#pragma once
// The scene's user-interface manager: finds the scene's panels and makes the three overlay
// canvases of modal windows, the contextual menu and tooltips.

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/ui/panel.h"

namespace MirellFramework::UI {

class ModalWindow;
class Tooltip;
class ContextualMenuList;
struct TooltipSettings;
struct ContextualMenuItem;
struct ModalWindowSettings;

class UIManager : public engine::Behaviour {
 public:
  // The manager created last (reads as none once it is destroyed).
  static UIManager* Current();

  std::vector<engine::Ref<Panel>> panels;
  std::vector<engine::TemplateRef> _tooltipTemplates;
  std::vector<engine::TemplateRef> _modalWindowTemplates;
  engine::TemplateRef _contextualMenuTemplate;

  void ScanForPanels();
  void RegisterPanel(Panel* panel);
  void UnregisterPanel(Panel* panel);
  // The first panel of exactly type T.
  template <class T>
  T* GetPanel() const {
    for (const auto& r : panels)
      if (Panel* p = r.Get(); p && typeid(*p) == typeid(T)) return static_cast<T*>(p);
    return nullptr;
  }
  Panel* GetPanel(const std::string& name) const;
  Panel* GetPanel(const std::function<bool(Panel*)>& predicate) const;
  std::vector<Panel*> GetPanels() const;

  // Opens the window instance named templateName (the first one when the name is empty);
  // false when none opened (no such window, no settings, or another one open and no override
  // flag).
  bool ShowModalWindow(const ModalWindowSettings* settings, const std::string& templateName = "");
  void ShowModalWindow(ModalWindow* window, const ModalWindowSettings* settings);
  void CloseModalWindow();
  ModalWindow* currentModalWindow() const;

  // The tooltip instance named templateName (the first one when the name is empty).
  void ShowTooltip(const TooltipSettings* settings, const std::string& templateName = "");
  void ShowTooltip(Tooltip* tooltip, const TooltipSettings* settings);
  void HideTooltip();
  void ShowContextualMenu(const std::vector<ContextualMenuItem>& menuItems);

  virtual engine::Canvas* CreateModalWindowCanvas();
  virtual engine::Canvas* CreateContextualMenuCanvas();
  virtual engine::Canvas* CreateTooltipCanvas();

  engine::Canvas* modalWindowCanvas() const { return _modalWindowCanvas.Get(); }
  engine::Canvas* contextualMenuCanvas() const { return _contextualMenuCanvas.Get(); }
  engine::Canvas* tooltipCanvas() const { return _tooltipCanvas.Get(); }
  const std::vector<engine::Ref<ModalWindow>>& modalWindows() const { return _modalWindows; }
  const std::vector<engine::Ref<Tooltip>>& tooltips() const { return _tooltips; }
  ContextualMenuList* contextualMenu() const;
  const char* TypeName() const override { return "UIManager"; }

 protected:
  void Awake() override;

  engine::Ref<engine::Canvas> _modalWindowCanvas;
  std::vector<engine::Ref<ModalWindow>> _modalWindows;
  engine::Ref<ModalWindow> _currentModalWindow;
  engine::Ref<engine::Canvas> _tooltipCanvas;
  std::vector<engine::Ref<Tooltip>> _tooltips;
  engine::Ref<Tooltip> _currentTooltip;
  engine::Ref<engine::Canvas> _contextualMenuCanvas;
  engine::Ref<ContextualMenuList> _contextualMenu;
};

}  // namespace MirellFramework::UI
