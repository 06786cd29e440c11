/*
 * Turns remote configuration and definition texts into a catalogue of challenges, and keeps the
 * player's list filled from that catalogue. SetConfig stores the quotas and switches the system
 * on, HandleChallenges fills the catalogue, and LoadUserChallengeData restores the player's
 * entries. SetChallengeLoaded and LoadUserChallengeDataDone may come in either order;
 * SetActiveChallenge does nothing until both have run and the system is enabled. From there
 * UpdateActiveChallenge settles cancelled, claimed and placeholder entries frame by frame, draws
 * new challenges, saves the list and publishes an event. Entries are shared pointers, so the
 * helpers can work on per-frame copies of the list and still change or erase the same objects.
 */
#include "progression/challenges/challenge_manager.h"

#include <algorithm>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "match/model/user.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "progression/challenges/challenge_event.h"
#include "progression/challenges/challenge_monitor.h"
#include "progression/challenges/challenge_read.h"

using namespace challengeread;
using std::chrono::system_clock;

namespace {

std::string BoolText(bool value) { return value ? "True" : "False"; }

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// With exceptions off, broken JSON comes back as a discarded value. That and any non-object become
// a null value, whose empty() is true, so callers need a single test.
ChallengeData ParseObject(const std::string& text) {
  auto value = ChallengeData::parse(text, nullptr, false);
  return value.is_object() ? value : ChallengeData();
}

std::string TypeText(const ChallengeData& data) {
  const ChallengeData* v = Find(data, "Type");
  return v ? TextOf(*v) : "";
}

std::string IdText(const ChallengeData& data) {
  const ChallengeData* v = Find(data, "ID");
  return v ? TextOf(*v) : "";
}

}  // namespace

ChallengeManager& ChallengeManager::Instance() { return engine::Device::Current().Get<ChallengeManager>(); }

// ---- configuration

void ChallengeManager::SetConfig(const std::string& dataJson) {
  ChallengeData data = ChallengeData::parse(dataJson, nullptr, false);
  if (!data.is_object()) {
    engine::LogError("ChallengeConfig is no JSON object; the configuration stays:" + dataJson);
    return;
  }
  const ChallengeData* enabled = Find(data, "Enabled");
  // A configuration with "Enabled" false leaves this test open, so a later one can still apply;
  // after a true one, further quotas are ignored.
  if (!enabled || Enabled()) return;
  if (!enabled->is_boolean()) {
    engine::LogError("ChallengeConfig ignored: \"Enabled\" is not a boolean");
    return;
  }
  // Both control fields are checked before anything is changed, so a rejected configuration leaves
  // the flag, the log level and the quotas as they were.
  const ChallengeData* level = Find(data, "LogLevel");
  if (level && !IntOf(*level)) {
    engine::LogError("ChallengeConfig ignored: \"LogLevel\" is not an integer");
    return;
  }
  engine::LogInfo("Set enable at true:" + dataJson);
  // The values are copied out first because enabled and level point into data, and the erases
  // below would leave them dangling.
  const bool on = enabled->get<bool>();
  const std::optional<int> logLevel = level ? IntOf(*level) : std::nullopt;
  // The two control fields are taken out so that the loop below sees only frame names; left in,
  // they would be logged as unknown frames.
  data.erase("Enabled");
  data.erase("LogLevel");
  Enabled(on);
  if (logLevel) loglevel = *logLevel;
  for (auto it = data.begin(); it != data.end(); ++it) {
    auto frame = TimeFrameFromName(it.key());
    auto quota = IntOf(it.value());
    // An unknown frame name or a quota that is no integer costs only that member; the remaining
    // ones are still applied.
    if (!frame || !quota) {
      engine::LogError("Cant convert Challenge Manager into the quest:" +
                       (frame ? std::string("Input string was not in a correct format.") : NotFound(it.key())) + ":" +
                       it.key());
      continue;
    }
    if (*frame != TimeFrame::Daily && *frame != TimeFrame::Weekly)
      engine::LogWarning("ChallengeConfig " + it.key() + ": only Daily and Weekly challenges are given; the quota is kept");
    // An existing frame keeps its position and only its quota changes, so a frame has one pair at
    // most. With two pairs, UpdateActiveChallenge would handle the same entries twice in a pass.
    auto slot = std::find_if(ChallengeConfig.begin(), ChallengeConfig.end(), [&](const auto& q) { return q.first == *frame; });
    if (slot != ChallengeConfig.end())
      slot->second = *quota;
    else
      ChallengeConfig.emplace_back(*frame, *quota);
  }
}

