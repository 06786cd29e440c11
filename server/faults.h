#pragma once
// Faults that tests inject through the server's test interface; no request can reach them.

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace server {

enum class MidTransactionAction {
  Fail,   // the transaction is rolled back and the request answers 500
  Crash,  // the process is killed on the spot (SIGKILL), as by a power cut or kill -9
};

struct MidTransactionFault {
  std::string operation;
  int afterStatements = 1;  // after this many row-changing statements of the request
  MidTransactionAction action = MidTransactionAction::Fail;
};

class Faults {
 public:
  // Answers the operation with this HTTP status (and the ServiceUnavailable error) without running it.
  void SetStatus(const std::string& operation, int httpStatus);
  // Waits this long (real time) before running the operation.
  void SetDelay(const std::string& operation, double seconds);
  // Runs and commits the operation, then closes the connection without a usable answer.
  void SetDropAnswer(const std::string& operation);
  void SetMidTransaction(MidTransactionFault fault);
  void Clear();

  std::optional<int> StatusFor(const std::string& operation) const;
  double DelayFor(const std::string& operation) const;
  bool DropsAnswer(const std::string& operation) const;
  std::optional<MidTransactionFault> MidTransactionFor(const std::string& operation) const;

  // "crash:OPERATION:N" or "fail:OPERATION:N", the form of the command line's --fault.
  static std::optional<MidTransactionFault> Parse(const std::string& text);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, int> status_;
  std::map<std::string, double> delay_;
  std::set<std::string> drop_;
  std::optional<MidTransactionFault> midTransaction_;
};

}  // namespace server
