/*
 * Keeps each posted request in memory until a test answers it, in place of a real backend. Post
 * files the request and its callback at the same index of two parallel vectors, and that index is
 * the handle for answering. Succeed, Fail, FailTransport and autoAnswer all end in Answer, which
 * accepts one reply per request. Callbacks run inside the answering call and may post further
 * requests.
 */
#include "platform/services/recording_backend_client.h"

#include <stdexcept>

namespace engine::services {

RecordingBackendClient::RecordingBackendClient(bool loggedIn) {
  if (loggedIn) SetSessionTicket("recorded-session");
}

std::vector<RecordingBackendClient::Request> RecordingBackendClient::RequestsOf(const std::string& operation) const {
  std::vector<Request> out;
  for (const Request& r : requests_)
    if (r.operation == operation) out.push_back(r);
  return out;
}

size_t RecordingBackendClient::pending() const {
  size_t n = 0;
  for (const Request& r : requests_)
    if (!r.answered) ++n;
  return n;
}

void RecordingBackendClient::Post(const std::string& operation, const nlohmann::json& body, bool authenticated,
                                  ReplyCallback done) {
  requests_.push_back(Request{operation, body, authenticated, false});
  callbacks_.push_back(std::move(done));
  if (autoAnswer) Answer(requests_.size() - 1, autoAnswer(requests_.back()));
}

void RecordingBackendClient::Answer(size_t index, const Reply& reply) {
  if (index >= requests_.size()) throw std::out_of_range("no such recorded request");
  if (requests_[index].answered) throw std::logic_error("request answered twice: " + requests_[index].operation);
  requests_[index].answered = true;
  // Moved out before the call, because a callback that posts again can make the vector reallocate
  // while its element is running.
  ReplyCallback done = std::move(callbacks_[index]);
  if (done) done(reply);
}

void RecordingBackendClient::Succeed(size_t index, const nlohmann::json& data) {
  Answer(index, Reply{200, {{"code", 200}, {"status", "OK"}, {"data", data}}, ""});
}

void RecordingBackendClient::Fail(size_t index, int httpCode, const std::string& errorName, int errorCode,
                                  const std::string& message, const nlohmann::json& details) {
  nlohmann::json body = {{"code", httpCode}, {"status", httpCode == 503 ? "ServiceUnavailable" : "BadRequest"},
                         {"error", errorName}, {"errorCode", errorCode}, {"errorMessage", message}};
  // Null details leave the member out altogether instead of sending it as null.
  if (!details.is_null()) body["errorDetails"] = details;
  Answer(index, Reply{httpCode, body, ""});
}

void RecordingBackendClient::FailTransport(size_t index, const std::string& error) { Answer(index, Reply{0, nullptr, error}); }

void RecordingBackendClient::SucceedAll() {
  // The size is read again on each pass, so requests that callbacks post during the loop are
  // answered too.
  for (size_t i = 0; i < requests_.size(); ++i)
    if (!requests_[i].answered) Succeed(i);
}

}  // namespace engine::services