void ChallengeManager::Enabled(bool value) {
  enabled_ = value;
  if (value)
    Init();
  else
    DisableMonitor();
}

void ChallengeManager::Init() {
  engine::LogError("ChallengeMonitorObject Init :" + BoolText(IsInit()));
  // Makes repeated calls harmless: without it, a second call would create another monitor object.
  if (IsInit()) return;
  engine::GameObject* monitor = engine::GameObject::Create("ChallengeMonitor");
  monitor->AddComponent<ChallengeMonitor>();
  engine::DontDestroyOnLoad(monitor);
  ChallengeMonitorObject = monitor;
  engine::LogError("ChallengeMonitorObject Init done :" + BoolText(IsInit()));
  // Placeholder entries in the player's list need a definition like other entries. Without these
  // two, their frame would resolve to None and SetActiveChallenge would drop them as unknown.
  for (TimeFrame frame : {TimeFrame::Daily, TimeFrame::Weekly}) {
    if (HasChallenge(PlaceHolderID(frame))) continue;
    auto placeholder = std::make_shared<Challenge>();
    placeholder->SetID(PlaceHolderID(frame));
    placeholder->SetTimeFrame(frame);
    AddDefinition(placeholder);
  }
}

// With both loaded flags down, SetActiveChallenge waits again until definitions and player data
// have each been reported as loaded.
void ChallengeManager::Clear() {
  definitions_.clear();
  index_.clear();
  UserChallengeDataEntities.clear();
  ChallengeConfig.clear();
  ChallengeLoaded = false;
  UserChallengeDataLoaded = false;
}

// ---- definitions

void ChallengeManager::HandleChallenges(const std::string& key, const std::string& dataJson) {
  engine::LogError("HandleChallenges:" + dataJson);
  const ChallengeData data = ChallengeData::parse(dataJson, nullptr, false);
  if (!data.is_object()) {
    engine::LogError("HandleChallenges " + key + " dropped: no JSON object");
    return;
  }
  // The key alone decides how the object is read. "ChallengesBatch2" is walked member by member,
  // while a key without either prefix hands the whole text over as one definition.
  if (!StartsWith(key, "ChallengesSubs") && !StartsWith(key, "ChallengesBatch")) {
    BuildChallenge(dataJson);
    return;
  }
  for (auto it = data.begin(); it != data.end(); ++it) {
    // A member that is no object is skipped by itself, so the rest of the batch still loads.
    if (!it.value().is_object()) {
      engine::LogError("HandleChallenges " + key + ": member " + it.key() + " dropped, no definition object");
      continue;
    }
    BuildChallenge(it.value());
  }
}

void ChallengeManager::BuildChallenge(const std::string& dataJson) {
  engine::LogError("BuildChallenge:" + dataJson);
  ChallengeData data = ParseObject(dataJson);
  // Covers both unreadable text and an empty object, which ParseObject makes look the same.
  if (data.empty()) return;
  if (ChallengePtr built = BuildFromObject(data, false)) {
    if (built->GetKind() == Challenge::Kind::Skill) {
      // The cast is unchecked and relies on the Skill kind tested above; the names below are
      // indexed by the enum's value, so their order must follow the enum.
      auto game = std::static_pointer_cast<MatchChallenge>(built)->GetGameType();
      static constexpr const char* kGameNames[] = {"training", "ranked", "friendly"};
      engine::LogError("BuildAndChallenge adding " + built->GetID() + ":" + ToString(built->GetTimeFrame()) + ":" +
                       (game ? kGameNames[static_cast<int>(*game)] : ""));
    } else {
      engine::LogError("BuildAndChallenge adding " + built->GetID() + ":" + ToString(built->GetTimeFrame()));
    }
    AddDefinition(built);
  }
}

void ChallengeManager::BuildChallenge(const ChallengeData& data) {
  // Members without "Type" are passed over silently; one that has a type but cannot be built is
  // logged below.
  if (!Find(data, "Type")) return;
  ChallengePtr built = BuildFromObject(data, true);
  if (!built) {
    engine::LogError("BuildAndChallenge adding " + IdText(data) + ": Problem");
    return;
  }
  AddDefinition(built);
}

