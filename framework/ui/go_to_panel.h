#pragma once
// The command that opens a panel and closes the others of its layer.

#include "framework/core/command_dispatcher.h"
#include "framework/ui/panel.h"

namespace MirellFramework::UI {

class GoToPanel : public ICommand {
 public:
  explicit GoToPanel(Panel* target = nullptr) : panel(target) {}
  engine::Ref<Panel> panel;
};

}  // namespace MirellFramework::UI
