#pragma once
// Errors of the service's REST shape: an HTTP code, the error's name and number, a message and
// details (field name to messages).

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

using Json = nlohmann::json;

enum class ErrorCode : int {
  InvalidParams = 1000,
  AccountNotFound = 1001,
  InvalidTitleId = 1004,
  AccountAlreadyLinked = 1011,
  LinkedAccountAlreadyClaimed = 1012,
  InvalidFacebookToken = 1013,
  AccountNotLinked = 1014,
  InvalidReceipt = 1021,
  ReceiptAlreadyUsed = 1022,
  InvalidGoogleToken = 1026,
  InvalidOrderInfo = 1036,
  ItemNotFound = 1047,
  InvalidVirtualCurrency = 1051,
  InsufficientFunds = 1059,
  InvalidPushNotificationToken = 1061,
  InvalidRequest = 1071,
  NotAuthenticated = 1074,
  NotAuthorized = 1089,
  InvalidSessionTicket = 1100,
  InternalServerError = 1110,
  ServiceUnavailable = 1123,
  InvalidAPIEndpoint = 1131,
  ContentNotFound = 1134,
  CloudScriptNotFound = 1136,
  KeyLengthExceeded = 1145,
  DataLengthExceeded = 1146,
  TooManyKeys = 1147,
  UsersAlreadyFriends = 1183,
  StatisticNotFound = 1195,
  StatisticVersionClosedForWrites = 1197,
  InvalidGameCenterAuthRequest = 1428,
  GameCenterAuthenticationFailed = 1429,
};

const char* ErrorName(ErrorCode code);
// "OK", "BadRequest", "Unauthorized", ... as the envelope's "status".
const char* HttpStatusText(int httpCode);

class ApiError : public std::runtime_error {
 public:
  ApiError(int httpCode, ErrorCode code, std::string message, Json details = nullptr)
      : std::runtime_error(message), httpCode_(httpCode), code_(code), details_(std::move(details)) {}

  int httpCode() const { return httpCode_; }
  ErrorCode code() const { return code_; }
  const Json& details() const { return details_; }
  // Adds one message under a field of the details.
  ApiError& Detail(const std::string& field, const std::string& message);

 private:
  int httpCode_;
  ErrorCode code_;
  Json details_;
};

// 400 with the named error; the field, when given, carries the message in the details.
ApiError BadRequest(ErrorCode code, const std::string& message, const std::string& field = {});
// 400 InvalidParams with one detail.
ApiError InvalidField(const std::string& field, const std::string& message);

// Request text as it may appear in a message or a log line: control characters become blanks,
// and the text is cut (at a character's start) after limit bytes.
std::string Printable(std::string_view text, size_t limit = 128);

// The envelopes.
Json SuccessEnvelope(Json data);
Json ErrorEnvelope(const ApiError& error);

}  // namespace server