// Shared by both BuildChallenge overloads. A missing type, an unknown type and a read error all
// end in nullptr, and the exception stops here, so one bad definition does not end the loading of
// a batch.
ChallengePtr ChallengeManager::BuildFromObject(const ChallengeData& data, bool fromBatch) {
  if (!Find(data, "Type")) return nullptr;
  const Challenge::Kind kind = GetKind(TypeText(data));
  try {
    switch (kind) {
      case Challenge::Kind::Dice: return BuildDiceChallenge(data);
      case Challenge::Kind::Match: return BuildMatchChallenge(data);
      case Challenge::Kind::Skill:
        if (!fromBatch) engine::LogError("BuildSkillChallenge building");
        return BuildSkillChallenge(data);
      case Challenge::Kind::Trade: return BuildTradeChallenge(data);
      default: return nullptr;
    }
  } catch (const ChallengeReadError& e) {
    engine::LogError("BuildChallenge dropped " + IdText(data) + ": " + e.what());
    return nullptr;
  }
}

// The vector keeps the order for drawing and the map serves lookups by ID. Both hold the same
// object and must change together, otherwise a challenge could be drawn whose ID is then not
// found.
bool ChallengeManager::AddDefinition(const ChallengePtr& challenge) {
  if (index_.count(challenge->GetID())) {
    engine::LogError("BuildAndChallenge adding " + challenge->GetID() + ":" + ToString(challenge->GetTimeFrame()) +
                     " Already exist");
    return false;
  }
  index_[challenge->GetID()] = challenge;
  definitions_.push_back(challenge);
  return true;
}

ChallengePtr ChallengeManager::BuildDiceChallenge(const ChallengeData& data) {
  auto challenge = std::make_shared<DiceChalllenge>();
  challenge->SetBasicInformation(data);
  return challenge;
}

ChallengePtr ChallengeManager::BuildMatchChallenge(const ChallengeData& data) {
  auto challenge = std::make_shared<MatchChallenge>();
  challenge->SetBasicInformation(data);
  return challenge;
}

ChallengePtr ChallengeManager::BuildTradeChallenge(const ChallengeData& data) {
  auto challenge = std::make_shared<TradeChalllenge>();
  challenge->SetBasicInformation(data);
  return challenge;
}

ChallengePtr ChallengeManager::BuildSkillChallenge(const ChallengeData& data) {
  const ChallengeData* skill = Find(data, "Skill");
  if (!skill) {
    engine::LogError("No Skill type into the Skill Challenge:");
    return nullptr;
  }
  const std::string skillText = TextOf(*skill);
  // Declared outside the try block so that the handler can log it: an empty action type there
  // means the skill name was not recognised, a filled one means a later step threw.
  std::optional<ActionType> action;
  try {
    // A value that is no string is treated like an unknown name, so both take the same path
    // through the handler below.
    action = skill->is_string() ? ActionTypeFromName(skillText) : std::nullopt;
    if (!action) throw ChallengeReadError(NotFound(skillText));
    std::string id = "NONAME";
    ReadString(data, "ID", id);
    auto challenge = std::make_shared<SkillChallenge>(id, *action);
    challenge->SetBasicInformation(data);
    return challenge;
  } catch (const ChallengeReadError& e) {
    engine::LogError(std::string("Cant convert Skill into the Challenge:") + e.what() + ":" + skillText +
                     ":action type:" + (action ? ToString(*action) : ""));
    return nullptr;
  }
}

// Unknown names give None, for which BuildFromObject has no builder, so such a definition is
// dropped after the log line here.
Challenge::Kind ChallengeManager::GetKind(const std::string& type) {
  if (auto kind = KindFromName(type)) return *kind;
  engine::LogError("Cant convert Quest.QuestType into the quest:" + NotFound(type) + ":" + "None");
  return Challenge::Kind::None;
}

// One of the two signals that start the first top-up; whichever of this and
// LoadUserChallengeDataDone comes second gets past the checks in SetActiveChallenge.
void ChallengeManager::SetChallengeLoaded() {
  ChallengeLoaded = true;
  SetActiveChallenge();
}

// ---- lookups

ChallengePtr ChallengeManager::GetChallenge(const std::string& ID) const {
  auto it = index_.find(ID);
  if (it != index_.end()) return it->second;
  engine::LogError("not found:" + ID);
  auto missing = std::make_shared<Challenge>();
  missing->SetID("NotFound");
  missing->SetTimeFrame(TimeFrame::None);
  missing->SetPlayerType(PlayerType::NONE);
  return missing;
}

Challenge::TimeFrame ChallengeManager::GetTimeFrame(const std::string& ID) const {
  auto it = index_.find(ID);
  return it == index_.end() ? TimeFrame::None : it->second->GetTimeFrame();
}

int ChallengeManager::GetCountToReach(const std::string& ID) const {
  auto it = index_.find(ID);
  return it == index_.end() ? 0 : it->second->CountToReach();
}

int ChallengeManager::GetReward(const std::string& ID) const {
  auto it = index_.find(ID);
  return it == index_.end() ? 0 : it->second->GetTickets();
}

