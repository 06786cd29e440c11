#pragma once
// The figure catalogue and its companion tables, kept for the whole run of the device, and the
// loading of them from the application's resources.

#include <map>
#include <string>

#include "match/model/figure.h"
#include "match/model/types.h"

class GameConfiguration {
 public:
  // The catalogue: every loaded figure under its id.
  static FigureDictionary& figuresInfos();
  // Figures taken out of the catalogue by the hiding of editions.
  static FigureDictionary& HiddenFigures();
  // A colour per figure logo code.
  static std::map<std::string, Color32>& teamColors();
  // Per team pack title, the file name of its shield picture ("Shop/Shields/" + name).
  static std::map<std::string, std::string>& teamLogos();
  // Card colours of the qualities; SPECIALEDITION has none (see QualityColor).
  static const std::map<FigureQuality, Color32>& figureColors();
  // The colour of a quality, with specialEditionColor for SPECIALEDITION.
  static Color32 QualityColor(FigureQuality quality);
  static constexpr Color32 specialEditionColor{164, 92, 214, 255};
  // Number of records of the last catalogue load.
  static int totalFigureCount();

  // Loads "Figures", "teamColors" and "teamLogos" from the resources. Records replace those of
  // the same id; records of ids the new list lacks stay. A record that cannot be read is
  // skipped with an error line; a missing or unreadable resource leaves its table as it was.
  static void GetFigures();

  // Comma-separated forbidden words for names: the configured text, else the resource
  // "swearWords" (empty when there is none).
  static std::string SwearWords();
  static void SetSwearWordsSetting(const std::string& words);
};
