#pragma once
// A modal window: one instance per window template, made inactive by the UI manager.

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

class ModalWindow : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "ModalWindow"; }
};

}  // namespace MirellFramework::UI