// A display count below 1 falls back to the target: with 0 to show and 5 to reach the result is 5.
// IsCountToShow tells whether the definition has a display count of its own.
int ChallengeManager::GetCountToShow(const std::string& ID) const {
  auto it = index_.find(ID);
  if (it == index_.end()) return 0;
  return it->second->CountToShow() >= 1 ? it->second->CountToShow() : it->second->CountToReach();
}

bool ChallengeManager::IsCountToShow(const std::string& ID) const {
  auto it = index_.find(ID);
  return it != index_.end() && it->second->CountToShow() > 0;
}

Challenge::TimeFrame ChallengeManager::LoadedTimeFrame(const std::string& ID) const {
  if (ID.empty()) return TimeFrame::None;
  return GetTimeFrame(ID);
}

// ---- the player's list

void ChallengeManager::LoadUserChallengeData(const std::string& dataJson) {
  engine::LogError("LoadUserChallengeData Loaded : " + dataJson);
  // Kept as the baseline that SaveUserChallengeData compares with, so the first save after loading
  // can report what changed.
  UserChallengeDataJsonOld = dataJson;
  UserChallengeDataEntities.clear();
  auto list = nlohmann::json::parse(dataJson, nullptr, false);
  if (!list.is_array()) {
    engine::LogError("UserChallengeData is no JSON list; the list starts empty");
    return;
  }
  for (const auto& item : list) {
    // Entries are read one by one, so a damaged one is lost without taking the rest of the list
    // with it.
    if (auto entry = UserChallengeData::FromJson(item))
      UserChallengeDataEntities.push_back(std::make_shared<UserChallengeData>(std::move(*entry)));
    else
      engine::LogError("UserChallengeData entry dropped, it does not read:" + item.dump());
  }
}

void ChallengeManager::LoadUserChallengeDataDone() {
  UserChallengeDataLoaded = true;
  SetActiveChallenge();
}

std::string ChallengeManager::UserChallengeDataJson() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& entry : UserChallengeDataEntities) list.push_back(entry->ToJson());
  return list.dump();
}

// The list is written on every call, even when nothing changed; the comparison with the last text
// only selects the wording of the event.
void ChallengeManager::SaveUserChallengeData() {
  const std::string text = UserChallengeDataJson();
  engine::LogError("UserChallengeDataJson Loaded : " + text);
  PlayFabManager& backend = PlayFabManager::Instance();
  backend.SaveData("UserChallengeData", text);
  if (text.empty()) return;
  std::string body;
  if (text == UserChallengeDataJsonOld)
    body = "[ID:STATE:COUNT:INDEX:TIME] Same:" + LogUserChallengeDAta(text);
  else if (UserChallengeDataJsonOld.empty())
    body = "[ID:STATE:COUNT:INDEX:TIME] New:" + LogUserChallengeDAta(text);
  else
    body = "[ID:STATE:COUNT:INDEX:TIME] New:" + LogUserChallengeDAta(text) + "  Old:" +
           LogUserChallengeDAta(UserChallengeDataJsonOld);
  backend.WriteEvent("ChallengeDataEvent", "SaveUser", body);
  // Moved forward only after the event text is built, since that text still needs the previous
  // list.
  UserChallengeDataJsonOld = text;
}

// Works from JSON text instead of the live entries, so the previous list can be shown in the same
// form as the new one. Entries that do not read are left out.
std::string ChallengeManager::LogUserChallengeDAta(const std::string& json) {
  std::string out;
  auto list = nlohmann::json::parse(json, nullptr, false);
  if (!list.is_array()) return out;
  for (const auto& item : list)
    if (auto entry = UserChallengeData::FromJson(item))
      out += "[" + entry->ID + ":" + ToString(entry->ChallengeState) + ":" + std::to_string(entry->Count) + ":" +
             std::to_string(entry->IndexTime) + ":" + IsoText(entry->InfoTime) + "]";
  return out;
}

void ChallengeManager::SetActiveChallenge() {
  engine::LogError("SetActiveChallenge -> " + BoolText(Enabled()) + "  " + BoolText(UserChallengeDataLoaded) + " " +
                   BoolText(ChallengeLoaded));
  // Definitions must be complete before the clean-up below: run too early, it would take valid
  // entries for unknown ones and save the list without them.
  if (!Enabled() || !UserChallengeDataLoaded || !ChallengeLoaded) return;
  if (!UserChallengeDataEntities.empty()) {
    auto unknown = [this](const UserChallengeDataPtr& e) { return !HasChallenge(e->ID); };
    // Tested before erasing so that a save happens only when an entry is really dropped.
    if (std::any_of(UserChallengeDataEntities.begin(), UserChallengeDataEntities.end(), unknown)) {
      std::erase_if(UserChallengeDataEntities, unknown);
      SaveUserChallengeData();
    }
  }
  // No entry is being replaced here, so this is a plain top-up of the frames.
  UpdateActiveChallenge(nullptr);
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<ChallengeEvent>(false));
}

