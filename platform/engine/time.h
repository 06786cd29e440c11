#pragma once
// Clocks of a device: real time since start-up, scaled game time, UTC wall clock.
// Every reading comes from one ClockSource, so tests can drive all of them with a virtual clock.

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace engine {

// Waits and timed calls count as due within this margin, so that sums of frame times that
// should meet a deadline exactly are not a frame late by rounding.
inline constexpr double kTimeEpsilon = 1e-7;

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Monotonic seconds since the clock was made.
  virtual double MonotonicSeconds() const = 0;
  // Milliseconds since the Unix epoch, UTC.
  virtual int64_t UtcMilliseconds() const = 0;
};

class SystemClock : public ClockSource {
 public:
  SystemClock() : start_(std::chrono::steady_clock::now()) {}
  double MonotonicSeconds() const override;
  int64_t UtcMilliseconds() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

// Moves only when told to. Its UTC clock starts at a fixed date and moves with it.
// Safe to read from other threads (a server under test) while a test advances it.
class VirtualClock : public ClockSource {
 public:
  // 2026-01-01T00:00:00Z.
  static constexpr int64_t kDefaultUtcStart = 1767225600000;

  explicit VirtualClock(int64_t utcStartMilliseconds = kDefaultUtcStart) : utcStart_(utcStartMilliseconds) {}
  double MonotonicSeconds() const override { return static_cast<double>(nanos_.load()) * 1e-9; }
  int64_t UtcMilliseconds() const override;
  // Kept in whole nanoseconds, so ten steps of 0.1 s make exactly one second.
  void Advance(double seconds) { nanos_.fetch_add(static_cast<int64_t>(std::llround(seconds * 1e9))); }
  void SetUtcStart(int64_t utcStartMilliseconds) { utcStart_.store(utcStartMilliseconds); }

 private:
  std::atomic<int64_t> nanos_{0};
  std::atomic<int64_t> utcStart_;
};

// Per-device time, updated once at the start of every frame.
class Time {
 public:
  explicit Time(const ClockSource* clock);

  // Game time: scaled by timeScale, advanced once per frame.
  double time() const { return time_; }
  double deltaTime() const { return deltaTime_; }
  // Unscaled frame time.
  double unscaledTime() const { return unscaledTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Real seconds since start-up, read from the clock at the moment of the call.
  double realtimeSinceStartup() const;
  double timeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  long frameCount() const { return frameCount_; }
  const long* frameCountPointer() const { return &frameCount_; }

  int64_t UtcNowMilliseconds() const { return clock_->UtcMilliseconds(); }
  std::chrono::system_clock::time_point UtcNow() const;

  // Called by the frame loop.
  void BeginFrame();

 private:
  const ClockSource* clock_;
  double start_;
  double lastReal_;
  double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
  double timeScale_ = 1.0;
  long frameCount_ = 0;
};

}  // namespace engine
