/*
 * Reads and writes figure records as JSON, converts logos and banners to and from text, and keeps
 * the ordered dictionary the catalogue is stored in. Name matching goes from Figure::IsGoodName or
 * IsBonusTo to FiguresManager::IsAlternativeName, which searches the current device's catalogue
 * through ExpandNames once per lower-cased query and then answers from a cache. FigureObject wraps
 * a shared record, possibly none, and relies on the same matching.
 */
#include "match/model/figure.h"

#include <algorithm>
#include <limits>

#include "match/model/catalogue.h"
#include "match/model/text.h"
#include "platform/engine/device.h"

namespace {

// Indexed by the banner's number, so the order must follow the Banner enumeration.
const char* const kBannerNames[] = {"basic", "bronze", "silver", "gold"};

// Pads to two digits, as the enumeration's names do: 7 gives "club07", 45 gives "event45".
std::string NumberedName(const char* stem, int value) {
  std::string n = std::to_string(value);
  if (n.size() < 2) n = "0" + n;
  return stem + n;
}

// The alias cache of the run.
struct FiguresManagerState {
  // Keyed by lower-cased query. An empty list is kept too, so a name no figure bears is not
  // searched for again.
  std::unordered_map<std::string, std::vector<std::string>> queryCached;
};
FiguresManagerState& ManagerState() { return engine::Device::Current().Get<FiguresManagerState>(); }

// Compares exactly; callers pass names already lower-cased.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Gathers into `result` the names reached from `query`; whether a figure bears the query.
// Names already gathered are neither added nor expanded again, so alias cycles end.
bool ExpandNames(const std::string& query, const std::string& outerQuery, std::vector<std::string>& result) {
  // Goes depth first. If "ann" lists "bo, cy" and "bo" lists "ann, di", the query "ann" gathers
  // ann, bo, di, cy: "di" comes in while "bo" is expanded, and "ann" is not taken up again.
  bool found = false;
  // Does not stop at the first match: several figures may bear one name, and the alternative names
  // of each count.
  for (const FigurePtr& figure : FigureCatalogue::Current().figures.Values()) {
    if (!figure || !EqualsIgnoreCase(figure->name, query)) continue;
    found = true;
    engine::LogError("<color=purple>FindNames  figures name count:" + std::to_string(result.size()) +
                     " query: " + query + "</color>");
    std::string own = ToLowerText(figure->name);
    if (!Contains(result, own)) result.push_back(own);
    if (figure->othernames.empty()) continue;
    for (const std::string& entry : SplitText(ToLowerText(figure->othernames), ",")) {
      std::string alias = TrimText(entry);
      if (alias.empty() || Contains(result, alias)) continue;
      // Added before it is expanded; otherwise two figures that list each other would recurse
      // without end. An alias that no figure bears still stays in the list.
      result.push_back(alias);
      if (ExpandNames(alias, outerQuery, result))
        engine::LogError("<color=purple>FindNames sub name count:" + std::to_string(result.size()) +
                         " query: " + outerQuery + "</color>");
    }
  }
  return found;
}

// Reads one member into a field when present; false (with the reason) when it has the wrong kind.
template <class T>
bool ReadInteger(const nlohmann::json& j, const char* member, T& out, std::string* problem) {
  auto it = j.find(member);
  // A missing or null member counts as success and leaves the field's default.
  if (it == j.end() || it->is_null()) return true;
  if (!it->is_number_integer()) {
    if (problem) *problem = std::string("member \"") + member + "\" is not an integer";
    return false;
  }
  // Non-negative numbers are checked as unsigned first, because one above the long long range
  // would turn negative if read as signed. For a uint32_t, 4294967295 passes and 4294967296 is
  // refused.
  if (it->is_number_unsigned()) {
    auto v = it->get<unsigned long long>();
    if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
      if (problem) *problem = std::string("member \"") + member + "\" is out of range";
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }
  auto v = it->get<long long>();
  // The signed branch refuses negative numbers for an unsigned field, whose minimum is 0.
  if (v < static_cast<long long>(std::numeric_limits<T>::min()) || v > static_cast<long long>(std::numeric_limits<T>::max())) {
    if (problem) *problem = std::string("member \"") + member + "\" is out of range";
    return false;
  }
  out = static_cast<T>(v);
  return true;
}

template <class E>
bool ReadEnum(const nlohmann::json& j, const char* member, E& out, std::string* problem) {
  // Starts from the current value, so a missing member writes the same value back. Only the range
  // of int is checked: a number without an enumerator is kept as it is.
  int v = static_cast<int>(out);
  if (!ReadInteger(j, member, v, problem)) return false;
  out = static_cast<E>(v);
  return true;
}

bool ReadText(const nlohmann::json& j, const char* member, std::string& out, std::string* problem) {
  auto it = j.find(member);
  if (it == j.end() || it->is_null()) return true;
  if (!it->is_string()) {
    if (problem) *problem = std::string("member \"") + member + "\" is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadFlag(const nlohmann::json& j, const char* member, bool& out, std::string* problem) {
  auto it = j.find(member);
  if (it == j.end() || it->is_null()) return true;
  // Strict about the kind: 0 or 1 in place of a boolean refuses the record.
  if (!it->is_boolean()) {
    if (problem) *problem = std::string("member \"") + member + "\" is not a boolean";
    return false;
  }
  out = it->get<bool>();
  return true;
}

}  // namespace

// ------------------------------------------------------------------------------ enumerations

std::string ToString(Logo logo) {
  int v = static_cast<int>(logo);
  // Values outside the enumeration must leave here, or the last line would name them as clubs: 55
  // gives "55".
  if (v < 0 || v >= kLogoCount) return std::to_string(v);
  switch (logo) {
    case Logo::blank: return "blank";
    case Logo::partner19: return "partner19";
    case Logo::conference34: return "conference34";
    case Logo::conference35: return "conference35";
    case Logo::partner36: return "partner36";
    case Logo::partner37: return "partner37";
    case Logo::partner38: return "partner38";
    case Logo::goldtrophy: return "goldtrophy";
    case Logo::silvertrophy: return "silvertrophy";
    case Logo::bronzetrophy: return "bronzetrophy";
    default: break;
  }
  // The event numbers have a gap from 49 to 51, which are the trophies named above. What remains
  // is a club, such as 54, "club54".
  if ((v >= 45 && v <= 48) || v == 52 || v == 53) return NumberedName("event", v);
  return NumberedName("club", v);
}

std::string ToString(Banner banner) {
  int v = static_cast<int>(banner);
  if (v >= 0 && v <= 3) return kBannerNames[v];
  return std::to_string(v);
}

// Tries each value through ToString, so the two directions cannot disagree. The match is exact:
// "Club07" and "7" both give none.
std::optional<Logo> LogoFromName(const std::string& name) {
  for (int v = 0; v < kLogoCount; ++v)
    if (ToString(static_cast<Logo>(v)) == name) return static_cast<Logo>(v);
  return std::nullopt;
}

std::optional<Logo> LogoFromValue(long long value) {
  // Checked before the cast, while the value is still a long long, so a large number cannot be
  // narrowed into a valid logo.
  if (value < 0 || value >= kLogoCount) return std::nullopt;
  return static_cast<Logo>(value);
}

// ------------------------------------------------------------------------------ Figure

bool Figure::IsOfType(FigureType type) const { return HasAllFlags(figuretype, type); }

bool Figure::IsGoodName(const std::string& query) const {
  // The direct comparison settles the usual case without a catalogue search, and also works for a
  // name the catalogue lacks.
  if (EqualsIgnoreCase(name, query)) return true;
  return FiguresManager::IsAlternativeName(name, query);
}

bool Figure::IsBonusTo(const std::string& query) const {
  // Without this an empty query would equal an empty `bonusto`, and a figure that keeps its bonus
  // would seem to give it away.
  if (bonusto.empty()) return false;
  if (EqualsIgnoreCase(bonusto, query)) return true;
  return FiguresManager::IsAlternativeName(bonusto, query);
}

std::optional<Figure> Figure::FromJson(const nlohmann::json& j, std::string* problem) {
  if (!j.is_object()) {
    if (problem) *problem = "not a JSON object";
    return std::nullopt;
  }
  Figure f;
  // The chain stops at the first member that fails, so `problem` names that one alone and the
  // partly filled figure is dropped. {"id":7,"shot":"3"} gives none, with the reason that "shot"
  // is not an integer. An empty object is accepted with every default.
  bool ok = ReadInteger(j, "id", f.id, problem) && ReadEnum(j, "figuretype", f.figuretype, problem) &&
            ReadText(j, "name", f.name, problem) && ReadText(j, "othernames", f.othernames, problem) &&
            ReadInteger(j, "number", f.number, problem) && ReadInteger(j, "season", f.season, problem) &&
            ReadText(j, "edition", f.edition, problem) && ReadText(j, "years", f.years, problem) &&
            ReadInteger(j, "code", f.code, problem) && ReadInteger(j, "shot", f.shot, problem) &&
            ReadInteger(j, "pass", f.pass, problem) && ReadInteger(j, "faceoff", f.faceoff, problem) &&
            ReadInteger(j, "interception", f.interception, problem) &&
            ReadInteger(j, "shortpass", f.shortpass, problem) && ReadInteger(j, "longpass", f.longpass, problem) &&
            ReadInteger(j, "shotblock", f.shotblock, problem) && ReadInteger(j, "points", f.points, problem) &&
            ReadEnum(j, "bonustype", f.bonustype, problem) && ReadInteger(j, "bonusvalue", f.bonusvalue, problem) &&
            ReadText(j, "bonusduo", f.bonusduo, problem) &&
            ReadEnum(j, "bonusactiontype", f.bonusactiontype, problem) && ReadText(j, "logo", f.logo, problem) &&
            ReadFlag(j, "isLefty", f.isLefty, problem) && ReadText(j, "bonusto", f.bonusto, problem) &&
            ReadInteger(j, "quality", f.quality, problem) && ReadText(j, "altlogo", f.altlogo, problem) &&
            ReadFlag(j, "hotOrCold", f.hotOrCold, problem);
  if (!ok) return std::nullopt;
  return f;
}

nlohmann::ordered_json Figure::ToJson() const {
  // The ordered kind keeps the members as they are added; plain nlohmann::json would sort them by
  // name. The names are those FromJson reads, so a field added to one belongs in the other.
  nlohmann::ordered_json j;
  j["id"] = id;
  j["figuretype"] = static_cast<int>(figuretype);
  j["name"] = name;
  j["othernames"] = othernames;
  j["number"] = number;
  j["season"] = season;
  j["edition"] = edition;
  j["years"] = years;
  j["code"] = code;
  j["shot"] = shot;
  j["pass"] = pass;
  j["faceoff"] = faceoff;
  j["interception"] = interception;
  j["shortpass"] = shortpass;
  j["longpass"] = longpass;
  j["shotblock"] = shotblock;
  j["points"] = points;
  j["bonustype"] = static_cast<int>(bonustype);
  j["bonusvalue"] = bonusvalue;
  j["bonusduo"] = bonusduo;
  j["bonusactiontype"] = static_cast<int>(bonusactiontype);
  j["logo"] = logo;
  j["isLefty"] = isLefty;
  j["bonusto"] = bonusto;
  j["quality"] = quality;
  j["altlogo"] = altlogo;
  j["hotOrCold"] = hotOrCold;
  return j;
}

bool ContainsFigure(const std::vector<FigurePtr>& list, const Figure& figure) { return ContainsFigureId(list, figure.id); }

bool ContainsFigureId(const std::vector<FigurePtr>& list, uint32_t id) {
  // Null entries are passed over and never match.
  return std::any_of(list.begin(), list.end(), [id](const FigurePtr& f) { return f && f->id == id; });
}

bool RemoveFigure(std::vector<FigurePtr>& list, const Figure& figure) {
  auto it = std::find_if(list.begin(), list.end(), [&](const FigurePtr& f) { return f && f->id == figure.id; });
  if (it == list.end()) return false;
  // Only the list's own reference goes; other holders of the figure keep it.
  list.erase(it);
  return true;
}

// ------------------------------------------------------------------------------ FigureDictionary

FigurePtr FigureDictionary::Find(uint32_t id) const {
  auto it = byId_.find(id);
  return it != byId_.end() ? it->second : nullptr;
}

void FigureDictionary::Set(uint32_t id, FigurePtr figure) {
  auto [it, inserted] = byId_.insert_or_assign(id, std::move(figure));
  // Appended only for a new id, so `order_` holds each key of `byId_` exactly once. Remove and
  // Values depend on this. With 5 and 9 present, setting 5 again leaves the order 5, 9.
  if (inserted) order_.push_back(id);
}

bool FigureDictionary::Remove(uint32_t id) {
  // An unknown id returns here; past this point the id is certain to be in `order_`, which the
  // erase below needs, as erasing the end iterator is undefined.
  if (!byId_.erase(id)) return false;
  order_.erase(std::find(order_.begin(), order_.end(), id));
  return true;
}

void FigureDictionary::Clear() {
  order_.clear();
  byId_.clear();
}

// Returns a copy of the pointers, so a caller may remove entries while walking it, as HideEditions
// does.
std::vector<FigurePtr> FigureDictionary::Values() const {
  std::vector<FigurePtr> out;
  out.reserve(order_.size());
  for (uint32_t id : order_) out.push_back(byId_.at(id));
  return out;
}

// ------------------------------------------------------------------------------ FiguresManager

std::vector<std::string> FiguresManager::FindNames(const std::string& query) {
  engine::LogError("<color=purple>FindNames name count:0 query: " + query + "</color>");
  std::vector<std::string> result;
  // The returned flag is not needed, since an empty result already says that no figure bears the
  // query.
  ExpandNames(query, query, result);
  return result;
}

// The search starts from figures whose own name is `query`, so it is not symmetric. If "ann" lists
// "bo" and no figure is named "bo", then "bo" matches for the query "ann", but "ann" does not for
// the query "bo".
bool FiguresManager::IsAlternativeName(const std::string& fig, const std::string& query) {
  std::string q = ToLowerText(query);
  auto& cache = ManagerState().queryCached;
  auto it = cache.find(q);
  // The search finishes before its entry is inserted, and reads only the catalogue, not this
  // cache.
  if (it == cache.end()) it = cache.emplace(q, FindNames(q)).first;
  const std::vector<std::string>& names = it->second;
  if (names.empty()) return false;
  return Contains(names, ToLowerText(fig));
}

const std::unordered_map<std::string, std::vector<std::string>>& FiguresManager::queryCached() {
  return ManagerState().queryCached;
}

// ------------------------------------------------------------------------------ FigureObject

FigureObject::FigureObject(const std::string& name) {
  // Without a match `figure` stays empty: GetName then gives none, GetId 0 and Equals false.
  FigureDictionary& catalogue = FigureCatalogue::Current().figures;
  engine::LogError("FigureObject name:" + std::to_string(catalogue.Count()));
  for (uint32_t id : catalogue.Keys()) {
    FigurePtr f = catalogue.Find(id);
    if (f && EqualsIgnoreCase(f->name, name)) {
      // Shares the catalogue's own record. If the catalogue later replaces that id, this object
      // keeps the earlier record.
      figure = f;
      return;
    }
  }
}

std::optional<std::string> FigureObject::GetName() const {
  if (!figure) return std::nullopt;
  return figure->name;
}

uint32_t FigureObject::GetId() const { return figure ? figure->id : 0; }
// Not checked against the enumeration: a quality of 7 passes through, and
// FigureCatalogue::QualityColor answers it with the special edition colour.
FigureQuality FigureObject::GetQuality() const { return static_cast<FigureQuality>(figure->quality); }
FigureType FigureObject::GetFigureType() const { return figure->figuretype; }
bool FigureObject::GetLefty() const { return figure->isLefty; }

std::string FigureObject::GetTeam() const {
  std::string team;
  // Drops digits wherever they stand, so "abc2" and "abc" are the same team.
  for (char c : figure->logo)
    if (c < '0' || c > '9') team.push_back(c);
  return team;
}

bool FigureObject::Equals(const std::string& name) const {
  if (!figure) return false;
  // Settled here so that an empty text is never looked up, or cached, as an alias query.
  if (name.empty()) return figure->name.empty();
  return figure->IsGoodName(name);
}

std::string FigureObject::ToString() const {
  nlohmann::json j;
  // Both branches are made JSON values so that the conditional has one type; without a figure the
  // text is {"Figure":null}.
  j["Figure"] = figure ? nlohmann::json(figure->name) : nlohmann::json(nullptr);
  return j.dump();
}
