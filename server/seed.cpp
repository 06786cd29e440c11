/*
 * Fills the database with game content read from JSON files in one data folder. SeedContent runs
 * the steps in a fixed order: title data, news, figures with the catalogue, the shop, then redeem
 * codes. The order matters because the catalogue step clears the rows that later steps add to, and
 * the shop's pools are selected from the figures table. A missing file skips its step, except that
 * logos and banners are written regardless, while a malformed file throws. Content rows are
 * replaced or upserted, so seeding can be repeated.
 */
#include "server/seed.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "server/crypto.h"
#include "server/inventory.h"
#include "server/redeem.h"
#include "server/time_format.h"

namespace server {

namespace {

using Json = nlohmann::json;

// Role bits of Figure::type. A figure of two roles has both set: 3 is forward and defender, which
// equals neither constant but matches both under a mask.
constexpr int kForward = 1, kDefender = 2, kGoalie = 4;
// The highest sum of points at which BuildTeam accepts a team.
constexpr int kTeamBudget = 25;
constexpr int kTrainersPerLeague = 3;

// Names of the team logos, by value.
std::vector<std::string> LogoNames() {
  // The index in this list is the logo's value, and SeedCatalogue derives the item id from it:
  // "blank" is 0, "partner19" is 19, "goldtrophy" is 49, "club54" is 54. Inserting or reordering
  // names would shift the ids of all that follow.
  std::vector<std::string> names = {"blank"};
  // Pads to two digits, so 7 gives "club07" and 20 gives "club20".
  auto club = [&](int n) { names.push_back((n < 10 ? "club0" : "club") + std::to_string(n)); };
  for (int n = 1; n <= 18; ++n) club(n);
  names.push_back("partner19");
  for (int n = 20; n <= 33; ++n) club(n);
  for (const char* name : {"conference34", "conference35", "partner36", "partner37", "partner38"}) names.push_back(name);
  for (int n = 39; n <= 44; ++n) club(n);
  for (const char* name : {"event45", "event46", "event47", "event48", "goldtrophy", "silvertrophy", "bronzetrophy",
                           "event52", "event53", "club54"})
    names.push_back(name);
  return names;
}

// The position counts here too: SeedCatalogue numbers banners from 11000 in this order.
const char* const kBanners[] = {"basic", "bronze", "silver", "gold"};

// Nothing when the file does not exist, which callers take as "skip this step". A file that exists
// but is empty or cannot be opened yields empty text, which fails to parse and throws.
std::optional<Json> ReadJson(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return std::nullopt;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, a parse error comes back as a discarded value, so the message thrown can
  // name the file.
  Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) throw std::runtime_error(path.filename().string() + " is not valid JSON");
  return json;
}

// One entry of Figures.json. type holds the role bits, and points is what the figure costs against
// the team budget.
struct Figure {
  int64_t id = 0;
  int type = 0;
  int quality = 0;
  int points = 0;
  std::string name;
};

Json CatalogueJson(const std::string& id, const std::string& itemClass, const std::string& displayName,
                   const std::vector<std::string>& bundled, const Json& customData) {
  Json item{{"ItemId", id},
            {"ItemClass", itemClass},
            {"CatalogVersion", kCatalogVersion},
            {"DisplayName", displayName},
            {"Description", ""},
            {"VirtualCurrencyPrices", Json::object()},
            {"RealCurrencyPrices", Json::object()},
            {"Tags", Json::array()},
            {"IsStackable", false},
            {"IsTradable", false},
            {"IsLimitedEdition", false},
            {"InitialLimitedEditionCount", 0},
            {"CanBecomeCharacter", false}};
  // Custom data is stored as JSON text inside the item, not as a nested object. A null leaves the
  // key out.
  if (!customData.is_null()) item["CustomData"] = customData.dump();
  // An item without contents gets no "Bundle" key at all; SeedShop and SeedRedeemCodes set one
  // themselves for bundles of currencies.
  if (!bundled.empty())
    item["Bundle"] = {{"BundledItems", bundled},
                      {"BundledResultTables", Json::array()},
                      {"BundledVirtualCurrencies", Json::object()}};
  return item;
}

// Inserts the item or overwrites the row with the same id, so repeated seeding leaves one row per
// item. The bundled ids are written twice, in their own column and inside item_json; an empty list
// is stored as "[]".
void PutCatalogueItem(sql::Connection& db, const std::string& id, const std::string& itemClass,
                      const std::string& displayName, const std::vector<std::string>& bundled,
                      const Json& customData = nullptr) {
  db.Execute(
      "INSERT INTO catalog_items (catalog_version, item_id, item_class, display_name, bundled_items, item_json) "
      "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (catalog_version, item_id) DO UPDATE SET item_class = excluded.item_class, "
      "display_name = excluded.display_name, bundled_items = excluded.bundled_items, item_json = excluded.item_json",
      kCatalogVersion, id, itemClass, displayName, Json(bundled).dump(),
      CatalogueJson(id, itemClass, displayName, bundled, customData).dump());
}

// A team of six (one goalie, three forwards, two defenders) from the pool, cheapest first; the
// offset picks further down each list so that teams differ. Figures of that role alone come
// first: the computer places a figure of two roles in the first of them it needs, and a team
// with one could be left without a figure for its last position.
std::vector<int64_t> PickTeam(const std::vector<Figure>& pool, size_t offset) {
  std::vector<int64_t> team;
  std::set<int64_t> used;
  for (int role : {kGoalie, kForward, kForward, kForward, kDefender, kDefender}) {
    // Rebuilt for each position without the figures already used. With offset 1 and forwards A to
    // E, the three picks are B, then C from A C D E, then D from A D E.
    std::vector<const Figure*> candidates;
    for (const auto& f : pool)
      if (f.type == role && !used.count(f.id)) candidates.push_back(&f);
    // Only when no figure of this role alone is left does the mask admit those with several roles.
    if (candidates.empty())
      for (const auto& f : pool)
        if ((f.type & role) && !used.count(f.id)) candidates.push_back(&f);
    // A position nobody can fill is skipped, so the team can come out shorter than six; BuildTeam
    // checks the size for that reason.
    if (candidates.empty()) continue;
    // The modulo wraps a large offset: offset 4 with three candidates picks index 1. "Cheapest
    // first" holds because ReadFigures sorted the pool, which is not sorted again here.
    const Figure* pick = candidates[offset % candidates.size()];
    used.insert(pick->id);
    team.push_back(pick->id);
  }
  return team;
}

int TeamPoints(const std::vector<Figure>& figures, const std::vector<int64_t>& team) {
  int total = 0;
  for (int64_t id : team)
    for (const auto& f : figures)
      if (f.id == id) total += f.points;
  return total;
}

// From the figures of that quality when they make a full team within the budget, else from all.
std::vector<int64_t> BuildTeam(const std::vector<Figure>& figures, int quality, size_t offset) {
  // Copying in order keeps the tier sorted by points, as PickTeam expects.
  std::vector<Figure> tier;
  for (const auto& f : figures)
    if (f.quality == quality) tier.push_back(f);
  auto team = PickTeam(tier, offset);
  if (team.size() == 6 && TeamPoints(figures, team) <= kTeamBudget) return team;
  team = PickTeam(figures, offset);
  if (team.size() == 6 && TeamPoints(figures, team) <= kTeamBudget) return team;
  // The last resort takes the first candidate for each position and is returned without the size
  // and budget checks.
  return PickTeam(figures, 0);
}

// Catalogue item ids are strings, so figure ids are turned to text before they go into a bundle.
std::vector<std::string> Texts(const std::vector<int64_t>& ids) {
  std::vector<std::string> out;
  for (int64_t id : ids) out.push_back(std::to_string(id));
  return out;
}

int SeedTitleData(sql::Connection& db, const Json& file) {
  // Accepts both a plain object of keys and one wrapped in a single "Data" key. A "Data" key
  // beside others is treated as an ordinary key.
  const Json& data = file.is_object() && file.size() == 1 && file.contains("Data") ? file["Data"] : file;
  if (!data.is_object()) throw std::runtime_error("TitleData.json is not an object of keys");
  // Cleared only after the shape check, so a file of the wrong shape leaves the old keys. Keys no
  // longer in the file disappear.
  db.Execute("DELETE FROM title_data");
  // Strings are stored bare and other values as JSON text: "on" becomes on without quotes, while
  // [1, 2] becomes [1,2].
  for (const auto& [key, value] : data.items())
    db.Execute("INSERT INTO title_data (data_key, value) VALUES (?, ?)", key,
               value.is_string() ? value.get<std::string>() : value.dump());
  return static_cast<int>(data.size());
}

int SeedNews(sql::Connection& db, const Json& file) {
  // Checked before the delete below, so a file without the list leaves the stored news untouched.
  if (!file.is_object() || !file.contains("news") || !file["news"].is_array())
    throw std::runtime_error("News.json has no \"news\" list");
  db.Execute("DELETE FROM title_news");
  int count = 0;
  for (const auto& item : file["news"]) {
    if (!item.is_object() || !item.contains("id") || !item.contains("date") || !item.contains("title") ||
        !item.contains("body"))
      throw std::runtime_error("a news item lacks id, date, title or body");
    const auto date = ParseUtc(item["date"].get<std::string>());
    if (!date) throw std::runtime_error("a news item has a date that does not read: " + item["date"].dump());
    db.Execute("INSERT INTO title_news (news_id, published_at, title, body) VALUES (?, ?, ?, ?)",
               item["id"].get<std::string>(), *date, item["title"].get<std::string>(), item["body"].get<std::string>());
    ++count;
  }
  return count;
}

std::vector<Figure> ReadFigures(const Json& file) {
  if (!file.is_object() || !file.contains("figures") || !file["figures"].is_array())
    throw std::runtime_error("Figures.json has no \"figures\" list");
  std::vector<Figure> figures;
  std::set<int64_t> seen;
  for (const auto& f : file["figures"]) {
    Figure figure;
    figure.id = f.value("id", int64_t(0));
    // Keeps ids 1 to 899 and the first of any duplicates. A missing id reads as 0 and is skipped
    // too. The insert into seen comes last in the condition, so only ids in range are recorded.
    if (figure.id < 1 || figure.id > 899 || !seen.insert(figure.id).second) continue;
    figure.type = f.value("figuretype", 0);
    figure.quality = f.value("quality", 0);
    figure.points = f.value("points", 0);
    figure.name = f.value("name", std::string());
    figures.push_back(figure);
  }
  // By points, then by id. The tie-break makes the order, and so the teams built from it,
  // independent of the order in the file.
  std::sort(figures.begin(), figures.end(), [](const Figure& a, const Figure& b) {
    return a.points != b.points ? a.points < b.points : a.id < b.id;
  });
  return figures;
}

void SeedCatalogue(sql::Connection& db, const std::optional<Json>& figuresFile, SeedReport& report) {
  // Without Figures.json the figures and catalogue rows already stored stay as they are.
  if (figuresFile) {
    const auto figures = ReadFigures(*figuresFile);
    // Removes every item of this version, including those of the shop and the redeem bundles,
    // whose steps run afterwards and write theirs again.
    db.Execute("DELETE FROM catalog_items WHERE catalog_version = ?", kCatalogVersion);
    db.Execute("DELETE FROM figures");
    for (const auto& f : figures) {
      db.Execute("INSERT INTO figures (figure_id, quality) VALUES (?, ?)", f.id, static_cast<int64_t>(f.quality));
      PutCatalogueItem(db, std::to_string(f.id), "Figure", f.name, {}, Json{{"quality", f.quality}});
    }
    report.figures = static_cast<int>(figures.size());

    // A listed starter team is taken as given, without checks on size, points or known ids.
    // Otherwise one is built from quality 0.
    std::vector<int64_t> starter;
    if (figuresFile->contains("starterFigures") && (*figuresFile)["starterFigures"].is_array())
      for (const auto& id : (*figuresFile)["starterFigures"]) starter.push_back(id.get<int64_t>());
    else
      starter = BuildTeam(figures, 0, 0);
    PutCatalogueItem(db, kStarterBundle, "REGULAR", "StarterPack", Texts(starter));

    for (int league = 1; league <= 8; ++league) {
      // League 1 gets quality 3, leagues 2 and 3 get 2, leagues 4 and 5 get 1, and leagues 6 to 8
      // get 0.
      const int quality = league >= 6 ? 0 : league >= 4 ? 1 : league >= 2 ? 2 : 3;
      for (int k = 1; k <= kTrainersPerLeague; ++k) {
        // The league term shifts the offsets between leagues that share a quality: trainers 1 to 3
        // use offsets 1, 2, 3 in league 4 and 2, 3, 4 in league 5.
        const auto team = BuildTeam(figures, quality, static_cast<size_t>(k - 1 + league % 3));
        PutCatalogueItem(db, "league" + std::to_string(league) + "trainer" + std::to_string(k), "Trainer",
                         "League " + std::to_string(league) + " trainer " + std::to_string(k), Texts(team));
      }
    }
  }
  const auto logos = LogoNames();
  // Logo ids start at 10000, clear of figure ids, which end at 899. These upserts run with or
  // without a figures file.
  for (size_t n = 0; n < logos.size(); ++n) PutCatalogueItem(db, std::to_string(10000 + n), "TeamLogo", logos[n], {});
  for (size_t n = 0; n < std::size(kBanners); ++n)
    PutCatalogueItem(db, std::to_string(11000 + n), "Banner", kBanners[n], {});
  // Counted in the table, so rows kept from an earlier seeding are included.
  auto count = db.Query("SELECT COUNT(*) FROM catalog_items WHERE catalog_version = ?", kCatalogVersion);
  count.Next();
  report.catalogItems = static_cast<int>(count.Int(0));
}

// The shop's catalogue entries and the store "" from ShopCatalog.json: packs (with their pools:
// the figures of the listed qualities), ticket packs, logos' day bundles and featured packs; an
// entry with "Prices" is sold in the store in the file's order.
void SeedShop(sql::Connection& db, const Json& shop) {
  if (!shop.contains("items") || !shop["items"].is_array()) throw std::runtime_error("ShopCatalog.json has no items");
  // Store and pools are rebuilt from nothing, so entries dropped from the file leave the store.
  // Catalogue rows are only upserted in this step.
  db.Execute("DELETE FROM store_items WHERE catalog_version = ?", kCatalogVersion);
  db.Execute("DELETE FROM bundle_pools WHERE catalog_version = ?", kCatalogVersion);
  // Advances only for entries with prices: priced, unpriced, priced gives positions 0 and 1
  // without a gap.
  int64_t position = 0;
  for (const auto& entry : shop["items"]) {
    const std::string id = entry.at("ItemId").get<std::string>();
    // An entry without a class sells a catalogue item seeded elsewhere (a team logo).
    if (!entry.contains("ItemClass")) {
      if (entry.contains("Prices"))
        db.Execute("INSERT INTO store_items (catalog_version, store_id, position, item_id, prices) VALUES (?, '', ?, ?, ?)",
                   kCatalogVersion, position++, id, entry["Prices"].dump());
      continue;
    }
    const std::string itemClass = entry.value("ItemClass", std::string());
    const std::string name = entry.value("DisplayName", id);
    std::vector<std::string> bundled;
    if (entry.contains("Bundle")) bundled = entry["Bundle"].get<std::vector<std::string>>();
    Json item = CatalogueJson(id, itemClass, name, bundled, entry.contains("CustomData") ? entry["CustomData"] : Json());
    // A description that is not a string, such as an object, is kept as its JSON text; a missing
    // one becomes empty.
    item["Description"] = entry.contains("Description") ? (entry["Description"].is_string() ? entry["Description"].get<std::string>()
                                                                                              : entry["Description"].dump())
                                                         : std::string();
    if (entry.contains("Prices")) item["VirtualCurrencyPrices"] = entry["Prices"];
    // A ticket pack holds its tickets as the bundle's currencies.
    if (entry.contains("Currencies"))
      item["Bundle"] = {{"BundledItems", bundled},
                        {"BundledResultTables", Json::array()},
                        {"BundledVirtualCurrencies", entry["Currencies"]}};
    db.Execute(
        "INSERT INTO catalog_items (catalog_version, item_id, item_class, display_name, bundled_items, item_json) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (catalog_version, item_id) DO UPDATE SET item_class = excluded.item_class, "
        "display_name = excluded.display_name, bundled_items = excluded.bundled_items, item_json = excluded.item_json",
        kCatalogVersion, id, itemClass, name, Json(bundled).dump(), item.dump());
    // Reads the figures table, so the figures must be seeded first; a quality without figures adds
    // nothing to the pool.
    if (entry.contains("PoolQualities"))
      for (const auto& q : entry["PoolQualities"]) {
        // The ids are collected first and the inner scope ends the query, so no read of figures is
        // open while the inserts run.
        std::vector<std::string> pool;
        {
          auto row = db.Query("SELECT figure_id FROM figures WHERE quality = ? ORDER BY figure_id", q.get<int64_t>());
          while (row.Next()) pool.push_back(std::to_string(row.Int(0)));
        }
        // Doing nothing on conflict lets a quality be listed twice without adding its figures
        // twice.
        for (const auto& figure : pool)
          db.Execute(
              "INSERT INTO bundle_pools (catalog_version, bundle_id, item_id) VALUES (?, ?, ?) "
              "ON CONFLICT (catalog_version, bundle_id, item_id) DO NOTHING",
              kCatalogVersion, id, figure);
      }
    if (entry.contains("Prices"))
      db.Execute("INSERT INTO store_items (catalog_version, store_id, position, item_id, prices) VALUES (?, '', ?, ?, ?)",
                 kCatalogVersion, position++, id, entry["Prices"].dump());
  }
}

// The redemption's own ticket bundles (outside the store) and its codes from RedeemCodes.json; a
// code seeded before keeps its uses.
void SeedRedeemCodes(sql::Connection& db, const Json& file) {
  // A missing "bundles" or "codes" list reads as empty, so the file may hold either one alone.
  for (const auto& entry : file.value("bundles", Json::array())) {
    const std::string id = entry.at("ItemId").get<std::string>();
    const std::string name = entry.value("DisplayName", id);
    Json item = CatalogueJson(id, "RedeemTickets", name, {}, Json());
    // Set here because CatalogueJson leaves the key out for an empty list of items. An entry
    // without "Currencies" throws.
    item["Bundle"] = {{"BundledItems", Json::array()},
                      {"BundledResultTables", Json::array()},
                      {"BundledVirtualCurrencies", entry.at("Currencies")}};
    db.Execute(
        "INSERT INTO catalog_items (catalog_version, item_id, item_class, display_name, bundled_items, item_json) "
        "VALUES (?, ?, ?, ?, '[]', ?) ON CONFLICT (catalog_version, item_id) DO UPDATE SET item_class = excluded.item_class, "
        "display_name = excluded.display_name, bundled_items = excluded.bundled_items, item_json = excluded.item_json",
        kCatalogVersion, id, std::string("RedeemTickets"), name, item.dump());
  }
  for (const auto& entry : file.value("codes", Json::array())) {
    // Normalised before hashing, because the lookup compares hashes and two spellings of one code
    // would otherwise not match.
    const std::string code = NormalRedeemCode(entry.at("code").get<std::string>());
    auto known = db.Query("SELECT 1 FROM redeem_codes WHERE code_hash = ?", Sha256Hex(code));
    // A known code is left entirely alone, so a reward or multiUse changed in the file does not
    // reach it.
    if (known.Next()) continue;
    AddRedeemCode(db, code, entry.at("reward").get<int64_t>(), entry.value("multiUse", false), 0);
  }
}

}  // namespace

