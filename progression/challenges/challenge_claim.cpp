// Claiming a completed challenge, the time left of a period, the day monitor and the diagnostic
// prints.

#include <algorithm>

#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "platform/engine/log.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/challenges/challenge_monitor.h"

using namespace std::chrono;

namespace {

// Time elapsed in the server day of `now`.
ChallengeManager::Clock::duration ElapsedInDay(ChallengeManager::Clock::time_point now) { return now - floor<days>(now); }

}  // namespace

// Closes a completed challenge in order: mark the entry claimed, pay its rewards, report the
// event, save, then let TimeForNewChallenge handle the slot. An ID that matches no entry is logged
// and changes nothing.
void ChallengeManager::SetClaimed(const std::string& ID) {
  auto entry = std::find_if(UserChallengeDataEntities.begin(), UserChallengeDataEntities.end(),
                            [&](const UserChallengeDataPtr& e) { return e->ID == ID; });
  if (entry == UserChallengeDataEntities.end()) {
    engine::LogError("SetClaimed:" + ID + " userChallenge not found");
    return;
  }
  // Copies the pointer out of the list, so the later steps do not depend on the iterator, which a
  // change to the list could invalidate.
  UserChallengeDataPtr claimed = *entry;
  claimed->SetClaimed();
  GiveRewards(ID);
  PlayFabManager::Instance().WriteEvent("ChallengeClaimed", "userChallenge", ID);
  SaveUserChallengeData();
  TimeForNewChallenge(claimed);
  engine::LogError("SetClaimed:" + ID);
}

// Pays from the definition, not from the player's entry, so an ID without a loaded definition pays
// nothing. Tickets are passed on even when they are zero; cups only when positive.
void ChallengeManager::GiveRewards(const std::string& ID) {
  if (!HasChallenge(ID)) return;
  ChallengePtr definition = GetChallenge(ID);
  UserDataManager::AddCurrency(definition->GetTickets(), "Give Rewards about Challenge :" + ID);
  if (definition->GetCups() > 0) UserDataManager::AddCups(definition->GetCups());
}

void ChallengeManager::SetPlaceHolderOver(const UserChallengeDataPtr& userChallengeData) {
  TimeForNewChallenge(userChallengeData);
  SaveUserChallengeData();
  engine::LogError("SetPlaceHolderOver:" + (userChallengeData ? userChallengeData->ID : std::string()));
}

ChallengeManager::Clock::duration ChallengeManager::GetTimeLeft(const UserChallengeData& userChallenge) const {
  const Clock::time_point now = ServerTime();
  // More than zero and at most 24 hours: exactly at midnight a full day is left.
  const Clock::duration dayLeft = days{1} - ElapsedInDay(now);
  // The frame comes from the definition loaded for this ID. On a Wednesday at 18:00 a daily
  // challenge has 6 hours left; a weekly one has 6 hours plus 7 - 3 = 4 days.
  switch (LoadedTimeFrame(userChallenge.ID)) {
    case TimeFrame::Daily:
      return dayLeft;
    case TimeFrame::Weekly: {
      // Days after today to the end of Sunday: Monday 6 ... Sunday 0.
      const unsigned iso = weekday(floor<days>(now)).iso_encoding();
      return dayLeft + days{7 - iso};
    }
    default:
      return Clock::duration::zero();
  }
}

// Null when the monitor object is gone or lacks the component, so callers must test the result.
ChallengeMonitor* ChallengeManager::Monitor() const {
  engine::GameObject* object = ChallengeMonitorObject.Get();
  return object ? object->GetComponent<ChallengeMonitor>() : nullptr;
}

void ChallengeManager::DisableMonitor() {
  if (ChallengeMonitor* monitor = Monitor()) monitor->StopDayOverTimer();
}

double ChallengeManager::SecondsToEndOfDay() const {
  return duration<double>(days{1} - ElapsedInDay(ServerTime())).count();
}

// An empty name prints a table of the definitions, with sub-challenges only on request; otherwise
// the one named definition is printed.
void ChallengeManager::PrintChallenge(const std::string& name, bool subChallenge) const {
  if (name.empty()) {
    std::vector<ChallengePtr> shown;
    for (const auto& c : definitions_)
      if (subChallenge || !c->IsSubChallenge()) shown.push_back(c);
    engine::LogInfo("Challenge Count: " + std::to_string(shown.size()) + " \n");
    if (shown.empty()) return;
    std::string table = " " + Challenge::GetHeader() + " \n";
    for (const auto& c : shown) table = " " + table + " " + c->ToTableFormat() + " \n";
    engine::LogInfo(table);
    return;
  }
  if (!HasChallenge(name)) {
    engine::LogError("LoadChallengeEntities  name not found:" + name);
    return;
  }
  engine::LogInfo("Found:" + GetChallenge(name)->ToDisplay());
}

void ChallengeManager::PrintUserChallenge() const {
  std::string text = std::to_string(UserChallengeDataEntities.size());
  for (const auto& e : UserChallengeDataEntities) {
    engine::LogInfo(" " + e->ID + " " + ToString(e->ChallengeState) + "  ");
    text = " " + text + " " + e->ID + " " + ToString(e->ChallengeState) + "\n";
  }
  engine::LogInfo(text);
}

void ChallengeManager::PrintChallengeName() const {
  std::string text = std::to_string(definitions_.size());
  for (const auto& c : definitions_) text = " " + text + " " + c->GetDescription() + " (" + c->GetTitle() + ") \n";
  engine::LogInfo(text);
}

// ---------------------------------------------------------------- the day monitor

void ChallengeMonitor::PanelChanged(bool achievementPageShown) {
  // Opening the achievement page refreshes the challenges at once and arms the day-end timer; any
  // other panel disarms it.
  if (achievementPageShown) {
    ChallengeManager::Instance().UpdateActiveChallenge(nullptr);
    StartDayOverTimer();
    return;
  }
  if (IsInvoking(kEndOfDay)) CancelInvoke(kEndOfDay);
  // Must be cleared together with the cancelled call, or StartDayOverTimer would return early when
  // the page is shown again.
  dayOverEnabled = false;
}

// The flag allows one pending call at a time, so showing the page repeatedly does not stack
// timers.
void ChallengeMonitor::StartDayOverTimer() {
  if (dayOverEnabled) return;
  dayOverEnabled = true;
  const float delay = static_cast<float>(ChallengeManager::Instance().SecondsToEndOfDay());
  if (delay >= 0) Invoke(kEndOfDay, delay, [this] { EndOfDay(); });
}

void ChallengeMonitor::EndOfDay() {
  ChallengeManager::Instance().UpdateActiveChallenge(nullptr);
  // Cleared before the restart because StartDayOverTimer does nothing while the flag is set;
  // without this the timer would fire for one midnight and not for the next.
  dayOverEnabled = false;
  StartDayOverTimer();
}

void ChallengeMonitor::StopDayOverTimer() {
  if (dayOverEnabled) CancelAllInvokes();
  dayOverEnabled = false;
}
