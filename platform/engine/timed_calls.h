#pragma once
// Delayed and repeating calls on an owner, by key, on game time.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class Time;

class TimedCalls {
 public:
  explicit TimedCalls(const Time* time) : time_(time) {}

  // Runs call once, delaySeconds of game time from now (never in the frame it was asked).
  void Invoke(Object* owner, const std::string& key, double delaySeconds, std::function<void()> call);
  // Runs call after delaySeconds, then every repeatSeconds (at most once per frame).
  void InvokeRepeating(Object* owner, const std::string& key, double delaySeconds, double repeatSeconds,
                       std::function<void()> call);
  void Cancel(const Object* owner, const std::string& key);
  void CancelRepeating(const Object* owner, const std::string& key);
  void CancelAll(const Object* owner);
  bool IsPending(const Object* owner, const std::string& key) const;
  size_t pendingCount() const;

  // Frame phase: runs every due call, earliest first, ties in the order they were asked.
  void RunDue();

 private:
  struct Call {
    Ref<Object> owner;
    const Object* ownerKey;
    std::string key;
    double due;
    double repeat;  // < 0: once
    long minFrame;
    uint64_t order;
    std::function<void()> call;
    bool cancelled = false;
  };
  void Add(Object* owner, const std::string& key, double delay, double repeat, std::function<void()> call);

  const Time* time_;
  std::vector<Call> calls_;
  uint64_t nextOrder_ = 1;
};

}  // namespace engine
