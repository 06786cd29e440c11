/*
 * Requests the daily bonus, books the answer and later announces it. DailyBonusCheck sends the
 * request, OnDailyBonus receives the answer and passes a granted one to CheckResultServer, which
 * updates the owner and leaves the amounts in the device settings. ShowBonusToUser picks them up
 * from there, so the settings are the only link between granting and showing. The wait between
 * requests lives in BonusState and comes from the answer's "NextTime".
 */
#include "progression/leagues/bonus_manager.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/user.h"
#include "platform/engine/device.h"

namespace {

// 24 hours, added to the "NextTime" of an answer to get the end of the wait.
constexpr int64_t kWaitMs = 24LL * 3600 * 1000;

struct BonusState {
  std::optional<int64_t> next;
};
BonusState& State() { return engine::Device::Current().Get<BonusState>(); }

int64_t Now() { return engine::Device::Current().time().UtcNowMilliseconds(); }

// Hours do not wrap into days: 90000000 ms gives "25:00:00". Parts of a second are cut off.
std::string Duration(int64_t ms) {
  const int64_t s = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return text;
}

// A whole amount of the result; absent counts as 0, and so does a value that is not one, with a
// warning.
int Amount(const nlohmann::json& result, const char* member) {
  auto it = result.find(member);
  if (it == result.end() || it->is_null()) return 0;
  if (it->is_number_integer()) return it->get<int>();
  // A float passes only if it equals its integer part: 50.0 counts as 50, while 50.5 falls through
  // to the warning.
  if (it->is_number_float() && it->get<double>() == static_cast<double>(static_cast<int>(it->get<double>())))
    return static_cast<int>(it->get<double>());
  engine::LogWarning(std::string("Daily bonus: \"") + member + "\" is not a whole number, counted as 0: " + it->dump());
  return 0;
}

}  // namespace

std::optional<int64_t> BonusManager::NextDailyBonus() { return State().next; }
void BonusManager::SetNextDailyBonus(std::optional<int64_t> utcMilliseconds) { State().next = utcMilliseconds; }

std::optional<int64_t> BonusManager::ParseDateTime(const std::string& text) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
  // The result leaves out %n, so 6 means all date parts were read and `consumed` marks where the
  // fraction or the "Z" may follow.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6) return std::nullopt;
  size_t at = static_cast<size_t>(consumed);
  int64_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    int digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // Digits after the third are skipped but must still be digits. Fewer are padded below, so
      // ".25" becomes 250 ms.
      if (digits < 3) fraction = fraction * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    if (digits == 0) return std::nullopt;
    for (; digits < 3; ++digits) fraction *= 10;
  }
  if (at < text.size() && text[at] == 'Z') ++at;
  // Anything left over refuses the text, including an offset such as "+00:00".
  if (at != text.size()) return std::nullopt;
  const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const int64_t days = sys_days(date).time_since_epoch().count();
  // sys_days counts from 1970-01-01, so "1970-01-02T01:00:00Z" gives 86400000 + 3600000 =
  // 90000000.
  return days * 86400000LL + ((h * 60LL + mi) * 60 + s) * 1000 + fraction;
}

void BonusManager::DailyBonusCheck() {
  BonusState& state = State();
  const int64_t now = Now();
  // The wait includes its last millisecond: a request goes out only once the clock is past `next`.
  // Nothing here moves `next`, so after a failed call the next check may ask again at once.
  if (state.next && *state.next >= now) {
    engine::LogError("Next bonus in " + Duration(*state.next - now) + " ");
    return;
  }
  try {
    PlayFabManager::Instance().GetDailyBonus([](bool executed, const nlohmann::json& result) { OnDailyBonus(executed, result); });
  } catch (const std::exception& e) {
    engine::LogError(std::string("DailyBonusCheck Exception:") + e.what());
  }
}

