#pragma once
// Failures of the game's callbacks. The engine runs every callback it makes (lifecycle and
// per-frame calls, task steps, timed calls, frame hooks, work handed over from other threads)
// inside Guarded: a failure is logged as two error lines, "<what> failed: <message>" and then
// its stack, that call ends, and the frame goes on.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/object.h"

namespace engine {

// The calling thread's stack, one frame per line ("  at <function>").
std::string StackTrace(int skip = 1);

// A failure that carries the stack of the place that raised it.
class TracedFailure {
 public:
  virtual ~TracedFailure() = default;
  const std::string& stackTrace() const { return stackTrace_; }

 protected:
  // constructors: the constructor frames from the raising code's call down to this one.
  explicit TracedFailure(int constructors) : stackTrace_(StackTrace(constructors + 1)) {}

 private:
  std::string stackTrace_;
};

// The message and stack of a caught failure: of its inner (causing) failure when it wraps one
// (std::throw_with_nested; one level down, not the innermost), else its own. A failure that
// carries no stack gives the stack of the place that describes it.
struct FailureReport {
  std::string message;
  std::string stackTrace;
};
FailureReport DescribeFailure(const std::exception_ptr& failure);

// Logs the failure at error level: its message (after "<what> failed: " when what is given),
// then its stack.
void ReportFailure(const std::exception_ptr& failure, std::string_view what = {});

// What a failing call was, named only when it fails.
struct CallSite {
  CallSite(const char* kind, std::string_view detail = {}) : kind(kind), detail(detail) {}
  CallSite(const char* kind, Component* component) : kind(kind), component(component) {}
  const char* kind;           // "Update", "Task", "Timed call", ...
  std::string_view detail;    // a key or a name
  Ref<Component> component;   // named when it still lives
  std::string Describe() const;
};

// Runs call; a failure is reported and ends the call. Whether it ran to its end.
template <class F>
bool Guarded(const CallSite& site, F&& call) noexcept {
  try {
    std::forward<F>(call)();
    return true;
  } catch (...) {
    try {
      ReportFailure(std::current_exception(), site.Describe());
    } catch (...) {
    }
    return false;
  }
}

// Sets a flag for the scope and gives it back its value when the scope ends, also by a failure.
class FlagScope {
 public:
  FlagScope(bool& flag, bool value) : flag_(flag), previous_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = previous_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace engine
