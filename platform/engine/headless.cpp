/*
 * Runs a device on a clock that moves only when a frame is stepped, so time in a run depends on
 * the frame count and not on the machine.
 */
#include "platform/engine/headless.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
DeviceOptions WithClock(DeviceOptions options, const std::shared_ptr<VirtualClock>& clock) {
  options.clock = clock;
  // A seed set by the caller is kept; otherwise headless devices all share this fixed one.
  if (!options.shuffleSeed) options.shuffleSeed = 12345u;
  return options;
}
}  // namespace

HeadlessDevice::HeadlessDevice(DeviceOptions options, double framesPerSecond)
    : clock_(std::make_shared<VirtualClock>()), capture_(std::make_shared<CaptureSink>()), fps_(framesPerSecond) {
  // Set HOCKEY_LOG_CONSOLE to see the lines of a headless device while debugging.
  options.consoleLog = std::getenv("HOCKEY_LOG_CONSOLE") != nullptr;
  options.logSinks.push_back(capture_);
  device_ = std::make_unique<Device>(WithClock(std::move(options), clock_));
}

void HeadlessDevice::StepFrame() {
  clock_->Advance(1.0 / fps_);
  device_->Step();
}

void HeadlessDevice::StepFrames(int count) {
  for (int i = 0; i < count; ++i) StepFrame();
}

void HeadlessDevice::Advance(double seconds) {
  // The small subtraction absorbs rounding, so a product a hair above 30 gives 30 frames, not 31;
  // 0.51 seconds at 60 gives 31.
  const int frames = static_cast<int>(std::ceil(seconds * fps_ - 1e-9));
  StepFrames(frames);
}

}  // namespace engine
