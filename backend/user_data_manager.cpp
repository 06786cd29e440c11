#include "backend/user_data_manager.h"

#include "framework/core/registry.h"
#include "platform/engine/utf8.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "match/model/game_configuration.h"
#include "match/model/text.h"
#include "platform/engine/device.h"

namespace {

struct UserDataState {
  std::optional<std::vector<std::string>> swearWords;
  std::optional<int> topCupsChangedDetected;
};

UserPtr Owner() {
  return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
}
UserDataState& State() { return engine::Device::Current().Get<UserDataState>(); }

uint32_t DecodeCharacter(const std::string& s, size_t i, size_t& length) { return engine::Utf8Decode(s, i, length); }

// Letters and digits, roughly after the Unicode categories: ASCII letters and digits, the
// Latin-1 letters and number signs, and every character beyond those outside the blocks of
// punctuation, symbols, spaces and emoji.
bool IsLetterOrDigit(uint32_t cp) {
  if (cp < 0x80) return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  if (cp < 0xC0) return cp == 0xAA || cp == 0xB2 || cp == 0xB3 || cp == 0xB5 || cp == 0xB9 || cp == 0xBA || (cp >= 0xBC && cp <= 0xBE);
  if (cp <= 0xFF) return cp != 0xD7 && cp != 0xF7;
  if (cp >= 0x2000 && cp <= 0x2BFF) return false;  // punctuation, symbols, arrows, shapes
  if (cp >= 0x3000 && cp <= 0x303F) return false;  // ideographic spaces and punctuation
  if (cp >= 0xFE00 && cp <= 0xFE0F) return false;  // variation selectors
  if (cp >= 0xFF00 && cp <= 0xFF0F) return false;  // full-width punctuation
  if (cp >= 0x1F000) return false;                 // emoji and pictographs
  return true;
}

std::string LettersAndDigits(const std::string& message) {
  std::string out;
  for (size_t i = 0; i < message.size();) {
    size_t n = 1;
    uint32_t cp = DecodeCharacter(message, i, n);
    if (IsLetterOrDigit(cp)) out.append(message, i, n);
    i += n;
  }
  return out;
}

}  // namespace

const std::vector<std::string>& UserDataManager::SwearWords() {
  auto& words = State().swearWords;
  if (!words) {
    std::string text;
    for (char c : GameConfiguration::SwearWords())
      if (!std::isspace(static_cast<unsigned char>(c))) text.push_back(c);
    words.emplace();
    // An empty entry would match every name, and the message is compared in lower case.
    for (const std::string& word : SplitText(text, ","))
      if (!word.empty()) words->push_back(ToLowerText(word));
  }
  return *words;
}

std::string UserDataManager::CheckWords(const std::string& message) {
  if (message.empty()) return "";
  std::string normalised = LettersAndDigits(message);
  std::string lowered = ToLowerText(normalised);
  for (const std::string& word : SwearWords()) {
    if (lowered.find(word) == std::string::npos) continue;
    return CaseInsenstiveReplace(normalised, word, std::string(CharacterCount(word), '*'));
  }
  return "";
}

std::string UserDataManager::CaseInsenstiveReplace(const std::string& text, const std::string& oldValue,
                                                   const std::string& newValue) {
  if (oldValue.empty()) return text;
  // Lower-casing keeps every character's length, so offsets in the lowered text are offsets in
  // the original.
  std::string lowered = ToLowerText(text);
  std::string needle = ToLowerText(oldValue);
  std::string out;
  size_t from = 0;
  for (size_t at = lowered.find(needle); at != std::string::npos; at = lowered.find(needle, from)) {
    out.append(text, from, at - from);
    out += newValue;
    from = at + needle.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::vector<uint32_t> UserDataManager::GetFavoriteFigures() {
  auto& settings = engine::Device::Current().settings();
  std::vector<uint32_t> ids;
  if (!settings.HasKey("favorites")) return ids;
  auto list = nlohmann::json::parse(settings.GetString("favorites"), nullptr, false);
  if (!list.is_array()) {
    engine::LogWarning("The stored favourites are no JSON list; none are kept");
    return ids;
  }
  for (const auto& v : list)
    if (v.is_number_unsigned() && v.get<uint64_t>() <= 0xFFFFFFFFull) ids.push_back(v.get<uint32_t>());
  return ids;
}

void UserDataManager::SaveFavoriteFigures(const std::vector<uint32_t>& ids) {
  engine::Device::Current().settings().SetString("favorites", nlohmann::json(ids).dump());
}

void UserDataManager::SaveTutorialProgessionData(int flags) {
  engine::Device::Current().settings().SetInt("tutorialFlag", flags);
  PlayFabManager& backend = PlayFabManager::Instance();
  if (!backend.IsConnected()) {
    SetNeededUpdateData(true);
    return;
  }
  backend.SaveData("tutorialFlag", std::to_string(flags));
}

bool UserDataManager::NeededUpdateData() { return engine::Device::Current().settings().HasKey("NeededUpdateData"); }

void UserDataManager::SetNeededUpdateData(bool value) {
  auto& settings = engine::Device::Current().settings();
  if (value) settings.SetInt("NeededUpdateData", 1);
  else settings.DeleteKey("NeededUpdateData");
}

void UserDataManager::CheckUser(UserPtr user, const std::string& name) {
  engine::LogInfo("CheckUser:" + name);
  if (!user) user = std::make_shared<User>(std::nullopt, "noname");
  if (!name.empty() && name != user->displayName() && user->icon() == Logo::blank) user->setIcon(Logo::club01);
  if (user->seenTutorials() == Tutorials::notSet) user->SetTutorials(Tutorials::none);
  engine::LogInfo("tutorial:" + std::to_string(static_cast<int>(user->seenTutorials())));
  if (name.empty()) return;
  user->setDisplayName(CharacterSubstring(name, 0, 15));
  PlayFabManager& manager = PlayFabManager::Instance();
  manager.UpdateDisplayName(BackendDisplayName(*user, manager.PlayFabUserNameID), nullptr);
}

void UserDataManager::SaveDisplayNameAndIcon(const UserPtr& user, std::function<void()> callback) {
  auto& settings = engine::Device::Current().settings();
  settings.SetString("displayName", user->displayName());
  settings.SetString("icon", ToString(user->icon()));
  settings.SetInt("banner", static_cast<int>(user->banner()));
  PlayFabManager& manager = PlayFabManager::Instance();
  manager.UpdateDisplayName(BackendDisplayName(*user, manager.PlayFabUserNameID), std::move(callback));
}

std::string UserDataManager::BackendDisplayName(const User& user, const std::string& playFabId) {
  std::string id = playFabId.empty() ? std::string("000000") : CharacterSubstring(playFabId, 0, 6);
  std::string logo = std::to_string(static_cast<int>(user.icon()));
  while (logo.size() < 3) logo.insert(logo.begin(), '0');
  return id + logo + user.displayName();
}

std::map<std::string, int> UserDataManager::GetStats() {
  UserPtr owner = Owner();
  return owner ? owner->UserStatistics.Data() : std::map<std::string, int>{};
}

std::map<std::string, int> UserDataManager::GetStatsChange() {
  UserPtr owner = Owner();
  return owner ? owner->UserStatistics.DataChange() : std::map<std::string, int>{};
}

void UserDataManager::UpdateStats(const std::map<std::string, int>& values) {
  UserPtr owner = Owner();
  if (!owner) return;
  owner->UserStatistics.Update(values);
  owner->UserStatistics.ClearClean();
  owner->RefreshCups();
}

std::optional<int>& UserDataManager::TopCupsChangedDetected() { return State().topCupsChangedDetected; }
