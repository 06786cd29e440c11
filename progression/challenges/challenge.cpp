/*
 * Fills challenge objects from JSON definitions and turns them back into text for logs and tables.
 * Each SetBasicInformation runs its base class's version first and then reads its own keys, so a
 * skill definition passes through the general, figure and match keys before the skill ones. The
 * readers in challengeread leave a field alone when its key is absent and throw ChallengeReadError
 * when the value has the wrong type, while a bad enumeration name is mostly logged or ignored. A
 * throw ends the reading midway, and the fields read before it keep their new values.
 */
#include "progression/challenges/challenge.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "framework/services/language_manager.h"
#include "match/model/game_configuration.h"
#include "platform/engine/log.h"
#include "platform/engine/utc_time.h"
#include "progression/challenges/challenge_read.h"

namespace challengeread {

namespace {

// Works byte by byte. The parameter is unsigned char because tolower is undefined for negative
// values, which a plain char can hold for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

[[noreturn]] void WrongType(const std::string& key, const char* wanted) {
  throw ChallengeReadError("\"" + key + "\" is not " + wanted);
}

}  // namespace

bool EqualsIgnoreCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string NotFound(const std::string& value) { return "Requested value '" + value + "' was not found."; }

// The whole text has to be one number that fits an int: "12" gives 12, while "12 ", "1.5", an
// empty text and "3000000000" give no value.
std::optional<int> IntFromText(const std::string& text) {
  int value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars takes a leading minus but no plus, so the plus is stepped over here: "+5" gives 5.
  // A lone "+" leaves nothing to read and gives no value.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

// Accepts an integer, a float with no fraction, or a numeric text: 3, 3.0 and "3" all give 3. 3.5,
// a boolean and null give no value, and the caller decides whether that throws or is logged.
std::optional<int> IntOf(const ChallengeData& v) {
  if (v.is_number_integer()) {
    const auto n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The range test has to come before the cast, because converting a double that doesn't fit an
    // int is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return std::nullopt;
    return static_cast<int>(d);
  }
  if (v.is_string()) return IntFromText(v.get<std::string>());
  return std::nullopt;
}

// Gives a string without its quotes and other values as their JSON text, so that a value of the
// wrong type can still be shown in a log line.
std::string TextOf(const ChallengeData& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// The pointer leads into data, so it is valid only while data lives unchanged. A key whose value
// is JSON null counts as present, which makes the typed readers throw instead of keeping the old
// value.
const ChallengeData* Find(const ChallengeData& data, const std::string& key) {
  auto it = data.find(key);
  return it == data.end() ? nullptr : &*it;
}

void ReadString(const ChallengeData& data, const std::string& key, std::string& out) {
  if (const ChallengeData* v = Find(data, key)) {
    if (!v->is_string()) WrongType(key, "a text");
    out = v->get<std::string>();
  }
}

void ReadBool(const ChallengeData& data, const std::string& key, bool& out) {
  if (const ChallengeData* v = Find(data, key)) {
    if (!v->is_boolean()) WrongType(key, "a boolean");
    out = v->get<bool>();
  }
}

// Besides true and false this takes numbers, where 0 is false and others are true, and the texts
// "true" and "false" in any case. The text "1" is none of these and throws.
void ReadLenientBool(const ChallengeData& data, const std::string& key, bool& out) {
  const ChallengeData* v = Find(data, key);
  if (!v) return;
  if (v->is_boolean()) {
    out = v->get<bool>();
  } else if (v->is_number()) {
    out = v->get<double>() != 0;
  } else if (v->is_string() && EqualsIgnoreCase(v->get<std::string>(), "true")) {
    out = true;
  } else if (v->is_string() && EqualsIgnoreCase(v->get<std::string>(), "false")) {
    out = false;
  } else {
    WrongType(key, "a boolean");
  }
}

// Uses the wide rules of IntOf, so "5" and 5.0 are read as 5, but a value that gives no int throws
// and leaves out unchanged.
void ReadInt(const ChallengeData& data, const std::string& key, int& out) {
  if (const ChallengeData* v = Find(data, key)) {
    auto n = IntOf(*v);
    if (!n) WrongType(key, "an integer");
    out = *n;
  }
}

}  // namespace challengeread

using namespace challengeread;

namespace {

// The names in these tables are the spellings accepted in the JSON data, matched without regard to
// case. NameOf also writes some of them into logs and table rows, so renaming an entry changes
// both the input and the output.
constexpr std::array<std::pair<Challenge::TimeFrame, const char*>, 5> kTimeFrames = {{
    {Challenge::TimeFrame::None, "None"},
    {Challenge::TimeFrame::LiveTime, "LiveTime"},
    {Challenge::TimeFrame::Daily, "Daily"},
    {Challenge::TimeFrame::Weekly, "Weekly"},
    {Challenge::TimeFrame::Monthly, "Monthly"},
}};
constexpr std::array<std::pair<Challenge::Kind, const char*>, 6> kKinds = {{
    {Challenge::Kind::None, "None"},
    {Challenge::Kind::Dice, "Dice"},
    {Challenge::Kind::Match, "Match"},
    {Challenge::Kind::Skill, "Skill"},
    {Challenge::Kind::Trade, "Trade"},
    {Challenge::Kind::Player, "Player"},
}};
constexpr std::array<std::pair<PlayerType, const char*>, 3> kPlayerTypes = {{
    {PlayerType::NONE, "NONE"}, {PlayerType::OWNER, "OWNER"}, {PlayerType::PROXY, "PROXY"}}};
constexpr std::array<std::pair<FigureType, const char*>, 4> kFigureTypes = {{
    {FigureType::NONE, "NONE"}, {FigureType::FORWARD, "FORWARD"}, {FigureType::DEFENDER, "DEFENDER"},
    {FigureType::GOALER, "GOALER"}}};
constexpr std::array<std::pair<FigureQuality, const char*>, 4> kQualities = {{
    {FigureQuality::COMMON, "COMMON"}, {FigureQuality::UNCOMMON, "UNCOMMON"}, {FigureQuality::RARE, "RARE"},
    {FigureQuality::SPECIALEDITION, "SPECIALEDITION"}}};
constexpr std::array<std::pair<GameType, const char*>, 3> kGameTypes = {{
    {GameType::training, "training"}, {GameType::ranked, "ranked"}, {GameType::friendly, "friendly"}}};
constexpr std::array<std::pair<Dice, const char*>, 4> kDice = {{
    {Dice::NONE, "NONE"}, {Dice::WINNING, "WINNING"}, {Dice::LOSING, "LOSING"}, {Dice::WINNINGEXTRA, "WINNINGEXTRA"}}};
constexpr std::array<std::pair<MatchChallenge::SubChallengesOperators, const char*>, 4> kOperators = {{
    {MatchChallenge::SubChallengesOperators::AND, "AND"},
    {MatchChallenge::SubChallengesOperators::SEQUENCE, "SEQUENCE"},
    {MatchChallenge::SubChallengesOperators::STRAIGHT, "STRAIGHT"},
    {MatchChallenge::SubChallengesOperators::OR, "OR"}}};
constexpr std::array<std::pair<MatchChallenge::SwapKind, const char*>, 2> kSwapKinds = {{
    {MatchChallenge::SwapKind::NONE, "NONE"}, {MatchChallenge::SwapKind::DISTINCT, "DISTINCT"}}};
constexpr std::array<std::pair<SkillChallenge::SkillResult, const char*>, 3> kSkillResults = {{
    {SkillChallenge::SkillResult::Succeed, "Succeed"},
    {SkillChallenge::SkillResult::Fail, "Fail"},
    {SkillChallenge::SkillResult::Both, "Both"}}};
constexpr std::array<std::pair<TradeDirection, const char*>, 3> kDirections = {{
    {TradeDirection::In, "In"}, {TradeDirection::Out, "Out"}, {TradeDirection::InOut, "InOut"}}};

template <class E, size_t N>
std::optional<E> FromName(const std::array<std::pair<E, const char*>, N>& table, const std::string& name) {
  for (const auto& [value, text] : table)
    if (EqualsIgnoreCase(name, text)) return value;
  return std::nullopt;
}

// A value that has no entry comes out as its number, so an enumeration member left out of its
// table still gives a readable text.
template <class E, size_t N>
std::string NameOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
  for (const auto& [v, text] : table)
    if (v == value) return text;
  return std::to_string(static_cast<int>(value));
}

// Reads an enumeration member: absent keeps `out`; a name that is not in the table calls
// `bad(error, text)` and keeps `out`.
template <class E, size_t N, class Bad>
void ReadEnum(const ChallengeData& data, const std::string& key, const std::array<std::pair<E, const char*>, N>& table,
              E& out, Bad bad) {
  const ChallengeData* v = Find(data, key);
  if (!v) return;
  const std::string text = TextOf(*v);
  // Only a string is looked up. A number goes to bad even if it equals the value of a member, so
  // definitions have to use names.
  if (auto parsed = v->is_string() ? FromName(table, text) : std::nullopt)
    out = *parsed;
  else
    bad(NotFound(text), text);
}

// Spaces are kept and empty parts count: "a, b" gives "a" and " b", and "a,,b" gives three parts.
// An empty text gives an empty list.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) out.push_back(part);
  // getline reports no part after a final comma, so it is added here: "a,b," gives "a", "b" and an
  // empty text.
  if (!text.empty() && text.back() == ',') out.emplace_back();
  return out;
}

std::string DateText(std::chrono::system_clock::time_point t) {
  return engine::FormatUtc(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count(),
                           engine::UtcForm::isoSeconds);
}

}  // namespace

