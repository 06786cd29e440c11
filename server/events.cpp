#include "server/events.h"

#include "server/crypto.h"
#include "server/fields.h"

namespace server {

namespace {

bool ValidEventName(const std::string& name) {
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string TextMember(const Json& body, const char* name) {
  if (!body.contains(name) || body[name].is_null()) return {};
  if (body[name].is_string()) return body[name].get<std::string>();
  return body[name].dump();
}

}  // namespace

Json WritePlayerEvent(Context& ctx, const Json& body) {
  const std::string name =
      fields::RequiredString(body, "EventName", static_cast<size_t>(ctx.settings.maxEventNameLength));
  if (!ValidEventName(name))
    throw InvalidField("EventName", "An event name holds letters, digits, '_', '-' and '.' only.");
  const std::string timestamp = fields::OptionalString(body, "Timestamp", 64).value_or("");

  std::string subject, text;
  if (body.contains("Body") && !body["Body"].is_null()) {
    const Json& payload = body["Body"];
    if (!payload.is_object()) throw InvalidField("Body", "The Body field must be an object.");
    if (static_cast<int>(payload.dump().size()) > ctx.settings.maxEventBodyBytes)
      throw InvalidField("Body", "The Body is longer than " + std::to_string(ctx.settings.maxEventBodyBytes) +
                                     " bytes.");
    subject = TextMember(payload, "Subject");
    text = TextMember(payload, "Body");
  }

  ctx.RequireWrite();
  const std::string eventId = RandomHex(16);
  ctx.db.Execute(
      "INSERT INTO player_events (event_id, player_id, event_name, client_timestamp, received_at, subject, body) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      eventId, ctx.player(), name, timestamp, ctx.now, subject, text);
  return Json{{"EventId", eventId}};
}

}  // namespace server