std::string SeedReport::Describe() const {
  // A negative count stands for a missing file: -1 gives "no news items file", while 0 gives "0
  // news items".
  auto part = [](int n, const char* what) {
    return n < 0 ? std::string("no ") + what + " file" : std::to_string(n) + " " + what;
  };
  return part(titleKeys, "title data keys") + ", " + part(newsItems, "news items") + ", " + part(figures, "figures") +
         ", " + std::to_string(catalogItems) + " catalogue items";
}

SeedReport SeedContent(sql::Connection& db, const std::filesystem::path& dataDir) {
  SeedReport report;
  if (const auto titleData = ReadJson(dataDir / "TitleData.json")) report.titleKeys = SeedTitleData(db, *titleData);
  if (const auto news = ReadJson(dataDir / "News.json")) report.newsItems = SeedNews(db, *news);
  // Called even when Figures.json is missing, since logos and banners do not depend on it.
  SeedCatalogue(db, ReadJson(dataDir / "Figures.json"), report);
  if (const auto shop = ReadJson(dataDir / "ShopCatalog.json")) {
    SeedShop(db, *shop);
    // Counted again because the shop has added rows since SeedCatalogue counted. Redeem bundles
    // that the next step adds come after this count.
    auto count = db.Query("SELECT COUNT(*) FROM catalog_items WHERE catalog_version = ?", kCatalogVersion);
    count.Next();
    report.catalogItems = static_cast<int>(count.Int(0));
  }
  if (const auto codes = ReadJson(dataDir / "RedeemCodes.json")) SeedRedeemCodes(db, *codes);
  return report;
}

// Looks for the marker row that MarkContentSeeded writes. SeedContent neither reads nor sets it,
// so deciding whether to seed, and marking it afterwards, is up to the caller.
bool ContentSeeded(sql::Connection& db) {
  auto row = db.Query("SELECT 1 FROM meta WHERE name = 'content_seeded'");
  return row.Next();
}

// Marking twice is harmless: the existing row stays.
void MarkContentSeeded(sql::Connection& db) {
  db.Execute("INSERT INTO meta (name, value) VALUES ('content_seeded', '1') ON CONFLICT (name) DO NOTHING");
}

}  // namespace server
