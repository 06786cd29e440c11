/*
 * Turns the catalogue's JSON, from the device's resources or from downloaded text, into
 * CatalogueRecords, and stores those records in the device's figures and tables. A read logs its
 * lines and keeps them, but touches no table; Store alone puts a read's parts in place, and a part
 * whose `has` flag is false leaves its table alone. ReadPart remembers the last read of each
 * resource, and ReadResources joins the three. Downloaded texts bypass that memory. Hiding
 * editions works either on a read before it is stored or on the loaded catalogue.
 */
#include "match/model/catalogue.h"

#include <array>
#include <cstdint>
#include <functional>

#include "match/model/text.h"

namespace {

using json = nlohmann::json;

// A quality without an entry here gets the caller's colour in QualityColor.
const std::map<FigureQuality, Color32> kQualityColors = {
    {FigureQuality::COMMON, {255, 255, 255, 255}},
    {FigureQuality::UNCOMMON, {180, 180, 180, 255}},
    {FigureQuality::RARE, {225, 154, 22, 255}},
};

}  // namespace

// The lines of one read, written as the read goes and kept for the stores that follow.
struct FigureCatalogue::Reading {
  // A reference: the records must outlive the Reading that fills them.
  CatalogueRecords& out;
  void Write(engine::LogLevel level, std::string line) {
    // Logged before the move below, which leaves `line` without its text.
    engine::Device::Current().log().Write(level, line);
    out.lines.emplace_back(level, std::move(line));
  }
  void Error(std::string line) { Write(engine::LogLevel::Error, std::move(line)); }
};