std::string ToString(Challenge::TimeFrame value) { return NameOf(kTimeFrames, value); }
std::string ToString(Challenge::Kind value) { return NameOf(kKinds, value); }
std::optional<Challenge::TimeFrame> TimeFrameFromName(const std::string& name) { return FromName(kTimeFrames, name); }
std::optional<Challenge::Kind> KindFromName(const std::string& name) { return FromName(kKinds, name); }
std::optional<ActionType> ActionTypeFromName(const std::string& name) {
  static constexpr std::array<std::pair<ActionType, const char*>, 17> kActions = {{
      {ActionType::None, "None"}, {ActionType::shortPass, "shortPass"}, {ActionType::faceoff, "faceoff"},
      {ActionType::longPass, "longPass"}, {ActionType::pass, "pass"}, {ActionType::anyPass, "anyPass"},
      {ActionType::faceOffPass, "faceOffPass"}, {ActionType::shot, "shot"}, {ActionType::faceOffShot, "faceOffShot"},
      {ActionType::passShot, "passShot"}, {ActionType::interception, "interception"},
      {ActionType::shotBlock, "shotBlock"}, {ActionType::shortPassShotBlock, "shortPassShotBlock"},
      {ActionType::passShotBlock, "passShotBlock"}, {ActionType::anyPassShotBlock, "anyPassShotBlock"},
      {ActionType::shotShotBlock, "shotShotBlock"}, {ActionType::anyAction, "anyAction"}}};
  return FromName(kActions, name);
}

