#pragma once
// Localised texts. The manager loads the language file "Languages/<name>" of the current
// language (members "texts": key to text, and "tips": loading-screen tips by league), answers
// GetText with ordered placeholder replacement and an optional colour, hands out tips and the
// texts of the emoticons, and switches the language on demand.
//
// A missing key reads as the key itself. A stored language that is not one of the game's, or a
// language file that is missing or unreadable, falls back to English with an error line.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/events/languages.h"
#include "platform/engine/object.h"

namespace MirellFramework {

// Placeholder values in the order they are replaced; each key is the placeholder with its "#".
using TextParameters = std::vector<std::pair<std::string, std::string>>;

struct Tip {
  std::string title;
  std::string tip;
};

struct LeagueTips {
  int league = 0;
  std::vector<Tip> tips;
};

// The emoticon settings of the remote configuration "Emoticons".
struct Emoticons {
  int timeFrameSeconds = 30;
  int emoPerTimeFrame = 2;
  // Seconds an emoticon stays shown.
  float delai = 2;
  // The text emoticons of each language, in button order.
  std::vector<std::string> en;
  std::vector<std::string> fr;
};

class LanguageManager : public engine::Behaviour {
 public:
  using Texts = std::unordered_map<std::string, std::string>;

  // The last manager created on this device; none before.
  static LanguageManager* instance();

  // The key's text with each placeholder of `parameters` replaced in order (a value inserted
  // early can be matched by a later placeholder), tabs removed, and wrapped in
  // "<color=#" + colorHexCode + ">" ... "</color>" when a colour is given. An empty key gives "";
  // a key the file lacks (or any key before a file is loaded) gives the key unchanged.
  std::string GetText(const std::string& key, const TextParameters& parameters = {},
                      const std::string& colorHexCode = "") const;
  // GetText of the current manager; the key itself (empty for an empty key) when there is none.
  static std::string Text(const std::string& key, const TextParameters& parameters = {},
                          const std::string& colorHexCode = "");

  // Loads the language's file unless it is already the current language; then tells the
  // challenge lists to rebuild their texts.
  void ChangeLanguage(Languages language);
  // Loads a language file and makes it current: "texts" and "tips" are replaced,
  // OnLanguageChanged is published and the choice is stored in the setting "language".
  void LoadLanguageFile(Languages language);
  // A tip of the first group, in file order, whose league is at least `league` and that has
  // tips, drawn at random; none when no group qualifies.
  std::optional<Tip> GetTip(int league) const;
  // The text emoticon `index` of the current language; "emoticons_key" when out of range.
  std::string GetEmoticons(int index) const;
  float GetEmoticonsDelai() const { return _emoticons.delai; }
  // Takes the remote-configuration value "Emoticons" (a JSON object; absent members keep their
  // defaults) and makes the emoticon rate-limit channel from it. An unreadable value changes
  // nothing and logs an error; false then.
  bool LoadEmoticonsData(const std::string& json);

  Languages currentLanguage() const { return _currentLanguage; }
  // The "texts" of the loaded file; none before the first load or when the file was unusable.
  const std::optional<Texts>& texts() const { return _texts; }
  const std::vector<LeagueTips>& leaguesTips() const { return _leaguesTips; }
  const Emoticons& emoticons() const { return _emoticons; }

  const char* TypeName() const override { return "LanguageManager"; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  Languages _currentLanguage = Languages::en;
  std::optional<Texts> _texts;
  std::vector<LeagueTips> _leaguesTips;
  Emoticons _emoticons;
};

// Makes a text that comes from outside the game (another player's display name, a friend's
// name) inert as markup and as a placeholder: a word joiner (U+2060, drawn as nothing) follows
// every "#" and "<", so no "#NAME" of a later replacement and no "<color=...>" tag can match in
// it. Applying it twice changes nothing more.
std::string EscapeOuterText(std::string_view text);

}  // namespace MirellFramework
