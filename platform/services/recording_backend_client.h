#pragma once
// Test double of the backend client: records every request with its body and answers only when
// the test says so (or at once, through an answering function).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/backend_client.h"

namespace engine::services {

class RecordingBackendClient : public BackendClient {
 public:
  struct Request {
    std::string operation;
    nlohmann::json body;
    bool authenticated = false;
    bool answered = false;
  };

  // Signed in with a made-up ticket unless told otherwise.
  explicit RecordingBackendClient(bool loggedIn = true);

  const std::vector<Request>& requests() const { return requests_; }
  // The requests of one operation, in the order sent.
  std::vector<Request> RequestsOf(const std::string& operation) const;
  size_t pending() const;

  // Answers request `index` with a success envelope around `data`.
  void Succeed(size_t index, const nlohmann::json& data = nlohmann::json::object());
  // Answers it with the backend's error envelope.
  void Fail(size_t index, int httpCode, const std::string& errorName, int errorCode, const std::string& message,
            const nlohmann::json& details = nullptr);
  // Answers it as a transport failure (no answer came).
  void FailTransport(size_t index, const std::string& error);
  // Answers every unanswered request with an empty success, in the order sent.
  void SucceedAll();

  // When set, every request is answered at once with the reply it returns.
  std::function<Reply(const Request&)> autoAnswer;

 protected:
  void Post(const std::string& operation, const nlohmann::json& body, bool authenticated, ReplyCallback done) override;

 private:
  void Answer(size_t index, const Reply& reply);

  std::vector<Request> requests_;
  std::vector<ReplyCallback> callbacks_;
};

}  // namespace engine::services
