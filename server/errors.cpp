#include "server/errors.h"

namespace server {

const char* ErrorName(ErrorCode code) {
  switch (code) {
    case ErrorCode::InvalidParams: return "InvalidParams";
    case ErrorCode::AccountNotFound: return "AccountNotFound";
    case ErrorCode::InvalidTitleId: return "InvalidTitleId";
    case ErrorCode::AccountAlreadyLinked: return "AccountAlreadyLinked";
    case ErrorCode::LinkedAccountAlreadyClaimed: return "LinkedAccountAlreadyClaimed";
    case ErrorCode::InvalidFacebookToken: return "InvalidFacebookToken";
    case ErrorCode::AccountNotLinked: return "AccountNotLinked";
    case ErrorCode::InvalidReceipt: return "InvalidReceipt";
    case ErrorCode::ReceiptAlreadyUsed: return "ReceiptAlreadyUsed";
    case ErrorCode::InvalidGoogleToken: return "InvalidGoogleToken";
    case ErrorCode::InvalidOrderInfo: return "InvalidOrderInfo";
    case ErrorCode::ItemNotFound: return "ItemNotFound";
    case ErrorCode::InvalidVirtualCurrency: return "InvalidVirtualCurrency";
    case ErrorCode::InsufficientFunds: return "InsufficientFunds";
    case ErrorCode::InvalidPushNotificationToken: return "InvalidPushNotificationToken";
    case ErrorCode::InvalidRequest: return "InvalidRequest";
    case ErrorCode::NotAuthenticated: return "NotAuthenticated";
    case ErrorCode::NotAuthorized: return "NotAuthorized";
    case ErrorCode::InvalidSessionTicket: return "InvalidSessionTicket";
    case ErrorCode::InternalServerError: return "InternalServerError";
    case ErrorCode::ServiceUnavailable: return "ServiceUnavailable";
    case ErrorCode::InvalidAPIEndpoint: return "InvalidAPIEndpoint";
    case ErrorCode::ContentNotFound: return "ContentNotFound";
    case ErrorCode::CloudScriptNotFound: return "CloudScriptNotFound";
    case ErrorCode::KeyLengthExceeded: return "KeyLengthExceeded";
    case ErrorCode::DataLengthExceeded: return "DataLengthExceeded";
    case ErrorCode::TooManyKeys: return "TooManyKeys";
    case ErrorCode::UsersAlreadyFriends: return "UsersAlreadyFriends";
    case ErrorCode::StatisticNotFound: return "StatisticNotFound";
    case ErrorCode::StatisticVersionClosedForWrites: return "StatisticVersionClosedForWrites";
    case ErrorCode::InvalidGameCenterAuthRequest: return "InvalidGameCenterAuthRequest";
    case ErrorCode::GameCenterAuthenticationFailed: return "GameCenterAuthenticationFailed";
  }
  return "Unknown";
}

const char* HttpStatusText(int httpCode) {
  switch (httpCode) {
    case 200: return "OK";
    case 400: return "BadRequest";
    case 401: return "Unauthorized";
    case 404: return "NotFound";
    case 408: return "RequestTimeout";
    case 411: return "LengthRequired";
    case 413: return "PayloadTooLarge";
    case 415: return "UnsupportedMediaType";
    case 431: return "RequestHeaderFieldsTooLarge";
    case 500: return "InternalServerError";
    case 503: return "ServiceUnavailable";
  }
  return "Error";
}

std::string Printable(std::string_view text, size_t limit) {
  if (text.size() > limit) {
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut);
  }
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

ApiError& ApiError::Detail(const std::string& field, const std::string& message) {
  if (!details_.is_object()) details_ = Json::object();
  details_[field].push_back(message);
  return *this;
}

ApiError BadRequest(ErrorCode code, const std::string& message, const std::string& field) {
  ApiError error(400, code, message);
  if (!field.empty()) error.Detail(field, message);
  return error;
}

ApiError InvalidField(const std::string& field, const std::string& message) {
  return BadRequest(ErrorCode::InvalidParams, message, field);
}

Json SuccessEnvelope(Json data) {
  return Json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}};
}

Json ErrorEnvelope(const ApiError& error) {
  Json out{{"code", error.httpCode()},
           {"status", HttpStatusText(error.httpCode())},
           {"error", ErrorName(error.code())},
           {"errorCode", static_cast<int>(error.code())},
           {"errorMessage", error.what()}};
  if (error.details().is_object()) out["errorDetails"] = error.details();
  return out;
}

}  // namespace server
