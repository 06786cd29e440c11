/*
 * Derives frame times from a clock source: BeginFrame samples the clock once per frame, while the
 * real-time and UTC readings ask it on each call.
 */
#include "platform/engine/time.h"

namespace engine {

double SystemClock::MonotonicSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

int64_t SystemClock::UtcMilliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t VirtualClock::UtcMilliseconds() const {
  return utcStart_.load() + nanos_.load() / 1000000;
}

Time::Time(const ClockSource* clock) : clock_(clock) {
  start_ = clock_->MonotonicSeconds();
  lastReal_ = start_;
}

double Time::realtimeSinceStartup() const { return clock_->MonotonicSeconds() - start_; }

std::chrono::system_clock::time_point Time::UtcNow() const {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(UtcNowMilliseconds()));
}

void Time::BeginFrame() {
  const double now = clock_->MonotonicSeconds();
  unscaledDeltaTime_ = now - lastReal_;
  // A clock that steps back gives a frame of zero length, so game time does not run backwards.
  if (unscaledDeltaTime_ < 0) unscaledDeltaTime_ = 0;
  lastReal_ = now;
  // With timeScale 0.5, a frame of 0.02 s adds 0.01 to time_ and 0.02 to unscaledTime_.
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace engine
