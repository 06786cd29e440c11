#include "server/faults.h"

namespace server {

void Faults::SetStatus(const std::string& operation, int httpStatus) {
  std::lock_guard lock(mutex_);
  status_[operation] = httpStatus;
}

void Faults::SetDelay(const std::string& operation, double seconds) {
  std::lock_guard lock(mutex_);
  delay_[operation] = seconds;
}

void Faults::SetDropAnswer(const std::string& operation) {
  std::lock_guard lock(mutex_);
  drop_.insert(operation);
}

void Faults::SetMidTransaction(MidTransactionFault fault) {
  std::lock_guard lock(mutex_);
  midTransaction_ = std::move(fault);
}

void Faults::Clear() {
  std::lock_guard lock(mutex_);
  status_.clear();
  delay_.clear();
  drop_.clear();
  midTransaction_.reset();
}

std::optional<int> Faults::StatusFor(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  auto it = status_.find(operation);
  if (it == status_.end()) return std::nullopt;
  return it->second;
}

double Faults::DelayFor(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  auto it = delay_.find(operation);
  return it == delay_.end() ? 0.0 : it->second;
}

bool Faults::DropsAnswer(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  return drop_.count(operation) > 0;
}

std::optional<MidTransactionFault> Faults::MidTransactionFor(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  if (midTransaction_ && midTransaction_->operation == operation) return midTransaction_;
  return std::nullopt;
}

std::optional<MidTransactionFault> Faults::Parse(const std::string& text) {
  const size_t first = text.find(':');
  const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  if (second == std::string::npos) return std::nullopt;
  MidTransactionFault fault;
  const std::string kind = text.substr(0, first);
  if (kind == "crash") fault.action = MidTransactionAction::Crash;
  else if (kind == "fail") fault.action = MidTransactionAction::Fail;
  else return std::nullopt;
  fault.operation = text.substr(first + 1, second - first - 1);
  try {
    fault.afterStatements = std::stoi(text.substr(second + 1));
  } catch (...) {
    return std::nullopt;
  }
  if (fault.operation.empty() || fault.afterStatements < 1) return std::nullopt;
  return fault;
}

}  // namespace server
