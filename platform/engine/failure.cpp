/*
 * Turns a caught exception into a message and a stack for the log. ReportFailure gets both from
 * DescribeFailure, which rethrows the exception to learn its type, and falls back on the handler's
 * own stack when the failure carries none.
 */
#include "platform/engine/failure.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/engine/log.h"

namespace engine {

std::string StackTrace(int skip) {
  // At most 64 frames are captured; a deeper stack loses its outermost callers.
  void* frames[64];
  int n = backtrace(frames, 64);
  // The symbols come as one allocated block, so a single free releases the array and its strings.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
  std::string out;
  for (int i = skip; i < n; ++i) {
    std::string line = symbols ? symbols.get()[i] : "?";
    // "binary(mangled+0x1f) [0x...]": show the function's readable name where there is one.
    size_t open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
    // From "game(_ZN1A1fEv+0x1f)" this takes "_ZN1A1fEv", which becomes "A::f()". An empty name,
    // as in "game(+0x1f)", or one that does not demangle leaves the raw line.
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
      std::string mangled = line.substr(open + 1, plus - open - 1);
      int status = 0;
      std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                       &std::free);
      if (status == 0 && name) line = name.get();
    }
    out += "  at " + line + "\n";
  }
  return out;
}

namespace {
FailureReport Own(const std::exception& e, const std::string& fallbackStack) {
  // TracedFailure is not a std::exception, so this casts across to the other base of an object
  // that derives from both.
  if (auto* traced = dynamic_cast<const TracedFailure*>(&e)) return {e.what(), traced->stackTrace()};
  return {e.what(), fallbackStack};
}

// The failure one level down when this one wraps another (never deeper), else this one.
FailureReport Describe(const std::exception& e, const std::string& fallbackStack) {
  try {
    // Throws only when e carries a nested exception; otherwise control reaches the last return.
    std::rethrow_if_nested(e);
  } catch (const std::exception& inner) {
    return Own(inner, fallbackStack);
  } catch (...) {
    return {"unknown failure", fallbackStack};
  }
  return Own(e, fallbackStack);
}
}  // namespace

FailureReport DescribeFailure(const std::exception_ptr& failure) {
  // Skips the frames of StackTrace and this function, so the list starts at the caller.
  std::string here = StackTrace(2);
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return Describe(e, here);
  } catch (...) {
    return {"unknown failure", here};
  }
}

void ReportFailure(const std::exception_ptr& failure, std::string_view what) {
  FailureReport report = DescribeFailure(failure);
  if (what.empty()) {
    LogError(report.message);
  } else {
    LogError(std::string(what) + " failed: " + report.message);
  }
  LogError(report.stackTrace);
}

// A frame hook gives "Frame hook 'Render'". The component part is left out when none was given or
// it no longer lives.
std::string CallSite::Describe() const {
  std::string out = kind;
  if (const Component* c = component.Get()) {
    out += std::string(" of ") + c->TypeName();
    if (c->gameObject()) out += " on '" + c->name() + "'";
  }
  if (!detail.empty()) out += " '" + std::string(detail) + "'";
  return out;
}

}  // namespace engine