// For each frame, a frame without entries draws its full quota, while one with entries draws what
// HandlePlaceHolder allows, which is 0 or 1. The order matters: cancelled entries are settled
// first, then the entry being replaced, then free slots are counted.
void ChallengeManager::UpdateActiveChallenge(const UserChallengeDataPtr& ToBeReplaced) {
  if (!Enabled()) return;
  bool changed = false;
  for (const auto& [frame, quota] : ChallengeConfig) {
    // Only days and weeks have periods and placeholders; other quotas give nothing.
    if (frame != TimeFrame::Daily && frame != TimeFrame::Weekly) continue;
    // A copy for this frame, because the helpers below erase from the main list and from this one
    // separately.
    std::vector<UserChallengeDataPtr> working;
    for (const auto& entry : UserChallengeDataEntities)
      if (LoadedTimeFrame(entry->ID) == frame) working.push_back(entry);
    // Taken before the helpers remove anything, so a challenge that has just been cancelled or
    // claimed is not drawn again in the same pass.
    std::vector<UserChallengeDataPtr> ToAvoid = working;
    int toDraw = quota;
    if (!working.empty()) {
      const bool removed = HandleCancelled(frame, working);
      bool forceAdded = false;
      const int replaced = HandleReplacement(frame, working, ToBeReplaced, forceAdded);
      if (removed || replaced == 1) changed = true;
      toDraw = HandlePlaceHolder(frame, working, quota, forceAdded);
    }
    if (toDraw >= 1) {
      // Each drawn entry joins ToAvoid at once, so a quota of 3 on an empty frame gives three
      // different challenges. When the candidates run out, the draw returns null and the frame
      // gets fewer.
      for (int i = 0; i < toDraw; ++i)
        if (UserChallengeDataPtr drawn = AddNewChallenge(frame, ToAvoid)) ToAvoid.push_back(drawn);
      // Claimed entries stay in the list until a draw takes place; then those of all frames go,
      // not only those of the current one.
      RemoveClaimedChallenge();
      changed = true;
    }
  }
  // Collects the changes of the frames into one save; HandlePlaceHolder also saves by itself for
  // changes its result does not report.
  if (changed) SaveUserChallengeData();
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<ChallengeEvent>(false));
  engine::LogError("SetActiveChallenge -> Finish");
}

// A cancelled entry stays in the list as the record that this period's cancellation is used up.
// Once its period is over it is removed and cancelling is allowed again; with no cancelled entry
// it is allowed as well.
bool ChallengeManager::HandleCancelled(TimeFrame timeframe, std::vector<UserChallengeDataPtr>& userchallenges) {
  std::vector<UserChallengeDataPtr> cancelled;
  for (const auto& entry : userchallenges)
    if (entry->IsCancelled()) cancelled.push_back(entry);
  bool removed = false;
  // The loop runs over a separate vector because its body erases from both lists; that vector also
  // keeps the entry alive meanwhile.
  for (const auto& entry : cancelled) {
    if (!IsTimeLeftCancel(*entry)) continue;
    std::erase(UserChallengeDataEntities, entry);
    std::erase(userchallenges, entry);
    removed = true;
  }
  if (removed || cancelled.empty())
    SetCancellationEnabled(timeframe);
  else
    SetCancellationDisabled(timeframe);
  return removed;
}

// Returns 1 only for a claimed entry from an earlier period. A cancelled entry is reported through
// forceAdded instead, which makes HandlePlaceHolder grant a draw without waiting for a new period.
int ChallengeManager::HandleReplacement(TimeFrame timeframe, std::vector<UserChallengeDataPtr>& userchallenges,
                                        const UserChallengeDataPtr& ToBeReplaced, bool& forceAdded) {
  forceAdded = false;
  if (!ToBeReplaced || LoadedTimeFrame(ToBeReplaced->ID) != timeframe) return 0;
  if (ToBeReplaced->IsCancelled()) {
    forceAdded = true;
    return 0;
  }
  if (ToBeReplaced->IsClaimed() && IsTimeLeft(*ToBeReplaced)) {
    // Leaves only the frame's working copy here; the main list loses the entry later, in
    // RemoveClaimedChallenge.
    std::erase(userchallenges, ToBeReplaced);
    return 1;
  }
  return 0;
}