namespace {

using Reading = FigureCatalogue::Reading;

// Accepts whole numbers from 0 to 255 and leaves `out` alone otherwise. The value is read as a
// long long and checked before the cast, so 256 is refused instead of wrapping to 0.
bool ReadChannel(const json& colour, const char* member, uint8_t& out) {
  auto it = colour.find(member);
  if (it == colour.end() || !it->is_number_integer()) return false;
  auto v = it->get<long long>();
  if (v < 0 || v > 255) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

// The records of a catalogue text ({"figures": [...]}); false when it has no such list. A record
// that cannot be read is skipped with an error line.
bool ReadFigures(const json* root, Reading& reading) {
  if (!root || !root->is_object() || !root->contains("figures") || !(*root)["figures"].is_array()) return false;
  const auto& list = (*root)["figures"];
  CatalogueRecords& out = reading.out;
  // Set even when the list is empty or no record can be read: the list was there, so Store takes
  // over its count.
  out.hasFigures = true;
  // Counts skipped records too: a list of 3 with one unreadable record gives a count of 3 and 2
  // figures.
  out.figureCount = static_cast<int>(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    std::string problem;
    auto figure = Figure::FromJson(list[i], &problem);
    if (!figure) {
      reading.Error("Figure record " + std::to_string(i) + " skipped: " + problem);
      continue;
    }
    out.figures.push_back(std::move(*figure));
  }
  return true;
}

void CountLine(Reading& reading, int count) {
  reading.Write(engine::LogLevel::Info, "<color=yellow>New figures total count :</color>" + std::to_string(count));
}

void ReadTeamColors(const json* colours, Reading& reading) {
  if (!colours || !colours->is_object()) {
    reading.Error("The team colours \"teamColors\" are missing or not an object; they are unchanged");
    return;
  }
  CatalogueRecords& out = reading.out;
  // From here Store replaces the whole table, so colours that are skipped or absent from the
  // object disappear from it, and an empty object empties it.
  out.hasTeamColors = true;
  for (auto it = colours->begin(); it != colours->end(); ++it) {
    // Filled channel by channel, but put in the table only after all four are read, so a half-read
    // colour is dropped.
    Color32 c;
    if (!it->is_object() || !ReadChannel(*it, "r", c.r) || !ReadChannel(*it, "g", c.g) ||
        !ReadChannel(*it, "b", c.b) || !ReadChannel(*it, "a", c.a)) {
      reading.Error("Team colour \"" + it.key() + "\" skipped: it needs \"r\", \"g\", \"b\" and \"a\" from 0 to 255");
      continue;
    }
    out.teamColors[it.key()] = c;
  }
}

void ReadTeamLogos(const json* logos, Reading& reading) {
  if (!logos || !logos->is_object()) {
    reading.Error("The team shields \"teamLogos\" are missing or not an object; they are unchanged");
    return;
  }
  CatalogueRecords& out = reading.out;
  // As with the colours, the flag makes Store replace the whole table, not merge into it.
  out.hasTeamLogos = true;
  for (auto it = logos->begin(); it != logos->end(); ++it) {
    if (!it->is_string()) {
      reading.Error("Team shield \"" + it.key() + "\" skipped: its file name is not a text");
      continue;
    }
    out.teamLogos[it.key()] = it->get<std::string>();
  }
}

void ReadFiguresResource(const json* figures, Reading& reading) {
  if (!ReadFigures(figures, reading)) {
    reading.Error("The figure catalogue \"Figures\" is missing or has no list \"figures\"; the catalogue is unchanged");
    return;
  }
  CountLine(reading, reading.out.figureCount);
}

// ReadPart compares the returned pointer itself to tell whether the resource is still the same
// object.
std::shared_ptr<const json> Resource(const char* name) { return engine::Device::Current().resources().LoadJson(name); }

// The last argument turns exceptions off: malformed text gives a discarded value, which the
// callers pass on as a null pointer so that it is reported like a missing list or table.
json ParseText(const std::string& text) { return json::parse(text, nullptr, false); }

// The figures of `figures` that one entry of the editions to hide names, with its line.
std::vector<const Figure*> FiguresOfEntry(const std::string& entry, const std::vector<const Figure*>& figures) {
  engine::LogError("<color=yellow>Hide showing the figures for :</color>" + entry);
  std::vector<const Figure*> out;
  // Only the first letter, in either case, chooses the rule; an entry beginning with another
  // letter, or an empty one, names no figures.
  std::string lower = ToLowerText(entry);
  if (lower.rfind('s', 0) == 0) {
    size_t b = entry.find_first_of("0123456789");
    if (b == std::string::npos) return out;
    // Only the first run of digits counts: "S12-3" gives "12", so season 12. An entry such as
    // "summer" has no digits and names nothing.
    size_t e = entry.find_first_not_of("0123456789", b);
    std::string digits = entry.substr(b, e == std::string::npos ? std::string::npos : e - b);
    // Nine digits reach at most 999999999, which fits an int; a longer run could make std::stoi
    // throw.
    if (digits.size() > 9) return out;
    int season = std::stoi(digits);
    for (const Figure* f : figures)
      if (f->season == season) out.push_back(f);
  } else if (lower.rfind('d', 0) == 0) {
    // Here the whole entry must equal the edition, not just its beginning.
    for (const Figure* f : figures)
      if (!f->edition.empty() && EqualsIgnoreCase(f->edition, entry)) out.push_back(f);
  }
  return out;
}

}  // namespace

std::shared_ptr<const CatalogueRecords> FigureCatalogue::ReadPart(Part& part, const char* name,
                                                                 void (*read)(const nlohmann::json*, Reading&)) {
  auto source = Resource(name);
  // A weak reference that is still alive names the very object read last time.
  if (source && part.read && !part.source.expired() && part.source.lock() == source) {
    for (const auto& [level, line] : part.read->lines) engine::Device::Current().log().Write(level, line);
    return part.read;
  }
  auto out = std::make_shared<CatalogueRecords>();
  Reading reading{*out};
  read(source.get(), reading);
  // Both members change together, since `read` is reused only on the strength of `source`.
  part.source = source;
  part.read = out;
  return out;
}

std::shared_ptr<const CatalogueRecords> FigureCatalogue::ReadResources() {
  auto figuresRead = ReadPart(figuresPart_, "Figures", ReadFiguresResource);
  auto coloursRead = ReadPart(coloursPart_, "teamColors", ReadTeamColors);
  auto logosRead = ReadPart(logosPart_, "teamLogos", ReadTeamLogos);
  // Compares pointers, not contents: while all three parts come from memory the same joined object
  // is returned, and one new part read builds a new join.
  if (joined_ && joinedFrom_ == std::array{figuresRead, coloursRead, logosRead}) return joined_;
  // The copy brings the figures, their count and their lines; the tables are added below, and the
  // lines end up in the order figures, colours, shields.
  auto read = std::make_shared<CatalogueRecords>(*figuresRead);
  read->hasTeamColors = coloursRead->hasTeamColors;
  read->teamColors = coloursRead->teamColors;
  read->hasTeamLogos = logosRead->hasTeamLogos;
  read->teamLogos = logosRead->teamLogos;
  for (const auto* part : {coloursRead.get(), logosRead.get()})
    read->lines.insert(read->lines.end(), part->lines.begin(), part->lines.end());
  joinedFrom_ = {figuresRead, coloursRead, logosRead};
  joined_ = read;
  return read;
}

// Writes no lines, because the loading methods here have already logged them while reading; Take
// is for a read whose lines this device has not written.
void FigureCatalogue::Store(const CatalogueRecords& read) {
  if (read.hasFigures) {
    totalFigureCount = read.figureCount;
    // A fresh copy for each record keeps the shared read unchanged when the device alters its
    // figure. Holders of a replaced FigurePtr keep the old record.
    for (const Figure& f : read.figures) figures.Set(f.id, std::make_shared<Figure>(f));
  }
  if (read.hasTeamColors) teamColors = read.teamColors;
  if (read.hasTeamLogos) teamLogos = read.teamLogos;
}

void FigureCatalogue::Take(const CatalogueRecords& read) {
  for (const auto& [level, line] : read.lines) engine::Device::Current().log().Write(level, line);
  Store(read);
}

void FigureCatalogue::LoadFiguresResource() { Store(*ReadPart(figuresPart_, "Figures", ReadFiguresResource)); }
void FigureCatalogue::LoadTeamColorsResource() { Store(*ReadPart(coloursPart_, "teamColors", ReadTeamColors)); }
void FigureCatalogue::LoadTeamLogosResource() { Store(*ReadPart(logosPart_, "teamLogos", ReadTeamLogos)); }

void FigureCatalogue::LoadDownloaded(const std::string& text,
                                     const std::function<std::vector<std::string>()>& editionsToHide) {
  CatalogueRecords read;
  Reading reading{read};
  json root = ParseText(text);
  if (!ReadFigures(root.is_discarded() ? nullptr : &root, reading)) {
    reading.Error("The downloaded figure catalogue has no list \"figures\"; the catalogue is unchanged");
  } else {
    // Entries are applied one after another, each to the list the previous ones left.
    for (const std::string& entry : editionsToHide()) {
      std::vector<const Figure*> view;
      for (const Figure& f : read.figures) view.push_back(&f);
      // The ids are gathered first because erasing from the vector moves its records and spoils
      // the pointers in `view`.
      std::vector<uint32_t> hidden;
      for (const Figure* f : FiguresOfEntry(entry, view)) hidden.push_back(f->id);
      // Each hidden record takes the first record of its id out of the list.
      for (uint32_t id : hidden)
        for (auto it = read.figures.begin(); it != read.figures.end(); ++it)
          if (it->id == id) {
            read.figures.erase(it);
            break;
          }
    }
    // Unlike a resource read, this counts only the records that remain: 10 listed, 1 unreadable
    // and 2 hidden give 7.
    read.figureCount = static_cast<int>(read.figures.size());
    CountLine(reading, read.figureCount);
  }
  // The tables are loaded even when the downloaded text was refused. The Store below cannot undo
  // them, since `read` has neither table flag set.
  LoadTeamColorsResource();
  LoadTeamLogosResource();
  Store(read);
}

void FigureCatalogue::LoadTeamColors(const std::string& text) {
  CatalogueRecords read;
  Reading reading{read};
  json j = ParseText(text);
  ReadTeamColors(j.is_discarded() ? nullptr : &j, reading);
  Store(read);
}

void FigureCatalogue::LoadTeamLogos(const std::string& text) {
  CatalogueRecords read;
  Reading reading{read};
  json j = ParseText(text);
  ReadTeamLogos(j.is_discarded() ? nullptr : &j, reading);
  Store(read);
}

void FigureCatalogue::HideEditions(const std::vector<std::string>& editionsToHide) {
  // This copy shares ownership, so the records stay alive, and the pointers in `view` valid, while
  // figures are removed from the dictionary.
  std::vector<FigurePtr> records = figures.Values();
  std::vector<const Figure*> view;
  for (const FigurePtr& f : records) view.push_back(f.get());
  std::vector<uint32_t> collected;
  for (const std::string& entry : editionsToHide)
    for (const Figure* f : FiguresOfEntry(entry, view)) collected.push_back(f->id);
  // Cleared only after all entries are matched; afterwards it holds just the figures this call
  // takes out.
  hiddenFigures.Clear();
  // An id named by two entries comes twice; the second pass sets the same record again and removes
  // nothing.
  for (uint32_t id : collected) {
    for (const FigurePtr& f : records)
      if (f->id == id) {
        hiddenFigures.Set(id, f);
        break;
      }
    figures.Remove(id);
  }
}

const std::map<FigureQuality, Color32>& FigureCatalogue::QualityColors() { return kQualityColors; }

Color32 FigureCatalogue::QualityColor(FigureQuality quality, Color32 specialEdition) {
  auto it = kQualityColors.find(quality);
  return it != kQualityColors.end() ? it->second : specialEdition;
}
