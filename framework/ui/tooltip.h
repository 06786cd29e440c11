#pragma once
// A text box that follows the pointer while it is shown.

#include <memory>
#include <string>

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

struct TooltipSettings {
  std::string message;
  int preferredWidth = 0;  // 0 or less: the layout decides
  std::shared_ptr<engine::Texture> image;  // not shown by the base tooltip
};

class Tooltip : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> textComponent;
  bool followCursor = true;

  void ShowTooltip(const TooltipSettings* settings);
  void HideTooltip();
  void UpdateTooltipPosition();
  const char* TypeName() const override { return "Tooltip"; }

 protected:
  virtual void OnShowTooltip(const TooltipSettings& settings);
  void Awake() override;
  void Start() override;
  void Update() override { UpdateTooltipPosition(); }
  void OnDisable() override;

  engine::Ref<engine::LayoutElement> _layoutElement;
  engine::Ref<engine::Canvas> _parentCanvas;
};

}  // namespace MirellFramework::UI