// ---- Challenge

std::string Challenge::ToString() const {
  // The leading :: is needed because the member ToString hides the free functions of that name.
  return "[Challenge Id: " + id + "; DateTime:" + DateText(startTime) + "; Count: " + std::to_string(count) +
         "; ChallengeKind: " + ::ToString(timeFrame) + "; ChallengeType :" + ::ToString(kind) + "]";
}

// Two kinds of default meet here. Most fields keep what the object already held when their key is
// absent, while countToReach, countToShow and kind are first set back to fixed values.
void Challenge::SetBasicInformation(const ChallengeData& data) {
  ReadBool(data, "SubChallenge", subChallenge);
  ReadString(data, "ID", id);
  // Position 0 holds English and 1 French. GetTitle and GetDescription use the language manager's
  // number as this index, so the order has to agree with it.
  ReadString(data, "FrTitle", title[1]);
  ReadString(data, "FrDesc", description[1]);
  ReadString(data, "EnTitle", title[0]);
  ReadString(data, "EnDesc", description[0]);
  ReadBool(data, "RandomFigure", randomFigure);
  ReadInt(data, "Cups", cups);
  ReadInt(data, "Tickets", tickets);
  ReadEnum(data, "TimeFrame", kTimeFrames, timeFrame, [](const std::string& error, const std::string&) {
    engine::LogError("Cant convert Quest.QuestKind into the quest:" + error + ":" + "Daily");
  });
  // Set before the read, so a definition without CountToReach asks for 3 even if the object was
  // filled with another number before.
  countToReach = 3;
  ReadInt(data, "CountToReach", countToReach);
  countToShow = 0;
  ReadInt(data, "CountToShow", countToShow);
  ReadEnum(data, "PlayerType", kPlayerTypes, playerType_, [](const std::string& error, const std::string& text) {
    engine::LogError("Cant convert PlayerType into the quest:" + error + ":" + text);
  });
  // This also drops the Kind::Skill that the SkillChallenge constructor sets, so a definition has
  // to carry its Type to end up with a kind other than None.
  kind = Kind::None;
  ReadEnum(data, "Type", kKinds, kind, [this](const std::string& error, const std::string&) {
    engine::LogError("Cant convert Quest.QuestType into the quest:" + error + ":" + "None");
    kind = Kind::None;
  });
}

