#pragma once
// A small collection for the locker's tests and screenshots: copies, a figure of two types, a
// figure of none, favourites owned and not, wishes, offers and figures not owned.

#include <memory>
#include <string>
#include <vector>

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"

namespace lockerfixture {

// id, types, name, logo, points, season, quality
struct Row {
  uint32_t id;
  FigureType type;
  const char* name;
  const char* logo;
  int points, season, quality;
};

// Catalogue order is id order.
inline const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {1, FigureType::FORWARD, "Ola Brenn", "hbg", 5, 2, 0},
      {2, FigureType::FORWARD | FigureType::DEFENDER, "Kai Tomas Lund", "ark", 5, 3, 1},
      {3, FigureType::DEFENDER, "Mika Sand", "ark", 2, 1, 2},
      {4, FigureType::DEFENDER, "Petr Holm", "hbg", 9, 1, 0},
      {5, FigureType::GOALER, "Ivo Strand", "cel", 4, 4, 3},
      {6, FigureType::GOALER, "Noa Berg", "dor", 6, 2, 2},
      {7, FigureType::FORWARD, "Emil Varg", "ark", 3, 3, 1},
      {8, FigureType::FORWARD, "Tor Alm", "cel", 7, 2, 0},
      {9, FigureType::NONE, "Jon Ek", "hbg", 1, 1, 0},
      {10, FigureType::DEFENDER, "Lars Dahl", "dor", 8, 4, 1},
  };
  return rows;
}

inline void InstallCatalogue() {
  FigureDictionary& catalogue = GameConfiguration::figuresInfos();
  catalogue.Clear();
  for (const Row& r : Rows()) {
    auto f = std::make_shared<Figure>();
    f->id = r.id;
    f->figuretype = r.type;
    f->name = r.name;
    f->logo = r.logo;
    f->points = r.points;
    f->season = r.season;
    f->quality = r.quality;
    catalogue.Set(r.id, f);
  }
}

// The local player: three copies of 1; 2, 3 (a favourite), 4, 5 and 9 once; 10 a stored
// favourite not owned; 6 wished; 7 and one copy of 1 offered.
inline UserPtr MakeOwner(bool empty = false) {
  auto owner = std::make_shared<User>(std::string("owner"));
  owner->isOwner = true;
  FigureDictionary& catalogue = GameConfiguration::figuresInfos();
  if (!empty) {
    for (uint32_t id : {1u, 2u, 1u, 3u, 4u, 5u, 9u, 1u}) owner->ownedFigures.push_back(catalogue.Find(id));
    owner->AddFigureToFavorites(3);
    owner->AddFigureToFavorites(10);
    owner->TradingWishes = {6};
    owner->TradingOffers = {7, 1};
  }
  MirellFramework::ApplicationController::Registry().Remove("OWNER");
  MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
  return owner;
}

}  // namespace lockerfixture
