#pragma once
// Failures that carry the call stack of the place that raised them.

#include <stdexcept>
#include <string>

#include "platform/engine/failure.h"

namespace MirellFramework {

// The calling thread's stack, one frame per line.
using engine::StackTrace;

class Exception : public std::runtime_error, public engine::TracedFailure {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), engine::TracedFailure(2) {}
};

class InvalidOperationException : public Exception {
 public:
  using Exception::Exception;
};

// The message and stack of a caught failure: of its inner (causing) failure when it wraps one
// (std::throw_with_nested; one level down, not the innermost), else its own; a failure of a foreign kind gives the stack of the catch.
using engine::DescribeFailure;
using engine::FailureReport;

}  // namespace MirellFramework