int ChallengeManager::HandlePlaceHolder(TimeFrame timeframe, std::vector<UserChallengeDataPtr>& userchallenges,
                                        int maxChallenge, bool forceAdded) {
  std::vector<UserChallengeDataPtr> placeholders;
  int live = 0;
  for (const auto& entry : userchallenges) {
    if (entry->IsPlaceHolder()) placeholders.push_back(entry);
    // Only active and completed entries fill a slot; cancelled, claimed and placeholder entries do
    // not count towards the quota.
    if (entry->IsActive() || entry->IsCompleted()) ++live;
  }
  // A free slot without a placeholder gets one stamped with the current period. The local list is
  // not extended, so nothing is drawn for it in this pass. The save is made here because the
  // result does not tell the caller about the addition.
  if (live < maxChallenge && placeholders.empty() && !forceAdded) {
    engine::LogError("HandlePlaceHolder :" + std::to_string(live) + " " + std::to_string(maxChallenge) + " " +
                     std::to_string(placeholders.size()));
    AddPlaceHolder(timeframe);
    SaveUserChallengeData();
  }
  int result = forceAdded ? 1 : 0;
  for (const auto& placeholder : placeholders)
    if (IsTimeLeft(*placeholder)) {
      // Stamping the placeholder with the current period limits it to one draw per period, and
      // several expired placeholders still give a result of 1.
      placeholder->IndexTime = GetIndexTime(timeframe);
      result = 1;
    }
  // With a quota of 3, two live entries and an expired placeholder, 2 + 1 reaches 3: the
  // placeholder goes and one challenge is drawn. With one live entry, 1 + 1 is below 3, so one is
  // drawn and the placeholder stays for the next period.
  if (!placeholders.empty() && live + result >= maxChallenge) {
    for (const auto& placeholder : placeholders) std::erase(userchallenges, placeholder);
    RemovePlaceHolder(timeframe);
    SaveUserChallengeData();
    engine::LogError("HandlePlaceHolder toBeREmove ");
  }
  return result;
}

void ChallengeManager::TimeForNewChallenge(const UserChallengeDataPtr& userChallenge) {
  // Null must not be passed on, since UpdateActiveChallenge takes it as a request for a general
  // top-up.
  if (userChallenge) UpdateActiveChallenge(userChallenge);
}

void ChallengeManager::CancelUserChallenge(const std::string& id) {
  auto it = std::find_if(UserChallengeDataEntities.begin(), UserChallengeDataEntities.end(),
                         [&](const UserChallengeDataPtr& e) { return e->ID == id; });
  if (it == UserChallengeDataEntities.end()) {
    engine::LogError("CancelChallenge refused, no challenge in the list:" + id);
    return;
  }
  // Holds its own reference, because the update below may append to or erase from the list and
  // invalidate the iterator.
  UserChallengeDataPtr entry = *it;
  const TimeFrame frame = LoadedTimeFrame(id);
  if (!GetCancellationEnable(frame)) {
    engine::LogError("CancelChallenge refused, a challenge of this period was already cancelled:" + id);
    return;
  }
  engine::LogError("CancelChallenge confirmed:" + GetChallenge(id)->GetTitle());
  // The state must be set before the update, which reads it to disable further cancelling and to
  // force the replacement draw. With a quota of 3 and three active entries, two stay live and one
  // new challenge is drawn.
  entry->SetCancelled(ServerTime());
  PlayFabManager::Instance().WriteEvent("ChallengeCancel", "userChallenge", id);
  UpdateActiveChallenge(entry);
}

void ChallengeManager::SetCancelledOver(const UserChallengeDataPtr& userChallengeData) {
  TimeForNewChallenge(userChallengeData);
  SaveUserChallengeData();
  engine::LogError("SetCancelledOver:" + (userChallengeData ? userChallengeData->ID : std::string()));
}

bool ChallengeManager::GetCancellationEnable(TimeFrame timeFrame) {
  // Inserts true only when the frame has no flag yet; a stored false is left alone. Since a lookup
  // can insert, the method is not const.
  auto [it, added] = ChallengeConfigCancellation.try_emplace(timeFrame, true);
  return it->second;
}

int ChallengeManager::GetCompletedChallengesViewCount() const {
  return static_cast<int>(std::count_if(UserChallengeDataEntities.begin(), UserChallengeDataEntities.end(),
                                        [](const UserChallengeDataPtr& e) { return e->IsCompleted(); }));
}

