/*
 * Stores redeem codes by hash and grants what they stand for, once per code or once per player.
 * Each path first brings the text to its normal form, since the hash matches only if adding and
 * redeeming spell the code alike. RedeemCheck looks up the reward without changing anything;
 * RedeemValidate grants it and writes the redeem_uses row that makes UsedFor refuse the next
 * attempt.
 */
#include "server/redeem.h"

#include <cctype>
#include <optional>
#include <stdexcept>

#include "server/crypto.h"
#include "server/inventory.h"

namespace server {

namespace {

constexpr size_t kMaxCodeLength = 64;

struct Reward {
  int64_t figure = 0;   // 0: no figure
  int64_t tickets = 0;
};

// What a reward number gives: a catalogue bundle gives its tickets (none without "tc"), a
// figure of the figure table itself; none for anything else.
std::optional<Reward> RewardOf(sql::Connection& db, int64_t reward) {
  const std::string id = std::to_string(reward);
  {
    auto row = db.Query("SELECT item_json FROM catalog_items WHERE catalog_version = ? AND item_id = ?", kCatalogVersion, id);
    if (row.Next()) {
      const Json item = Json::parse(row.Text(0), nullptr, false);
      if (item.is_object() && item.contains("Bundle")) {
        const Json& currencies = item["Bundle"].value("BundledVirtualCurrencies", Json::object());
        Reward r;
        if (currencies.is_object() && currencies.contains(kTickets) && currencies[kTickets].is_number_integer())
          r.tickets = currencies[kTickets].get<int64_t>();
        return r;
      }
    }
  }
  auto row = db.Query("SELECT 1 FROM figures WHERE figure_id = ?", reward);
  if (!row.Next()) return std::nullopt;
  Reward r;
  r.figure = reward;
  // Figures in this range, both ends included, bring tickets as well, so a reward can hold both
  // parts.
  if (reward >= kBonusFiguresFrom && reward <= kBonusFiguresTo) r.tickets = kBonusFigureTickets;
  return r;
}

struct StoredCode {
  std::string hash;
  int64_t reward = 0;
  bool multiUse = false;
};

// Expects the normal form; a code with dashes or small letters would hash differently and not be
// found.
std::optional<StoredCode> FindCode(sql::Connection& db, const std::string& normal) {
  StoredCode code;
  code.hash = Sha256Hex(normal);
  auto row = db.Query("SELECT reward, multi_use FROM redeem_codes WHERE code_hash = ?", code.hash);
  if (!row.Next()) return std::nullopt;
  code.reward = row.Int(0);
  code.multiUse = row.Int(1) != 0;
  return code;
}

// A single-use code used by anyone, a multi-use code used by this player.
bool UsedFor(sql::Connection& db, const StoredCode& code, const std::string& player) {
  auto row = code.multiUse ? db.Query("SELECT 1 FROM redeem_uses WHERE code_hash = ? AND player_id = ?", code.hash, player)
                           : db.Query("SELECT 1 FROM redeem_uses WHERE code_hash = ?", code.hash);
  return row.Next();
}

std::string CodeOf(const Json& body) {
  if (!body.contains("code") || !body["code"].is_string()) throw InvalidField("code", "The code is missing.");
  const std::string code = NormalRedeemCode(body["code"].get<std::string>());
  // Measured after normalising, so dashes and spaces do not count towards the 64 characters.
  if (code.empty() || code.size() > kMaxCodeLength) throw InvalidField("code", "The code is not a code.");
  return code;
}

}  // namespace

// Drops dashes and white space and raises letters to capitals: "ab12-cd 34" becomes "AB12CD34".
std::string NormalRedeemCode(std::string_view code) {
  std::string out;
  for (char c : code) {
    // The cast matters: std::isspace and std::toupper are undefined for a negative char, which
    // bytes above 127 can be.
    if (c == '-' || std::isspace(static_cast<unsigned char>(c))) continue;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// For "AB12CD34" this gives "...CD34", so logs and errors can point to a code without the full
// text.
std::string RedeemCodeTail(std::string_view code) {
  return "..." + std::string(code.size() > 4 ? code.substr(code.size() - 4) : code);
}

void AddRedeemCode(sql::Connection& db, std::string_view text, int64_t reward, bool multiUse, int64_t now) {
  const std::string code = NormalRedeemCode(text);
  if (code.empty() || code.size() > kMaxCodeLength) throw std::runtime_error("a code has 1 to 64 characters");
  for (char c : code)
    if (!std::isalnum(static_cast<unsigned char>(c))) throw std::runtime_error("a code has letters and digits only");
  const auto what = RewardOf(db, reward);
  // Refuses a number that would give nothing, such as a bundle without "tc". RewardOf itself
  // returns a value for that bundle, so testing for an empty optional alone would let it through.
  if (!what || (what->figure == 0 && what->tickets <= 0))
    throw std::runtime_error("reward " + std::to_string(reward) + " is neither a figure nor a bundle of tickets");
  // A code that exists already changes 0 rows and keeps its reward and its multi-use flag.
  if (db.Execute("INSERT INTO redeem_codes (code_hash, code_tail, reward, multi_use, created_at) VALUES (?, ?, ?, ?, ?) "
                 "ON CONFLICT (code_hash) DO NOTHING",
                 Sha256Hex(code), RedeemCodeTail(code), reward, int64_t{multiUse ? 1 : 0}, now) != 1)
    throw std::runtime_error("code " + RedeemCodeTail(code) + " exists");
}

Json RedeemCheck(Context& ctx, const Json& body) {
  const std::string code = CodeOf(body);
  const auto stored = FindCode(ctx.db, code);
  // An unknown code and a used one both answer 0.
  if (!stored || UsedFor(ctx.db, *stored, ctx.player())) return Json{{"Reward", 0}};
  // The offset marks a multi-use code for the client: reward 57 is answered as 57 if single-use,
  // otherwise as 57 + kMultiUseOffset.
  return Json{{"Reward", stored->reward + (stored->multiUse ? kMultiUseOffset : 0)}};
}

Json RedeemValidate(Context& ctx, const Json& body) {
  ctx.RequireWrite();
  const std::string code = CodeOf(body);
  const auto stored = FindCode(ctx.db, code);
  // The same answer for an unknown code and a used one.
  if (!stored || UsedFor(ctx.db, *stored, ctx.player()))
    throw BadRequest(ErrorCode::InvalidParams, "The code is not valid.", "code");
  const auto reward = RewardOf(ctx.db, stored->reward);
  // The catalogue or figure table may have changed since AddRedeemCode checked the reward. That is
  // no mistake of the client, hence a runtime error and not a BadRequest.
  if (!reward) throw std::runtime_error("code " + RedeemCodeTail(code) + " names no reward any more");
  Json item = nullptr;
  if (reward->figure != 0) {
    const auto figure = FindCatalogItem(ctx.db, std::to_string(reward->figure));
    if (!figure) throw std::runtime_error("figure " + std::to_string(reward->figure) + " is not in the catalogue");
    // The figure belongs to no bundle grant, so no parent instance is given.
    item = GrantInstance(ctx.db, ctx.player(), *figure, std::nullopt, ctx.now, "redeemed");
  }
  if (reward->tickets > 0) AddCurrency(ctx.db, ctx.player(), kTickets, reward->tickets, "redeem", ctx.now);
  // Here the reward number is the plain one, without the offset of RedeemCheck. Item stays null
  // when the code gives tickets only.
  Json granted{{"Reward", stored->reward}, {"FigureId", reward->figure}, {"Item", item}, {"Tickets", reward->tickets}};
  // Uses up the code. It has to share a transaction with the grants above, or a failure in between
  // would leave a reward granted and the code still open.
  ctx.db.Execute("INSERT INTO redeem_uses (code_hash, player_id, used_at, granted) VALUES (?, ?, ?, ?)", stored->hash,
                 ctx.player(), ctx.now, granted.dump());
  ctx.log.Info("code " + RedeemCodeTail(code) + " redeemed by " + ctx.player() + ": figure " +
               std::to_string(reward->figure) + ", " + std::to_string(reward->tickets) + " tickets");
  return granted;
}

}  // namespace server
