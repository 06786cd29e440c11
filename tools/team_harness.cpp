// Draws computer teams many times and writes their statistics, to tune the ranking of "AISetup".
//
//   team_harness --config AISETUP.json --out FOLDER [--league N] [--data DIR]
//
// Without --league: 1000 teams ranked, appended to FOLDER/teams.csv and FOLDER/stats.csv.
// With --league: 1000 teams of that league, and the number of draws each took.

#include <cstdlib>
#include <iostream>
#include <string>

#include "match/model/game_configuration.h"
#include "match/model/team_generator.h"
#include "platform/engine/headless.h"
#include "platform/engine/paths.h"

int main(int argc, char** argv) {
  std::string config, out = ".", data;
  int league = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--config") config = argv[i + 1];
    else if (a == "--out") out = argv[i + 1];
    else if (a == "--league") league = std::atoi(argv[i + 1]);
    else if (a == "--data") data = argv[i + 1];
  }
  if (config.empty()) {
    std::cerr << "usage: team_harness --config AISETUP.json --out FOLDER [--league N] [--data DIR]\n";
    return 2;
  }
  engine::DeviceOptions options;
  options.resourcesRoot = engine::FindResourcesFolder(data);
  options.consoleLog = true;
  engine::Device device(options);
  engine::DeviceScope scope(device);
  GameConfiguration::GetFigures();
  if (league >= 0) {
    TeamGenerator::GenerateTest(1000, league, config);
  } else {
    TeamGenerator::GenerateTest(1000, config, out);
  }
  return 0;
}
