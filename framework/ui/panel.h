#pragma once
// Screens: a panel is shown by activating its object and hidden by deactivating it.

#include <string>

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

class Panel : public engine::Behaviour {
 public:
  virtual bool isOpen() const;
  virtual void Open();
  virtual void Close();
  // The canvas among the panel's parents, looked up when missing.
  engine::Canvas* parentCanvas();
  engine::RectTransform& rectTransform() { return gameObject()->rectTransform(); }
  const char* TypeName() const override { return "Panel"; }

 protected:
  void Awake() override;
  void OnTransformParentChanged() override;

  engine::Ref<engine::Canvas> _parentCanvas;
};

// A panel with an open and a close animation: an animator with a bool "open" and a state
// "CLOSE" on its first layer.
class AnimatedPanel : public Panel {
 public:
  static constexpr const char* STATE_CLOSED = "CLOSE";
  static constexpr const char* PARAM_OPEN = "open";

  bool isOpen() const override;
  void Open() override;
  void Close() override;
  const char* TypeName() const override { return "AnimatedPanel"; }

 protected:
  void Awake() override;

  int _openParamID = 0;
  engine::Ref<engine::Animator> _animator;

 private:
  engine::Task CloseRoutine();
};

}  // namespace MirellFramework::UI
