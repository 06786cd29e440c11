#pragma once
// Content seeded from the data folder: the title data ("TitleData.json"), the news ("News.json"),
// and from the figure catalogue ("Figures.json") the figure table and the catalogue "JEKFIG":
// figures 1..899, team logos 10000 + n, banners 11000 + n, the starter bundle 1000 and the
// trainer bundles "league<n>trainer<k>". A missing file leaves its part as it is.

#include <filesystem>
#include <string>

#include "platform/engine/log.h"
#include "server/sqlite.h"

namespace server {

struct SeedReport {
  int titleKeys = -1;     // -1: the file was absent
  int newsItems = -1;
  int figures = -1;
  int catalogItems = 0;
  std::string Describe() const;
};

// Replaces the content of each file present, in the caller's transaction. Throws
// std::runtime_error for a file that is not valid. Running it twice on the same files leaves the
// database as the first run left it.
SeedReport SeedContent(sql::Connection& db, const std::filesystem::path& dataDir);

// Whether content was seeded once (the server seeds at its first start only).
bool ContentSeeded(sql::Connection& db);
void MarkContentSeeded(sql::Connection& db);

}  // namespace server