// Stamped with the current period, the entry counts as expired only from a later one, which is
// what delays the next draw.
void ChallengeManager::AddPlaceHolder(TimeFrame timeframe) {
  auto entry = std::make_shared<UserChallengeData>();
  entry->ID = PlaceHolderID(timeframe);
  entry->IndexTime = GetIndexTime(timeframe);
  entry->InfoTime = ServerTime();
  entry->SetPlaceHolder();
  UserChallengeDataEntities.push_back(entry);
}

void ChallengeManager::RemovePlaceHolder(TimeFrame timeframe) {
  const std::string id = PlaceHolderID(timeframe);
  std::erase_if(UserChallengeDataEntities, [&](const UserChallengeDataPtr& e) { return e->ID == id; });
}

void ChallengeManager::RemoveClaimedChallenge() {
  std::erase_if(UserChallengeDataEntities, [](const UserChallengeDataPtr& e) { return e->IsClaimed(); });
}

UserChallengeDataPtr ChallengeManager::AddNewChallenge(TimeFrame timeframe, const std::vector<UserChallengeDataPtr>& ToAvoid) {
  std::vector<ChallengePtr> candidates;
  for (const auto& challenge : definitions_) {
    if (challenge->GetTimeFrame() != timeframe || challenge->IsSubChallenge()) continue;
    // The placeholder definitions made in Init share the catalogue and have a Daily or Weekly
    // frame, so the frame test alone would let them be drawn.
    if (StartsWith(challenge->GetID(), "PlaceHolder")) continue;
    if (std::any_of(ToAvoid.begin(), ToAvoid.end(), [&](const UserChallengeDataPtr& e) { return e->ID == challenge->GetID(); }))
      continue;
    candidates.push_back(challenge);
  }
  engine::LogError("Loadedchallenges count " + std::to_string(candidates.size()));
  // Must come before the draw, as an empty range has no index to give.
  if (candidates.empty()) return nullptr;
  engine::Random& random = engine::Device::Current().shuffleRandom();
  const ChallengePtr& picked = candidates[static_cast<size_t>(random.Range(0, static_cast<int32_t>(candidates.size())))];
  engine::LogError("Loadedchallenges challenge " + picked->GetTitle());
  engine::LogError("Loadedchallenges challenge " + picked->GetID());
  auto entry = std::make_shared<UserChallengeData>();
  entry->ID = picked->GetID();
  entry->IndexTime = GetIndexTime(timeframe);
  entry->InfoTime = ServerTime();
  if (picked->IsRandomFigure()) {
    const std::vector<FigurePtr> pool = RandomFigurePool(*picked);
    // An empty pool does not stop the draw: the challenge is still handed out, only without a
    // figure name.
    if (pool.empty())
      engine::LogError("No valid Figures found for " + picked->GetID());
    else
      entry->RandomFigure = pool[static_cast<size_t>(random.Range(0, static_cast<int32_t>(pool.size())))]->name;
  }
  UserChallengeDataEntities.push_back(entry);
  return entry;
}

// The pool holds owned figures, not types, so a type the player owns more of has more entries to
// be picked from. It stays empty without an owner, for Dice and Trade definitions, and for skills
// not handled below.
std::vector<FigurePtr> ChallengeManager::RandomFigurePool(const Challenge& challenge) const {
  std::vector<FigurePtr> pool;
  auto owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  if (!owner) return pool;
  auto add = [&](FigureType type) {
    for (const FigurePtr& figure : owner->ownedFigures)
      if (figure && figure->figuretype == type) pool.push_back(figure);
  };
  if (challenge.GetKind() == Challenge::Kind::Skill) {
    const auto& skill = static_cast<const SkillChallenge&>(challenge);
    // Tested before the skill, so a shutout challenge takes goalers whatever its action is.
    if (skill.IsShutout()) {
      add(FigureType::GOALER);
    } else if (skill.GetSkill() == ActionType::pass) {
      add(FigureType::DEFENDER);
      add(FigureType::FORWARD);
    } else if (skill.GetSkill() == ActionType::shotBlock) {
      add(FigureType::DEFENDER);
    } else if (skill.GetSkill() == ActionType::shot) {
      add(FigureType::FORWARD);
    }
  } else if (challenge.GetKind() == Challenge::Kind::Match) {
    std::optional<FigureType> mark;
    const std::string prefix = "Sub" + challenge.GetID();
    // A match challenge gets its figure type from its skill sub-definitions, found by the "Sub"
    // prefix in front of its ID. When several of them name a shot or a shot block, the last in
    // catalogue order decides; when none does, forwards and defenders are both used.
    for (const auto& sub : definitions_) {
      if (!StartsWith(sub->GetID(), prefix.c_str()) || sub->GetKind() != Challenge::Kind::Skill) continue;
      const ActionType action = static_cast<const SkillChallenge&>(*sub).GetSkill();
      if (action == ActionType::shot) mark = FigureType::FORWARD;
      if (action == ActionType::shotBlock) mark = FigureType::DEFENDER;
    }
    if (mark) {
      add(*mark);
    } else {
      add(FigureType::FORWARD);
      add(FigureType::DEFENDER);
    }
  }
  return pool;
}

