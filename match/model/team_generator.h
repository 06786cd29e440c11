#pragma once
// Teams for the computer opponent: six figures (two defenders, three forwards, a goalie) drawn
// from the catalogue within 25 points, ranked into the eight leagues from the remote
// configuration "AISetup", and the fixed top-league teams of "LeagueOneTeams".

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/model/figure.h"

struct RankingConfig {
  int MaxPoints = 25;
  std::map<FigureQuality, int> Qualities;
  std::map<int, int> PointsLevel;
  std::vector<int> Levels;
  int QualityFactor = 0;
  int PointsFactor = 0;
};

struct AISetup {
  bool RandomTeamOnRanking = false;
  bool RandomTeamOnTraining = false;
  int RandomTeamOnTrainingRange = 0;
  std::optional<RankingConfig> randomConfig;
};

// A drawn team's figures for the developer harness.
struct dataTeam {
  std::vector<FigurePtr> figures;
  int league = 0;
  int rare = 0, common = 0, uncommon = 0, special = 0;
  int points = 0;
  std::string ToText() const;
};

class TeamGenerator {
 public:
  // Draws per league of GetRandomTeam(league), for the harness.
  static std::map<int, std::vector<int>>& trying();
  static std::map<std::string, std::vector<uint32_t>>& leagueOneList();
  static bool isInit();
  static const AISetup& aiSetup();
  // The most whole draws GetRandomTeam(league) makes before it gives up.
  static constexpr int kMaxLeagueDraws = 5000;

  static void SetAISetup(const std::string& json);
  static bool IsAIRandomTeamRaking();
  static bool IsAIRandomTraining();
  static const RankingConfig* GetRankingTeamConfig();
  static std::vector<int> GetRankingLevels();

  static std::vector<FigurePtr> GetRandomTeam(bool writeOnServer);
  static std::vector<FigurePtr> GetRandomTeam(int league, bool writeOnServer);
  // The team's league (its score when raw); sorts the figures by ascending quality.
  static int RankTeam(std::vector<FigurePtr>& figures, bool raw, bool writeOnServer);
  // False (and nothing changed) when the value is not an object of id lists.
  static bool SetLeagueOneTeams(const std::string& data);
  static std::vector<FigurePtr> GetLeague1Team(bool& hardTeam, bool writeOnServer);

  // Developer harness; the paths are the caller's.
  static void Init(const std::string& configFile);
  static void GenerateTest(int number, int league, const std::string& configFile);
  static void GenerateTest(int number, const std::string& configFile, const std::string& outputFolder);
  static dataTeam DataTeam(int league, const std::vector<FigurePtr>& figures);
  static std::string DataTeamStats(int league, const std::vector<dataTeam>& data, double totalGenerated);
};

std::string ToString(FigureQuality quality);