// Adds one without comparing against countToReach, so count can run past the goal.
void Challenge::Increment() {
  ++count;
  engine::LogError("Increment Challenge " + id + " : " + std::to_string(count));
}

namespace {
size_t CurrentLanguage() {
  auto* language = MirellFramework::LanguageManager::instance();
  // Without a language manager the texts come out in English. A number beyond the stored languages
  // is caught by the size checks in GetTitle and GetDescription.
  return language ? static_cast<size_t>(language->currentLanguage()) : 0;
}
}  // namespace

// Two placeholders are possible: "_title" when the text for the language is empty, and
// "challenge_title_key" when the language has no position in title. GetDescription works the same
// way.
std::string Challenge::GetTitle() const {
  const std::string text = GetTitle(CurrentLanguage());
  return text.empty() ? "_title" : text;
}

std::string Challenge::GetDescription() const {
  const std::string text = GetDescription(CurrentLanguage());
  return text.empty() ? "_description" : text;
}

std::string Challenge::GetTitle(size_t pos) const { return pos < title.size() ? title[pos] : "challenge_title_key"; }

std::string Challenge::GetDescription(size_t pos) const {
  return pos < description.size() ? description[pos] : "challenge_desc_key";
}

std::string Challenge::ToDisplay() const {
  return "Challenge Name: " + id + " " + ::ToString(timeFrame) + "\n Title English:" + title[0] +
         "\n Title French: " + title[1] + "\n Desc English: " + description[0] + "\n Desc French :" + description[1] +
         "\n";
}

// The order of the fields has to match the columns of GetHeader. Its "Type" column carries the
// time frame, not the kind.
std::string Challenge::ToTableFormat() const {
  return id + ";" + ::ToString(timeFrame) + ";" + title[0] + ";" + title[1] + ";" + description[0] + ";" +
         description[1] + ";" + std::to_string(cups) + ";" + std::to_string(tickets);
}

std::string Challenge::GetHeader() { return "id;Type;English Title;French Title; English Desc;French Desc;Cups;Tickets"; }

// ---- FigureChallenge

void FigureChallenge::SetBasicInformation(const ChallengeData& data) {
  Challenge::SetBasicInformation(data);
  // Checks all keys with this prefix before reading the first, which is why the reads below call
  // get<std::string>() without a type test. An ID therefore has to be sent as "12"; the number 12
  // throws. SpecificFigureIn and SpecificFigureOut of a trade share the prefix and are covered
  // too.
  for (auto it = data.begin(); it != data.end(); ++it)
    if (it.key().rfind("SpecificFigure", 0) == 0 && !it.value().is_string())
      throw ChallengeReadError("\"" + it.key() + "\" is not a text");
  if (const ChallengeData* v = Find(data, "SpecificFigureID")) {
    const std::string text = v->get<std::string>();
    if (auto n = IntFromText(text))
      specificFigureID = *n;
    else
      engine::LogError("Cant convert SpecificFigureID into the quest:Input string was not in a correct format.:" + text);
  }
  ReadString(data, "SpecificFigureName", specificFigureName);
  // The new list replaces the old one, and an empty text clears it.
  if (const ChallengeData* v = Find(data, "SpecificFigureGroup")) specificFigureGroup = SplitAtCommas(v->get<std::string>());
  // The flag comes as the text "true" or "false", since a JSON boolean has already thrown above.
  // Another text is logged and the old value stays.
  if (const ChallengeData* v = Find(data, "SpecificFigureLefty")) {
    const std::string text = v->get<std::string>();
    if (EqualsIgnoreCase(text, "true"))
      specificFigureLefty = true;
    else if (EqualsIgnoreCase(text, "false"))
      specificFigureLefty = false;
    else
      engine::LogError("Cant convert SpecificFigureLefty into the quest:String was not recognized as a valid Boolean.:" +
                       text);
  }
  ReadString(data, "SpecificFigureTeam", specificFigureTeam);
  if (const ChallengeData* v = Find(data, "SpecificFigureType")) {
    auto type = FromName(kFigureTypes, v->get<std::string>());
    // Unlike an unknown quality, which is logged, an unknown type ends the reading. The quality
    // and the keys of the derived classes are then not read.
    if (!type) throw ChallengeReadError("\"SpecificFigureType\" names no figure type: " + v->get<std::string>());
    specificFigureType = *type;
  }
  if (const ChallengeData* v = Find(data, "SpecificFigureQuality")) {
    const std::string text = v->get<std::string>();
    if (auto quality = FromName(kQualities, text))
      specificFigureQuality = *quality;
    else
      engine::LogError("Cant convert _specificFigureQuality into the quest:" + NotFound(text) + ":" + text);
  }
}

