#pragma once
// The figure catalogue of the device with its companion tables (team colours, team shields) and
// the hiding of editions. Reading a catalogue text is kept apart from storing it: a read gives
// immutable records that any device may store, so a text is parsed once while it stays the same
// (see CatalogueRecords).

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/model/figure.h"
#include "match/model/types.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

// What one read of the catalogue's files gave: the readable records, the number of records of
// the list, the two tables, and the lines the read wrote, which every store writes again.
struct CatalogueRecords {
  // The "figures" list was there (its records are stored, its count replaces the last one).
  bool hasFigures = false;
  int figureCount = 0;
  std::vector<Figure> figures;
  bool hasTeamColors = false;
  std::map<std::string, Color32> teamColors;
  bool hasTeamLogos = false;
  std::map<std::string, std::string> teamLogos;
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

class FigureCatalogue {
 public:
  // The device's catalogue.
  static FigureCatalogue& Current() { return engine::Device::Current().Get<FigureCatalogue>(); }

  // Every loaded figure under its id.
  FigureDictionary figures;
  // Figures taken out of the catalogue by the hiding of editions.
  FigureDictionary hiddenFigures;
  // A colour per figure logo code.
  std::map<std::string, Color32> teamColors;
  // Per team pack title, the file name of its shield picture.
  std::map<std::string, std::string> teamLogos;
  // Number of records of the last catalogue load.
  int totalFigureCount = 0;

  // Reads "Figures", "teamColors" and "teamLogos" of the device's resources, writing the read's
  // lines. A resource that is still the object read last time is not read again: its last read
  // is given, and its lines are written again.
  std::shared_ptr<const CatalogueRecords> ReadResources();
  // Stores a read: the records, each as the device's own record, replacing the one of the same id
  // (ids the read lacks stay), and the tables it holds; a part the read lacks leaves its table as
  // it was.
  void Store(const CatalogueRecords& read);
  // Writes the read's lines, then stores it: a read made on another device, taken as if read here.
  void Take(const CatalogueRecords& read);
  // The resource "Figures" only, or one table only.
  void LoadFiguresResource();
  void LoadTeamColorsResource();
  void LoadTeamLogosResource();
  // A downloaded catalogue text: the figures of the editions to hide are left out before anything
  // is stored; the two tables come from the resources.
  // The list of editions is asked only when the text holds a list of figures.
  void LoadDownloaded(const std::string& text, const std::function<std::vector<std::string>()>& editionsToHide);
  // Replace one table by a downloaded text.
  void LoadTeamColors(const std::string& text);
  void LoadTeamLogos(const std::string& text);

  // Moves the figures of the editions to hide out of the catalogue into hiddenFigures: entries
  // beginning with "s" name a season by their first digits, entries beginning with "d" an edition
  // (ignoring case).
  void HideEditions(const std::vector<std::string>& editionsToHide);

  // Card colours of the qualities; SPECIALEDITION has none (see QualityColor).
  static const std::map<FigureQuality, Color32>& QualityColors();
  static Color32 QualityColor(FigureQuality quality, Color32 specialEdition);

 // Gathers the lines of one read as it writes them.
  struct Reading;

 private:
  // The last read of one resource and the object it was read from.
  struct Part {
    std::weak_ptr<const nlohmann::json> source;
    std::shared_ptr<const CatalogueRecords> read;
  };
  std::shared_ptr<const CatalogueRecords> ReadPart(Part& part, const char* name,
                                                   void (*read)(const nlohmann::json*, Reading&));
  Part figuresPart_, coloursPart_, logosPart_;
  // The three parts' reads joined, and the reads they were joined from.
  std::shared_ptr<const CatalogueRecords> joined_;
  std::array<std::shared_ptr<const CatalogueRecords>, 3> joinedFrom_;
};
