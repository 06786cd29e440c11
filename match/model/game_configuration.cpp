#include "match/model/game_configuration.h"

#include "platform/engine/device.h"

namespace {

struct CatalogueState {
  FigureDictionary figuresInfos;
  FigureDictionary hiddenFigures;
  std::map<std::string, Color32> teamColors;
  std::map<std::string, std::string> teamLogos;
  int totalFigureCount = 0;
  std::string swearWords;
};

CatalogueState& State() { return engine::Device::Current().Get<CatalogueState>(); }

const std::map<FigureQuality, Color32> kFigureColors = {
    {FigureQuality::COMMON, {255, 255, 255, 255}},
    {FigureQuality::UNCOMMON, {180, 180, 180, 255}},
    {FigureQuality::RARE, {225, 154, 22, 255}},
};

bool ReadChannel(const nlohmann::json& colour, const char* member, uint8_t& out) {
  auto it = colour.find(member);
  if (it == colour.end() || !it->is_number_integer()) return false;
  auto v = it->get<long long>();
  if (v < 0 || v > 255) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

}  // namespace

FigureDictionary& GameConfiguration::figuresInfos() { return State().figuresInfos; }
FigureDictionary& GameConfiguration::HiddenFigures() { return State().hiddenFigures; }
std::map<std::string, Color32>& GameConfiguration::teamColors() { return State().teamColors; }
std::map<std::string, std::string>& GameConfiguration::teamLogos() { return State().teamLogos; }
const std::map<FigureQuality, Color32>& GameConfiguration::figureColors() { return kFigureColors; }
int GameConfiguration::totalFigureCount() { return State().totalFigureCount; }

Color32 GameConfiguration::QualityColor(FigureQuality quality) {
  auto it = kFigureColors.find(quality);
  return it != kFigureColors.end() ? it->second : specialEditionColor;
}

void GameConfiguration::GetFigures() {
  CatalogueState& s = State();
  auto& resources = engine::Device::Current().resources();

  auto figures = resources.LoadJson("Figures");
  if (!figures || !figures->is_object() || !figures->contains("figures") || !(*figures)["figures"].is_array()) {
    engine::LogError("The figure catalogue \"Figures\" is missing or has no list \"figures\"; the catalogue is unchanged");
  } else {
    const auto& list = (*figures)["figures"];
    s.totalFigureCount = static_cast<int>(list.size());
    engine::LogInfo("<color=yellow>New figures total count :</color>" + std::to_string(s.totalFigureCount));
    for (size_t i = 0; i < list.size(); ++i) {
      std::string problem;
      auto figure = Figure::FromJson(list[i], &problem);
      if (!figure) {
        engine::LogError("Figure record " + std::to_string(i) + " skipped: " + problem);
        continue;
      }
      uint32_t id = figure->id;
      s.figuresInfos.Set(id, std::make_shared<Figure>(std::move(*figure)));
    }
  }

  auto colours = resources.LoadJson("teamColors");
  if (!colours || !colours->is_object()) {
    engine::LogError("The team colours \"teamColors\" are missing or not an object; they are unchanged");
  } else {
    std::map<std::string, Color32> table;
    for (auto it = colours->begin(); it != colours->end(); ++it) {
      Color32 c;
      if (!it->is_object() || !ReadChannel(*it, "r", c.r) || !ReadChannel(*it, "g", c.g) ||
          !ReadChannel(*it, "b", c.b) || !ReadChannel(*it, "a", c.a)) {
        engine::LogError("Team colour \"" + it.key() + "\" skipped: it needs \"r\", \"g\", \"b\" and \"a\" from 0 to 255");
        continue;
      }
      table[it.key()] = c;
    }
    s.teamColors = std::move(table);
  }

  auto logos = resources.LoadJson("teamLogos");
  if (!logos || !logos->is_object()) {
    engine::LogError("The team shields \"teamLogos\" are missing or not an object; they are unchanged");
  } else {
    std::map<std::string, std::string> table;
    for (auto it = logos->begin(); it != logos->end(); ++it) {
      if (!it->is_string()) {
        engine::LogError("Team shield \"" + it.key() + "\" skipped: its file name is not a text");
        continue;
      }
      table[it.key()] = it->get<std::string>();
    }
    s.teamLogos = std::move(table);
  }
}

std::string GameConfiguration::SwearWords() {
  const std::string& setting = State().swearWords;
  if (!setting.empty()) return setting;
  auto text = engine::Device::Current().resources().LoadText("swearWords");
  return text ? *text : std::string();
}

void GameConfiguration::SetSwearWordsSetting(const std::string& words) { State().swearWords = words; }