// ---- MatchChallenge

void MatchChallenge::SetBasicInformation(const ChallengeData& data) {
  FigureChallenge::SetBasicInformation(data);
  ReadString(data, "ApplyTo", ApplyTo);
  ReadLenientBool(data, "OneMatch", oneMatch);
  ReadLenientBool(data, "MatchCount", matchCount);
  // These three names are ignored when they are bad.
  if (const ChallengeData* v = Find(data, "WantedResult"))
    if (v->is_string())
      if (auto side = FromName(kPlayerTypes, v->get<std::string>())) wantedResult = *side;
  if (const ChallengeData* v = Find(data, "Swap"))
    if (v->is_string())
      if (auto swap = FromName(kSwapKinds, v->get<std::string>())) swapKind = *swap;
  ReadEnum(data, "SubChallengesOperator", kOperators, SubChallengesOpertor, [](const std::string&, const std::string&) {});
  // A GroupBy key that is present always decides the flag: "Teams" sets it, while another text or
  // a value that is no text clears it. Without the key it stays as it was.
  if (const ChallengeData* v = Find(data, "GroupBy"))
    GroupByTeam = v->is_string() && EqualsIgnoreCase(v->get<std::string>(), "teams");
  ReadBool(data, "League", LeagueBy);
  // Replaces the names, so AppendSubChallengeNames has to be called after the reading or its
  // additions are lost when this key is present.
  if (const ChallengeData* v = Find(data, "SubChallenges"))
    if (v->is_string()) SubChallengeNames = SplitAtCommas(v->get<std::string>());
  // Without TypeMatch the challenge is for ranked matches. With it, the reset below makes "none"
  // and unreadable names both end with no game type, the latter with a log line: "friendly" gives
  // friendly, while "cup" gives no type and not ranked.
  gameType = GameType::ranked;
  if (const ChallengeData* v = Find(data, "TypeMatch")) {
    const std::string text = TextOf(*v);
    gameType.reset();
    if (!EqualsIgnoreCase(text, "none")) {
      if (auto type = v->is_string() ? FromName(kGameTypes, text) : std::nullopt)
        gameType = *type;
      else
        engine::LogError("Cant convert GameType into the quest:" + NotFound(text) + ":" + text);
    }
  }
  boardPosition = BoardPosition::NONE;
  if (const ChallengeData* v = Find(data, "BoardPosition")) {
    const std::string text = TextOf(*v);
    std::optional<BoardPosition> position;
    // There is no table for positions; the text is compared with the name of each value from -1 to
    // 12. A position added outside this range is not recognised until the bounds are widened. A
    // value that is no string skips the loop and is logged below.
    for (int p = -1; p <= 12 && v->is_string(); ++p)
      if (EqualsIgnoreCase(text, ::ToString(static_cast<BoardPosition>(p)))) position = static_cast<BoardPosition>(p);
    if (position)
      boardPosition = *position;
    else
      engine::LogError("Cant convert BoardPosition into the quest:" + NotFound(text) + ":" + text);
  }
  ReadBool(data, "StartedOnBench", StartedOnBench);
  // Both times take a number or a numeric text. A bad value is logged and the field keeps its
  // content, where ReadInt would throw.
  for (auto [key, field] : {std::pair{"TimeInSecondsBefore", &TimeInSecondsBefore}, {"TimeInSecondsAfter", &TimeInSecondsAfter}})
    if (const ChallengeData* v = Find(data, key)) {
      if (auto n = IntOf(*v))
        *field = *n;
      else
        engine::LogError(std::string("Cant convert ") + key + " into the quest:Input string was not in a correct format.:" +
                         TextOf(*v));
    }
}

