#pragma once
// The object of a kind made last on the current device, and the panel lookup of the match scene:
// the interface manager's panel of the kind, else the one made last here.

#include "framework/ui/ui_manager.h"
#include "platform/engine/device.h"

template <class T>
class LastMade {
 public:
  static T* Find() { return Slot().last.Get(); }
  static void Set(T* object) { Slot().last = object; }
  // Forgets the object when it is the one remembered.
  static void Forget(const T* object) {
    if (Slot().last.Get() == object) Slot().last = engine::Ref<T>();
  }

 private:
  struct Holder {
    engine::Ref<T> last;
  };
  static Holder& Slot() { return engine::Device::Current().Get<Holder>(); }
};

template <class T>
T* FindPanel() {
  if (auto* ui = MirellFramework::UI::UIManager::Current())
    if (T* panel = ui->GetPanel<T>()) return panel;
  return LastMade<T>::Find();
}
