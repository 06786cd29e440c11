#pragma once
// Failures that carry the call stack of the place that raised them.

#include <stdexcept>
#include <string>

namespace MirellFramework {

// The calling thread's stack, one frame per line.
std::string StackTrace(int skip = 1);

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), stackTrace_(StackTrace(2)) {}
  const std::string& stackTrace() const { return stackTrace_; }

 private:
  std::string stackTrace_;
};

class InvalidOperationException : public Exception {
 public:
  using Exception::Exception;
};

// The message and stack of a caught failure: of its inner (causing) failure when it wraps one
// (std::throw_with_nested; one level down, not the innermost), else its own; a failure of a foreign kind gives the stack of the catch.
struct FailureReport {
  std::string message;
  std::string stackTrace;
};
FailureReport DescribeFailure(const std::exception_ptr& failure);

}  // namespace MirellFramework
