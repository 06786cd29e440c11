#pragma once
// A tooltip: one instance per tooltip template, made inactive by the UI manager.

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

class Tooltip : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "Tooltip"; }
};

}  // namespace MirellFramework::UI
