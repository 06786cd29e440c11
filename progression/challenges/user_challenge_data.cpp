/*
 * Converts one challenge entry to its stored JSON and back. ToJson writes the date through IsoText
 * and FromJson reads it through ParseIsoText, so a change to one date function must still suit the
 * other. Reading is all or nothing: one malformed member refuses the whole entry, while an absent
 * or null member keeps the default of a fresh entry.
 */
#include "progression/challenges/user_challenge_data.h"

#include <cctype>
#include <cstdio>

#include "platform/engine/utc_time.h"

using std::chrono::system_clock;

std::string ToString(UserChallengeData::State state) {
  switch (state) {
    case UserChallengeData::State::Active: return "Active";
    case UserChallengeData::State::Completed: return "Completed";
    case UserChallengeData::State::Claimed: return "Claimed";
    case UserChallengeData::State::PlaceHolder: return "PlaceHolder";
    case UserChallengeData::State::Cancelled: return "Cancelled";
  }
  // A value outside the enumeration prints as its digits, so 7 gives "7".
  return std::to_string(static_cast<int>(state));
}

std::string IsoText(system_clock::time_point t) {
  return engine::FormatUtc(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count(),
                           engine::UtcForm::isoSeconds);
}

std::optional<system_clock::time_point> ParseIsoText(const std::string& text) {
  int y, mo, d, h, mi, s, used = 0;
  // sscanf does not count %n in its result, so 6 means that each date part was read, and `used`
  // then tells where the rest of the text starts.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6) return std::nullopt;
  std::string rest = text.substr(static_cast<size_t>(used));
  int64_t millis = 0;
  if (!rest.empty() && rest[0] == '.') {
    size_t i = 1, digits = 0;
    for (; i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])); ++i, ++digits)
      if (digits < 3) millis = millis * 10 + (rest[i] - '0');
    if (digits == 0) return std::nullopt;
    // Short fractions are scaled up to milliseconds: ".5" reads as 5 and becomes 500, while
    // ".1234" keeps 123.
    for (size_t k = digits; k < 3; ++k) millis *= 10;
    rest = rest.substr(i);
  }
  if (rest != "Z" && rest != "+00:00" && !rest.empty()) return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() refuses days such as 30 February. %2d also accepts a minus sign, hence the checks below
  // zero.
  if (!date.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return std::nullopt;
  return sys_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{millis};
}

// ordered_json keeps the order of insertion, where plain json would sort the keys. The state is
// stored as its number, so renumbering State would change the meaning of stored lists.
nlohmann::ordered_json UserChallengeData::ToJson() const {
  nlohmann::ordered_json j;
  j["ChallengeState"] = static_cast<int>(ChallengeState);
  j["ID"] = ID;
  j["Count"] = Count;
  j["IndexTime"] = IndexTime;
  j["InfoTime"] = IsoText(InfoTime);
  j["RandomFigure"] = RandomFigure;
  j["Payload"] = Payload;
  return j;
}

std::optional<UserChallengeData> UserChallengeData::FromJson(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  UserChallengeData entry;
  auto member = [&](const char* key) -> const nlohmann::json* {
    auto it = value.find(key);
    return it == value.end() || it->is_null() ? nullptr : &*it;
  };
  if (auto* v = member("ChallengeState")) {
    // The range is checked before the cast, so 5 refuses the entry instead of becoming an unnamed
    // state.
    if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > 4) return std::nullopt;
    entry.ChallengeState = static_cast<State>(v->get<int>());
  }
  for (auto [key, field] : {std::pair{"ID", &entry.ID}, {"RandomFigure", &entry.RandomFigure}, {"Payload", &entry.Payload}})
    if (auto* v = member(key)) {
      if (!v->is_string()) return std::nullopt;
      *field = v->get<std::string>();
    }
  for (auto [key, field] : {std::pair{"Count", &entry.Count}, {"IndexTime", &entry.IndexTime}})
    if (auto* v = member(key)) {
      if (!v->is_number_integer()) return std::nullopt;
      *field = v->get<int>();
    }
  if (auto* v = member("InfoTime")) {
    auto t = v->is_string() ? ParseIsoText(v->get<std::string>()) : std::nullopt;
    if (!t) return std::nullopt;
    entry.InfoTime = *t;
  }
  return entry;
}
