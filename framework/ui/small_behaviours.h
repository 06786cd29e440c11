#pragma once
// Small behaviours that screens attach to their widgets.

#include <string>

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

// The event system's drag threshold from the screen density.
struct AdaptEventSystemDragThreshold {
  static constexpr float referencePixelDrag = 5;
  static constexpr int referenceDPI = 100;
  // Used when the device reports no density.
  static constexpr float defaultDPI = 160;
  static void UpdatePixelDrag();
};

// Scrolls a text view from the top to the bottom over scrollTime.
class AutoScroll : public engine::Behaviour {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  float scrollTime = 10;
  engine::Ref<engine::GameObject> buttonHolder;
  const char* TypeName() const override { return "AutoScroll"; }

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  engine::Task Scroll(float start, float end, float duration);
  engine::TaskHandle routine_;
  bool started_ = false;
};

// Passes the drags of a nested scroll view to the parent that scrolls their way.
class BubbleUpDragEvents : public engine::Behaviour,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
 public:
  engine::Ref<engine::GameObject> verticalDragReceiver;
  engine::Ref<engine::GameObject> horizontalDragReceiver;
  engine::Ref<engine::GameObject> currentReceiver;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  const char* TypeName() const override { return "BubbleUpDragEvents"; }
};

// Quits when the back key goes down.
class QuitOnEscapeOrBack : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "QuitOnEscapeOrBack"; }

 protected:
  void Update() override;
};

// Spins its object at 100 degrees per second.
class Rotate : public engine::Behaviour {
 public:
  float angle = 0;
  const char* TypeName() const override { return "Rotate"; }

 protected:
  void Start() override;
  void Update() override;
};

enum class ResourceTypeOption : uint8_t { Scene = 0, Web = 1 };

// Bound to a button's click: opens a scene or a web address.
class OnClickLoadSomething : public engine::Behaviour {
 public:
  ResourceTypeOption ResourceTypeToLoad = ResourceTypeOption::Scene;
  std::string ResourceToLoad;
  void OnClick();
  const char* TypeName() const override { return "OnClickLoadSomething"; }
};

struct StringExt {
  // The first maxLength characters (code points) of the value.
  static std::string Truncate(const std::string& value, int maxLength);
};

}  // namespace MirellFramework::UI
