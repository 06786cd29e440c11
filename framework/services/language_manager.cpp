/*
 * Holds the texts, tips and emoticons of the game and answers lookups by key, league or index.
 * Start picks a language and LoadLanguageFile reads it through the resources cache, replaces texts
 * and tips together, publishes the change and stores the choice; ChangeLanguage takes the same
 * path and then calls the languageChangedByPlayer link. Emoticons come separately, as JSON given
 * to LoadEmoticonsData. A text lookup that finds nothing gives back its key, so there is something
 * to show even before a file is loaded.
 */
#include "framework/services/language_manager.h"

#include <cctype>
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/events/application_events.h"
#include "framework/services/service_links.h"
#include "platform/engine/device.h"

namespace MirellFramework {

namespace {

struct LanguageSlot {
  engine::Ref<LanguageManager> instance;
};
LanguageSlot& Slot() { return engine::Device::Current().Get<LanguageSlot>(); }

constexpr const char* kWordJoiner = "\xE2\x81\xA0";

std::string FilePath(Languages language) { return std::string("Languages/") + LanguageName(language); }

bool IsLanguage(int value) { return value == static_cast<int>(Languages::en) || value == static_cast<int>(Languages::fr); }

// Replaces every occurrence of `from` in `text`, left to right; the inserted text is not scanned
// again within the same replacement.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty pattern matches without moving start on, so the loop below would not end.
  if (from.empty()) return;
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  // A match moves start to at least 1, as the pattern is not empty, so 0 means nothing was
  // replaced.
  if (start == 0) return;
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

// Takes "fr", "French", "fr-CA" and "fr_FR" in any case; the separator keeps out codes such as
// "fro". The cast to unsigned char is needed because tolower is undefined for most negative
// values.
bool IsFrench(std::string language) {
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return language == "fr" || language.rfind("fr-", 0) == 0 || language.rfind("fr_", 0) == 0 || language == "french";
}

// One language file: "texts" must be an object of texts; "tips", when present, an array of
// {"league": int, "tips": [{"title": text, "tip": text}]}.
struct LanguageFile {
  LanguageManager::Texts texts;
  std::vector<LeagueTips> tips;
};

// One bad entry rejects the whole file, with the reason in problem, so the caller gets either
// complete content or none.
std::optional<LanguageFile> ReadLanguageFile(Languages language, std::string& problem) {
  auto asset = ResourcesCache::LoadText(FilePath(language));
  if (!asset) {
    problem = "it is missing";
    return std::nullopt;
  }
  // With exceptions off, bad JSON gives a discarded value instead of a throw.
  nlohmann::json j = nlohmann::json::parse(asset->text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    problem = "it is not a JSON object";
    return std::nullopt;
  }
  LanguageFile file;
  auto texts = j.find("texts");
  if (texts == j.end() || !texts->is_object()) {
    problem = "its member \"texts\" is not an object";
    return std::nullopt;
  }
  for (auto it = texts->begin(); it != texts->end(); ++it) {
    if (!it->is_string()) {
      problem = "the text of \"" + it.key() + "\" is not a text";
      return std::nullopt;
    }
    file.texts[it.key()] = it->get<std::string>();
  }
  auto tips = j.find("tips");
  if (tips != j.end()) {
    if (!tips->is_array()) {
      problem = "its member \"tips\" is not a list";
      return std::nullopt;
    }
    for (const auto& group : *tips) {
      LeagueTips entry;
      // Each contains must come before its lookup: operator[] on a const JSON object is undefined
      // for a missing key.
      if (!group.is_object() || !group.contains("league") || !group["league"].is_number_integer() ||
          !group.contains("tips") || !group["tips"].is_array()) {
        problem = "a tip group needs an integer \"league\" and a list \"tips\"";
        return std::nullopt;
      }
      entry.league = group["league"].get<int>();
      for (const auto& t : group["tips"]) {
        if (!t.is_object() || !t.contains("title") || !t["title"].is_string() || !t.contains("tip") ||
            !t["tip"].is_string()) {
          problem = "a tip needs the texts \"title\" and \"tip\"";
          return std::nullopt;
        }
        entry.tips.push_back({t["title"].get<std::string>(), t["tip"].get<std::string>()});
      }
      file.tips.push_back(std::move(entry));
    }
  }
  return file;
}

// A missing member counts as success and leaves out as it was; a member of the wrong kind, null
// included, fails.
template <class T>
bool ReadMember(const nlohmann::json& j, const char* name, T& out) {
  auto it = j.find(name);
  if (it == j.end()) return true;
  if constexpr (std::is_same_v<T, int>) {
    if (!it->is_number_integer()) return false;
    // Read wide first, so that 3000000000 is refused instead of being cut down to an int.
    long long v = it->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
  } else if constexpr (std::is_same_v<T, float>) {
    if (!it->is_number()) return false;
    out = it->get<float>();
  } else {
    if (!it->is_array()) return false;
    T list;
    for (const auto& e : *it) {
      if (!e.is_string()) return false;
      list.push_back(e.get<std::string>());
    }
    out = std::move(list);
  }
  return true;
}

}  // namespace

// Null when there is no device, no slot or no manager in it; Text then falls back to the key.
LanguageManager* LanguageManager::instance() {
  engine::Device* device = engine::Device::CurrentOrNull();
  if (!device) return nullptr;
  LanguageSlot* slot = device->Find<LanguageSlot>();
  return slot ? slot->instance.Get() : nullptr;
}

void LanguageManager::Awake() { Slot().instance = engine::Ref<LanguageManager>(this); }

void LanguageManager::Start() {
  ApplicationController::Registry().Register(this, "LanguageManager");
  engine::Device& device = engine::Device::Current();
  Languages language = Languages::en;
  if (device.settings().HasKey("language")) {
    // A stored value wins over the system language even when it is invalid: 7 gives English on a
    // French device too.
    int stored = device.settings().GetInt("language", -1);
    if (IsLanguage(stored)) {
      language = static_cast<Languages>(stored);
    } else {
      engine::LogError("The stored setting \"language\" (" + std::to_string(stored) +
                       ") names no language of the game; English is used");
    }
  } else if (IsFrench(device.facts().systemLanguage)) {
    language = Languages::fr;
  }
  LoadLanguageFile(language);
}

void LanguageManager::LoadLanguageFile(Languages language) {
  if (!IsLanguage(static_cast<int>(language))) {
    engine::LogError("Language " + std::to_string(static_cast<int>(language)) +
                     " is not a language of the game; English is used");
    language = Languages::en;
  }
  std::string problem;
  std::optional<LanguageFile> file = ReadLanguageFile(language, problem);
  // A fallback changes language itself, so the published event, GetEmoticons and the stored
  // setting all follow it.
  if (!file && language != Languages::en) {
    engine::LogError("The language file \"" + FilePath(language) + "\" cannot be used (" + problem +
                     "); English is used");
    language = Languages::en;
    file = ReadLanguageFile(language, problem);
  }
  if (file) {
    _texts = std::move(file->texts);
    _leaguesTips = std::move(file->tips);
  } else {
    engine::LogError("The language file \"" + FilePath(language) + "\" cannot be used (" + problem +
                     "); every text shows its key");
    _texts.reset();
    _leaguesTips.clear();
  }
  // Set before publishing, so that a handler asking for texts or emoticons finds the new language.
  _currentLanguage = language;
  ObjectExtensions::Publish(this, std::make_shared<OnLanguageChanged>(language));
  engine::LogError(std::string("LoadLanguageFile:") + LanguageName(language));
  engine::Device::Current().settings().SetInt("language", static_cast<int>(language));
}

void LanguageManager::ChangeLanguage(Languages language) {
  // Choosing the same language again causes no reload and no event. Start calls LoadLanguageFile
  // directly, so its choice is not announced through the link below.
  if (language == _currentLanguage) return;
  LoadLanguageFile(language);
  engine::LogError(std::string("Change Langage:") + LanguageName(language));
  if (auto& announce = ServiceLinks::Current().languageChangedByPlayer) announce(*this);
}

std::string LanguageManager::GetText(const std::string& key, const TextParameters& parameters,
                                     const std::string& colorHexCode) const {
  if (key.empty()) return "";
  // A key returned in place of a text gets neither parameters nor colour.
  if (!_texts) return key;
  auto it = _texts->find(key);
  if (it == _texts->end()) return key;
  std::string text = it->second;
  // Each parameter works on the result of the one before, so a value that contains a later
  // placeholder is filled too. Tabs go afterwards, those inside values included.
  for (const auto& [placeholder, value] : parameters) ReplaceAll(text, placeholder, value);
  std::erase(text, '\t');
  if (!colorHexCode.empty()) return "<color=#" + colorHexCode + ">" + text + "</color>";
  return text;
}

std::string LanguageManager::Text(const std::string& key, const TextParameters& parameters,
                                  const std::string& colorHexCode) {
  if (LanguageManager* manager = instance()) return manager->GetText(key, parameters, colorHexCode);
  return key;
}

// Takes the first group in file order whose league is not below the one asked for: with groups 3,
// 6 and 10, league 4 gets a random tip of group 6, and league 11 gets none. An empty group is
// passed over for the next.
std::optional<Tip> LanguageManager::GetTip(int league) const {
  for (const LeagueTips& group : _leaguesTips) {
    if (group.league < league || group.tips.empty()) continue;
    auto index = engine::Device::Current().shuffleRandom().Range(0, static_cast<int32_t>(group.tips.size()));
    return group.tips[static_cast<size_t>(index)];
  }
  return std::nullopt;
}

std::string LanguageManager::GetEmoticons(int index) const {
  const auto& list = _currentLanguage == Languages::fr ? _emoticons.fr : _emoticons.en;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return "emoticons_key";
  return list[static_cast<size_t>(index)];
}

bool LanguageManager::LoadEmoticonsData(const std::string& json) {
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  // Filled apart from _emoticons, so refused data leaves the old record whole. A member left out
  // takes the default of Emoticons, not its former value.
  Emoticons record;
  // The is_object test matters: find on a JSON array or number returns end, which ReadMember would
  // accept as a missing member.
  if (j.is_discarded() || !j.is_object() || !ReadMember(j, "timeFrameSeconds", record.timeFrameSeconds) ||
      !ReadMember(j, "emoPerTimeFrame", record.emoPerTimeFrame) || !ReadMember(j, "delai", record.delai) ||
      !ReadMember(j, "en", record.en) || !ReadMember(j, "fr", record.fr)) {
    engine::LogError(
        "Title data \"Emoticons\" ignored: it needs a JSON object with the integers \"timeFrameSeconds\" and "
        "\"emoPerTimeFrame\", the number \"delai\" and the lists of texts \"en\" and \"fr\"");
    return false;
  }
  _emoticons = std::move(record);
  if (auto& set = ServiceLinks::Current().setEmoticonsChannel) set(_emoticons.timeFrameSeconds, _emoticons.emoPerTimeFrame);
  return true;
}

// Puts the joiner after '#' and '<', so that neither touches the character that follows. Where the
// joiner already stands none is added, so a second pass changes nothing.
std::string EscapeOuterText(std::string_view text) {
  constexpr std::string_view joiner = kWordJoiner;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // For a mark in the last place i + 1 equals the size, where substr gives an empty view and
    // does not throw; the joiner is added there too.
    if ((text[i] == '#' || text[i] == '<') && text.substr(i + 1, joiner.size()) != joiner) out += joiner;
  }
  return out;
}

ServiceLinks& ServiceLinks::Current() { return engine::Device::Current().Get<ServiceLinks>(); }

}  // namespace MirellFramework
