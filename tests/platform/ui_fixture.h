/*
 * Gives an interface test a fresh headless device and a component that turns pointer events into
 * text. UiTest builds the device, makes it current and brings up the interface system before the
 * test body runs, so a test can create canvases at once. The input simulator drives that same
 * device, and Recorder components append what reaches them to a list the test supplies. Several
 * recorders can share one list, which then shows the order of events between objects.
 */
#pragma once
// A headless device with a screen and the user-interface module, for the interface tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/headless.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/ui.h"

namespace uitest {

// With the default dpi of 0 the drag threshold comes out at 8 pixels.
inline engine::DeviceOptions Screen(int width, int height, float dpi = 0) {
  engine::DeviceOptions o;
  o.facts.screenWidth = width;
  o.facts.screenHeight = height;
  o.facts.dpi = dpi;
  return o;
}

class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(int width = 1080, int height = 1920)
      : headless_(std::make_unique<engine::HeadlessDevice>(Screen(width, height), 10.0)),
        scope_(std::make_unique<engine::DeviceScope>(headless_->device())),
        input(*headless_) {
    engine::UiSystem::Current();
  }
  engine::HeadlessDevice& h() { return *headless_; }
  engine::UiSystem& ui() { return engine::UiSystem::Current(); }

  // The order of these members matters: scope and simulator are built from the device, so it must
  // be declared before them, and it is then destroyed after them.
  std::unique_ptr<engine::HeadlessDevice> headless_;
  std::unique_ptr<engine::DeviceScope> scope_;
  engine::InputSimulator input;
};

// Records every pointer event it gets as "<object>.<event>".
class Recorder : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerHoldHandler,
                 public engine::IInitializePotentialDragHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler {
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerEnter(engine::PointerEventData&) override { Add("Enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Add("Exit"); }
  void OnPointerDown(engine::PointerEventData&) override { Add("Down"); }
  void OnPointerUp(engine::PointerEventData&) override { Add("Up"); }
  void OnPointerClick(engine::PointerEventData&) override { Add("Click"); }
  void OnPointerHold(engine::PointerEventData&) override { Add("Hold"); }
  void OnInitializePotentialDrag(engine::PointerEventData&) override { Add("InitDrag"); }
  void OnBeginDrag(engine::PointerEventData&) override { Add("BeginDrag"); }
  void OnDrag(engine::PointerEventData&) override { Add("Drag"); }
  void OnEndDrag(engine::PointerEventData&) override { Add("EndDrag"); }
  void OnDrop(engine::PointerEventData&) override { Add("Drop"); }

 private:
  void Add(const std::string& what) {
    // The new entry is compared with the last one alone: A.Drag twice in a row becomes one entry,
    // while A.Drag, A.Exit, A.Drag stays three.
    std::string entry = gameObject()->name() + "." + what;
    // Repeated drags collapse into one entry.
    if (what == "Drag" && !log_->empty() && log_->back() == entry) return;
    log_->push_back(entry);
  }
  std::vector<std::string>* log_;
};

}  // namespace uitest
