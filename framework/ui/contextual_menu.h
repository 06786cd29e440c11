#pragma once
// The contextual menu: one instance of its template, made inactive by the UI manager.

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

class ContextualMenuList : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "ContextualMenuList"; }
};

}  // namespace MirellFramework::UI
