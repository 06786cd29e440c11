#pragma once
// A device on a virtual clock, stepped by tests and benchmarks.

#include <memory>

#include "platform/engine/device.h"

namespace engine {

class HeadlessDevice {
 public:
  // Every line is kept in capture(); the console sink is off.
  explicit HeadlessDevice(DeviceOptions options = {}, double framesPerSecond = 60.0);

  Device& device() { return *device_; }
  Device* operator->() { return device_.get(); }
  VirtualClock& clock() { return *clock_; }
  CaptureSink& capture() { return *capture_; }
  double frameSeconds() const { return 1.0 / fps_; }
  void SetFramesPerSecond(double fps) { fps_ = fps; }

  // Advances the clock by one frame's time, then runs the frame.
  void StepFrame();
  void StepFrames(int count);
  // Steps frames until at least `seconds` of real time have passed.
  void Advance(double seconds);
  // Steps until the predicate holds, at most maxFrames; whether it held.
  template <class Predicate>
  bool StepUntil(Predicate predicate, int maxFrames = 10000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (predicate()) return true;
      StepFrame();
    }
    return predicate();
  }

 private:
  std::shared_ptr<VirtualClock> clock_;
  std::shared_ptr<CaptureSink> capture_;
  std::unique_ptr<Device> device_;
  double fps_;
};

}  // namespace engine
