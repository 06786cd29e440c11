#pragma once
// The collectible figure: its catalogue record, name matching through alternative names, the
// wrapper kept by match records, and the enumerations of rarity, team logos and banners.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/model/types.h"

// Card rarity, stored in Figure::quality as its number.
enum class FigureQuality : int { COMMON = 0, UNCOMMON = 1, RARE = 2, SPECIALEDITION = 3 };

// Team logos a player owns and shows; the value names are also their text codes.
enum class Logo : int {
  blank = 0,
  club01 = 1, club02, club03, club04, club05, club06, club07, club08, club09, club10,
  club11, club12, club13, club14, club15, club16, club17, club18,
  partner19 = 19,
  club20 = 20, club21, club22, club23, club24, club25, club26, club27, club28, club29,
  club30, club31, club32, club33,
  conference34 = 34,
  conference35 = 35,
  partner36 = 36,
  partner37 = 37,
  partner38 = 38,
  club39 = 39, club40, club41, club42, club43, club44,
  event45 = 45, event46, event47, event48,
  goldtrophy = 49,
  silvertrophy = 50,
  bronzetrophy = 51,
  event52 = 52,
  event53 = 53,
  club54 = 54,
};
constexpr int kLogoCount = 55;

// Profile banners.
enum class Banner : int { basic = 0, bronze = 1, silver = 2, gold = 3 };

// "club07"; the number in decimal for a value outside the enumeration.
std::string ToString(Logo logo);
std::string ToString(Banner banner);
// The logo of a text code; none for an unknown code.
std::optional<Logo> LogoFromName(const std::string& name);
// The logo of a number when it is one of the 55 values.
std::optional<Logo> LogoFromValue(long long value);

// One catalogue record. Read from JSON by member name (the member of each field is its name);
// a missing member keeps the field's empty value, unknown members are ignored.
class Figure {
 public:
  uint32_t id = 0;
  FigureType figuretype = FigureType::NONE;
  std::string name;
  // Alternative names, separated by commas.
  std::string othernames;
  int number = 0;
  int season = 0;
  std::string edition;
  std::string years;
  int code = 0;
  int shot = 0;
  int pass = 0;
  int faceoff = 0;
  int interception = 0;
  int shortpass = 0;
  int longpass = 0;
  int shotblock = 0;
  // Cost in a side's points budget.
  int points = 0;
  BonusType bonustype = BonusType::none;
  int bonusvalue = 0;
  // Partner names joined by " and ".
  std::string bonusduo;
  ActionType bonusactiontype = ActionType::None;
  // Team code: letters, optionally digits for another design of the same team's logo.
  std::string logo;
  bool isLefty = false;
  // Name of the figure that receives this figure's bonus; empty when the carrier keeps it.
  std::string bonusto;
  int quality = 0;
  // Suffix of the logo picture: "iconTeamLogo/" + logo + altlogo.
  std::string altlogo;
  // Set when the remote configuration changed this figure's statistics for the period.
  bool hotOrCold = false;

  // Every bit of `type` is set (so NONE is true for every figure).
  bool IsOfType(FigureType type) const;
  // The name ignoring case, or an alternative name of the figures that bear `query`.
  bool IsGoodName(const std::string& query) const;
  // Whether this figure's bonus goes to the figure named `query`.
  bool IsBonusTo(const std::string& query) const;

  // Figures are equal when their ids are equal.
  bool operator==(const Figure& other) const { return id == other.id; }
  // False for nothing.
  bool Equals(const Figure* other) const { return other && other->id == id; }
  size_t GetHashCode() const { return id; }

  // A record from its JSON object. A member of the wrong kind (a text for a number, a number
  // out of range) refuses the record: none, with the reason in `problem`.
  static std::optional<Figure> FromJson(const nlohmann::json& json, std::string* problem = nullptr);
  // The whole record, enumerations as their numbers, members in declaration order.
  nlohmann::ordered_json ToJson() const;
};

using FigurePtr = std::shared_ptr<Figure>;

// Membership, lookup and removal by id: the equality of figures in lists.
bool ContainsFigure(const std::vector<FigurePtr>& list, const Figure& figure);
bool ContainsFigureId(const std::vector<FigurePtr>& list, uint32_t id);
// Removes the first figure with the same id; whether one was removed.
bool RemoveFigure(std::vector<FigurePtr>& list, const Figure& figure);

// The catalogue's dictionary by id, kept in the order of insertion: a replaced record keeps its
// place, a removed one leaves it.
class FigureDictionary {
 public:
  FigurePtr Find(uint32_t id) const;
  bool ContainsKey(uint32_t id) const { return byId_.count(id) != 0; }
  void Set(uint32_t id, FigurePtr figure);
  bool Remove(uint32_t id);
  void Clear();
  size_t Count() const { return order_.size(); }
  // The records in the dictionary's order.
  std::vector<FigurePtr> Values() const;
  const std::vector<uint32_t>& Keys() const { return order_; }

 private:
  std::vector<uint32_t> order_;
  std::unordered_map<uint32_t, FigurePtr> byId_;
};

// Alias lookup through the catalogue's alternative names, with a cache of each query's result
// for the whole run (also across catalogue reloads).
class FiguresManager {
 public:
  // The lower-cased names reached from a (lower-cased) query: the names of the catalogue
  // figures that bear it, their alternative names, and theirs in turn, each name once.
  static std::vector<std::string> FindNames(const std::string& query);
  // Whether `fig` is, ignoring case, one of the names reached from `query`.
  static bool IsAlternativeName(const std::string& fig, const std::string& query);
  // The cached lists by lower-cased query.
  static const std::unordered_map<std::string, std::vector<std::string>>& queryCached();
};

// One figure inside a match record or a challenge.
class FigureObject {
 public:
  FigurePtr figure;

  FigureObject() = default;
  explicit FigureObject(FigurePtr f) : figure(std::move(f)) {}
  // The first catalogue figure, in the dictionary's order, bearing the name (ignoring case).
  explicit FigureObject(const std::string& name);

  std::optional<std::string> GetName() const;
  uint32_t GetId() const;
  // These need a figure.
  FigureQuality GetQuality() const;
  FigureType GetFigureType() const;
  bool GetLefty() const;
  // The team: the logo code without its digits.
  std::string GetTeam() const;
  // For an empty name, whether the figure's name is empty; otherwise IsGoodName. False without
  // a figure.
  bool Equals(const std::string& name) const;
  // {"Figure": name}, for diagnostics.
  std::string ToString() const;
};