// ---- periods

system_clock::time_point ChallengeManager::ServerTime() const { return PlayFabManager::Instance().GetServerTime(); }

int ChallengeManager::DayOfYear(system_clock::time_point date) {
  using namespace std::chrono;
  const sys_days day = floor<days>(date);
  const year_month_day ymd{day};
  // Whole days since 1 January plus one: 1 February gives 31 + 1 = 32.
  return static_cast<int>((day - sys_days{ymd.year() / January / 1}).count()) + 1;
}

int ChallengeManager::ToIso8601Weeknumber(system_clock::time_point date) {
  using namespace std::chrono;
  const sys_days day = floor<days>(date);
  const int weekday = static_cast<int>(std::chrono::weekday{day}.c_encoding());
  // An ISO week belongs to the year that holds its Thursday, so the count is made from that day.
  // For Sunday 3 January the offset is 6, which leads back three days to 31 December; as day 365
  // that gives 364 / 7 + 1 = week 53.
  const sys_days thursday = day + days{3 - DayOffset(weekday)};
  return (DayOfYear(thursday) - 1) / 7 + 1;
}

int ChallengeManager::GetIndexTime(TimeFrame timeFrame) const {
  if (timeFrame == TimeFrame::Daily) return DayOfYear(ServerTime());
  if (timeFrame == TimeFrame::Weekly) return ToIso8601Weeknumber(ServerTime());
  return 0;
}

// Frames other than Daily count in weeks here, whereas GetIndexTime gives 0 for them, so stamps
// and comparisons match only for Daily and Weekly.
int ChallengeManager::PeriodIndex(TimeFrame definitionFrame, system_clock::time_point at) const {
  return definitionFrame == TimeFrame::Daily ? DayOfYear(at) : ToIso8601Weeknumber(at);
}

int ChallengeManager::GetInfoTime(const Challenge& challenge) const {
  return PeriodIndex(challenge.GetTimeFrame(), ServerTime());
}

bool ChallengeManager::IsTimeLeft(const UserChallengeData& entry) const {
  const TimeFrame frame = LoadedTimeFrame(entry.ID);
  const int now = PeriodIndex(frame, ServerTime());
  if (frame == TimeFrame::Daily)
    engine::LogError("HandleCancelled IsTimeLeft " + std::to_string(entry.IndexTime) + " : " + std::to_string(now));
  // True means the stamped period is no longer the current one. Inequality is needed rather than
  // "smaller than", because the number falls at the turn of the year, for example from day 365 to
  // day 1.
  return entry.IndexTime != now;
}

// Converts the InfoTime time stamp to a period number instead of using the stored IndexTime;
// HandleCancelled uses it to decide when a cancelled entry may leave the list.
bool ChallengeManager::IsTimeLeftCancel(const UserChallengeData& entry) const {
  const TimeFrame frame = LoadedTimeFrame(entry.ID);
  const int then = PeriodIndex(frame, entry.InfoTime);
  const int now = PeriodIndex(frame, ServerTime());
  if (frame == TimeFrame::Daily)
    engine::LogError("HandleCancelled IsTimeLeft " + std::to_string(then) + " : " + std::to_string(now));
  return then != now;
}

system_clock::time_point ChallengeManager::FromIso8601Weeknumber(int weekNumber, std::optional<int> year, int day) const {
  using namespace std::chrono;
  const int y = year ? *year : static_cast<int>(year_month_day{floor<days>(ServerTime())}.year());
  // 28 December always lies in the last ISO week of its year, so the Monday of that week is
  // exactly one week before week 1.
  const sys_days december28{std::chrono::year{y - 1} / December / 28};
  const sys_days monday = december28 - days{DayOffset(static_cast<int>(weekday{december28}.c_encoding()))};
  // If 28 December is itself a Monday, week 1 with day 1 gives that date plus 7 days, Monday 4
  // January. Day 0 adds 6 more, because Sunday closes the ISO week.
  return monday + days{7 * weekNumber + DayOffset(day)};
}