void BonusManager::OnDailyBonus(bool executed, const nlohmann::json& answer) {
  if (!executed) return;
  // The script's object may arrive packed in a text. A text that does not parse becomes a
  // discarded value and is dropped by the object test, without an exception.
  nlohmann::json result = answer.is_string() ? nlohmann::json::parse(answer.get<std::string>(), nullptr, false) : answer;
  if (!result.is_object() || !result.contains("Success")) return;
  // Only a JSON true grants the bonus; the text "true" or the number 1 counts as a refusal.
  const bool success = result["Success"].is_boolean() && result["Success"].get<bool>();
  if (success) CheckResultServer(result);
  std::string timeRead;
  // Read for refusals too, so an answer without a grant can still start the wait. A value that
  // does not parse leaves `next` as it was.
  if (auto it = result.find("NextTime"); it != result.end()) {
    std::optional<int64_t> time = it->is_string() ? ParseDateTime(it->get<std::string>()) : std::nullopt;
    if (time) {
      State().next = *time + kWaitMs;
      timeRead = it->get<std::string>();
    } else {
      engine::LogWarning("Daily bonus: \"NextTime\" is not a date-time, the wait stays unset: " + it->dump());
    }
  }
  engine::LogInfo("Executed:" + result.dump());
  engine::LogError(std::string(success ? "True" : "False") + " " + timeRead + " ");
}

void BonusManager::CheckResultServer(const nlohmann::json& result) {
  const int cups = Amount(result, "Cups");
  const int tickets = Amount(result, "Tickets");
  // The owner can be absent. The profile is then left alone, but the amounts are still kept for
  // the window.
  UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  auto& settings = engine::Device::Current().settings();
  if (cups > 0) {
    if (owner) {
      // The profile's cups setter is bypassed: no league change and no top-cups update here.
      const int total = owner->cups() + cups;
      owner->UserStatistics.Set(UserStatType::TotalCups, total);
      owner->UserStatistics.Set(UserStatType::ForeverTotalCups, total);
      // Both statistics are set before the push names them. Tickets need no such push, as told
      // below.
      PlayFabManager::Instance().PushStats({"TotalCups", "ForeverTotalCups"});
    }
    settings.SetInt("ShowDailyBonusCups", cups);
  }
  if (tickets >= 1) {
    // The backend added them with the grant; the profile only mirrors them.
    if (owner) owner->SetTickets(owner->tickets() + tickets);
    settings.SetInt("ShowDailyBonusTickets", tickets);
  }
}

void BonusManager::ShowBonusToUser() {
  auto& settings = engine::Device::Current().settings();
  if (!settings.HasKey("ShowDailyBonusCups") && !settings.HasKey("ShowDailyBonusTickets")) return;
  int tickets = 0;
  int cups = 0;
  // Each amount is deleted as soon as it is read, before the window exists, so a grant is
  // announced at most once even if no window manager is found.
  if (settings.HasKey("ShowDailyBonusTickets")) {
    tickets = settings.GetInt("ShowDailyBonusTickets");
    settings.DeleteKey("ShowDailyBonusTickets");
  }
  if (settings.HasKey("ShowDailyBonusCups")) {
    cups = settings.GetInt("ShowDailyBonusCups");
    settings.DeleteKey("ShowDailyBonusCups");
  }
  // With 5 tickets and 0 cups the tickets text is chosen, with 0 and 50 the cups text, and with
  // both above zero the combined one. Both placeholders are supplied in each case.
  const char* key = tickets > 0 && cups > 0 ? "dailyBonus_message_tickets_cups"
                    : cups <= 0             ? "dailyBonus_message_tickets"
                                            : "dailyBonus_message_cups";
  using MirellFramework::LanguageManager;
  auto window = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  window->title = LanguageManager::Text("dailyBonus_message_tittle");
  window->message = LanguageManager::Text(key, {{"#TICKETS", std::to_string(tickets)}, {"#CUPS", std::to_string(cups)}});
  window->buttons = std::vector<MirellFramework::UI::ModalWindowButton>{{LanguageManager::Text("global_upperCase_ok"), nullptr}};
  // The last argument points into the vector owned by `window`, so that vector must not be resized
  // or replaced while the pointer is in use.
  if (ModalWindowManager* manager = ModalWindowManager::Instance())
    manager->PushModalWindow(window, "ModalWindow", &(*window->buttons)[0]);
  else
    engine::LogError("Daily bonus: no modal window manager to show the bonus");
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::VORA_LVL_UP_Sfx, 1, 1);
}