// Adds to the end without looking for names already in the list, so duplicates stay.
void MatchChallenge::AppendSubChallengeNames(const std::vector<std::string>& names) {
  if (!names.empty()) SubChallengeNames.insert(SubChallengeNames.end(), names.begin(), names.end());
}

// Has to follow SetBasicInformation if both are used, because reading sets gameType anew, to
// ranked when TypeMatch is absent, and replaces id and oneMatch when their keys are present. An
// empty type means the same as "none" in TypeMatch.
void MatchChallenge::AddParameters(const std::string& ID, bool isOneMatch, std::optional<GameType> type) {
  id = ID;
  oneMatch = isOneMatch;
  gameType = type;
}

namespace {
// A negative value is turned into its positive amount, and other values are subtracted from the
// match length. If a match lasted 600 seconds, -30 would give 30 and 30 would give 570.
int Threshold(int v) {
  if (v < 0) return -v;
  return static_cast<int>(GameConfiguration::gameMaxDurationInSeconds()) - v;
}
}  // namespace

// A time that was not set counts as 0, which is not negative, so the result is the full match
// length here and in GetTimeInSecondsAfter.
int MatchChallenge::GetTimeInSecondsBefore() const { return Threshold(TimeInSecondsBefore.value_or(0)); }
int MatchChallenge::GetTimeInSecondsAfter() const { return Threshold(TimeInSecondsAfter.value_or(0)); }

// ---- SkillChallenge

SkillChallenge::SkillChallenge(const std::string& ID, ActionType action) : actionType(action) {
  // id and kind are inherited, so they can't stand in the initializer list and are assigned here.
  id = ID;
  kind = Kind::Skill;
}

// Leaves actionType as the constructor set it, since no key is read for it. The three flags have
// to be JSON booleans: "true" as a text throws here, though OneMatch accepts it.
void SkillChallenge::SetBasicInformation(const ChallengeData& data) {
  MatchChallenge::SetBasicInformation(data);
  ReadBool(data, "SameFigure", sameFigure);
  ReadBool(data, "Assist", assist);
  ReadBool(data, "Shutout", shutout);
  // Set before the read, so both a missing key and an unknown name end with Succeed, whatever the
  // object held before.
  skillResult = SkillResult::Succeed;
  ReadEnum(data, "SkillResult", kSkillResults, skillResult, [](const std::string& error, const std::string& text) {
    engine::LogError("Cant convert skillResult into the quest:" + error + ":" + text);
  });
}

// ---- DiceChalllenge

std::string DiceChalllenge::ToString() const { return "DiceQuest:" + NameOf(kDice, dice); }

void DiceChalllenge::SetBasicInformation(const ChallengeData& data) {
  MatchChallenge::SetBasicInformation(data);
  // There is no reset before this read, so a missing or unknown DiceType leaves the dice the
  // object already had.
  ReadEnum(data, "DiceType", kDice, dice, [](const std::string& error, const std::string& text) {
    engine::LogError("Cant convert Dice into the quest:" + error + ":" + text);
  });
}

// ---- TradeChalllenge

void TradeChalllenge::SetBasicInformation(const ChallengeData& data) {
  // Goes straight to the figure keys, so match keys such as OneMatch, TypeMatch or SubChallenges
  // have no effect on a trade.
  FigureChallenge::SetBasicInformation(data);
  // On a bad name the direction is left alone, and the log line ends with the one that stays in
  // force.
  ReadEnum(data, "Direction", kDirections, direction, [this](const std::string& error, const std::string&) {
    engine::LogError("Cant convert TradeChalllenge Direction into the TradeChalllenge:" + error + ":" +
                     NameOf(kDirections, direction));
  });
  // These two can't throw for a wrong type here, because the prefix check in FigureChallenge has
  // already refused values that are no text.
  ReadString(data, "SpecificFigureIn", SpecificFigureIn);
  ReadString(data, "SpecificFigureOut", SpecificFigureOut);
}
