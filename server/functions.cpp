/*
 * Requests name a function, and ExecuteCloudScript finds it in a fixed table, runs it and wraps
 * its value, logs and any refusal in one result object. Functions refuse by throwing; the catch
 * turns this into an "Error" entry and sets ctx.discard. Item grants go through GrantOnce, which
 * records a grant before giving the item. RunCloudScript stands apart from the table and answers a
 * single fixed action.
 */
#include "server/functions.h"

#include <chrono>
#include <map>
#include <set>

#include "server/accounts.h"
#include "server/fields.h"
#include "server/friends.h"
#include "server/inventory.h"
#include "server/market.h"
#include "server/purchases.h"
#include "server/statistics.h"
#include "server/time_format.h"

namespace server {

// Returns a reference into the argument, which must outlive the result. The contains test is
// needed because operator[] on a const object may not be used with a missing key.
const Json& DataOf(const Json& argument) {
  if (argument.is_object() && argument.contains("data")) return argument["data"];
  return argument;
}

namespace {

// Going through an integer and back gives each id one decimal spelling, which the allow list and
// the catalogue lookup then compare as text. The replace handler keeps dump from throwing on
// invalid UTF-8 while the message is built.
std::string ItemIdOf(const Json& value) {
  const auto number = fields::IntegerOf(value);
  if (!number || *number < 0)
    throw ScriptError{"An item id is a decimal number; got " +
                      Printable(value.dump(-1, ' ', false, Json::error_handler_t::replace), 64) + "."};
  return std::to_string(*number);
}

// Due once per 24 hours of the server's clock per player. The tickets are added here, in the
// request's transaction; the cups are only reported, the client pushes them with its statistics.
Json GetDailyBonus(Context& ctx, const Json&, ScriptLog& log) {
  constexpr int64_t kWaitMs = 24LL * 3600 * 1000;
  ctx.RequireWrite();
  RollSeasonVersions(ctx);
  std::optional<int64_t> last;
  {
    // MAX over no rows still yields one row, holding NULL, hence the IsNull test for a player
    // without a bonus so far. The block ends the query object's life before the insert below.
    auto row = ctx.db.Query("SELECT MAX(granted_at) FROM daily_bonus WHERE player_id = ?", ctx.player());
    if (row.Next() && !row.IsNull(0)) last = row.Int(0);
  }
  // Exactly 24 hours is enough: after a grant at 10:00:00, a call at 09:59:59 the next day is
  // refused and one at 10:00:00 is granted.
  if (last && ctx.now - *last < kWaitMs) {
    log.Info("the last bonus was granted at " + FormatUtc(*last));
    // NextTime carries the time of the last grant, here the earlier one and below the new one, not
    // the moment the next bonus falls due.
    return Json{{"Success", false}, {"Cups", 0}, {"Tickets", 0}, {"NextTime", FormatUtc(*last)}};
  }
  const int64_t cups = ctx.settings.dailyBonusCups;
  const int64_t tickets = ctx.settings.dailyBonusTickets;
  ctx.db.Execute("INSERT INTO daily_bonus (player_id, bonus_day, cups, tickets, granted_at) VALUES (?, ?, ?, ?, ?)",
                 ctx.player(), UtcDay(ctx.now), cups, tickets, ctx.now);
  // With zero tickets configured the currency step is skipped, yet the row above still starts the
  // 24-hour wait.
  if (tickets > 0) AddCurrency(ctx.db, ctx.player(), kTickets, tickets, "GetDailyBonus", ctx.now);
  log.Info("granted the bonus at " + FormatUtc(ctx.now));
  return Json{{"Success", true}, {"Cups", cups}, {"Tickets", tickets}, {"NextTime", FormatUtc(ctx.now)}};
}

// Grants each item once per player; an item given before is reported, not given again.
Json GrantOnce(Context& ctx, const std::vector<CatalogItem>& items) {
  ctx.RequireWrite();
  Json granted = Json::array();
  Json already = Json::array();
  for (const auto& item : items) {
    // The record decides, so an id listed twice in one request ends up once in Granted and once in
    // AlreadyGranted.
    if (RecordGrant(ctx.db, ctx.player(), "client", item.itemId, ctx.now)) {
      GrantCatalogItem(ctx.db, ctx.player(), item, ctx.now, "granted by request");
      granted.push_back(item.itemId);
    } else {
      already.push_back(item.itemId);
    }
  }
  return Json{{"Granted", std::move(granted)}, {"AlreadyGranted", std::move(already)}};
}

// Throws instead of returning an empty value, so callers can finish their lookups before anything
// is granted.
CatalogItem CatalogueItemOrRefuse(Context& ctx, const std::string& id) {
  auto item = FindCatalogItem(ctx.db, id);
  if (!item) throw ScriptError{"Item " + id + " is not in the catalogue."};
  return *item;
}

Json GrantItems(Context& ctx, const Json& argument, ScriptLog&) {
  const Json& list = DataOf(argument);
  if (!list.is_array() || list.empty()) throw ScriptError{"GrantItems takes a list of item ids."};
  if (list.size() > 100) throw ScriptError{"GrantItems takes at most 100 item ids."};
  // The whole list is checked and resolved before GrantOnce runs; one bad id refuses the request
  // with nothing granted.
  std::vector<CatalogItem> items;
  for (const auto& value : list) {
    const std::string id = ItemIdOf(value);
    // Cannot overflow, as ItemIdOf printed this text from a 64-bit integer.
    const int64_t n = std::stoll(id);
    if (n < 10000 || n > 10999) throw ScriptError{"Item " + id + " is not a team logo."};
    items.push_back(CatalogueItemOrRefuse(ctx, id));
  }
  return GrantOnce(ctx, items);
}

Json GrantItem(Context& ctx, const Json& argument, ScriptLog&) {
  const std::string id = ItemIdOf(DataOf(argument));
  // The allow list is consulted before the catalogue, so an id outside it gets the same refusal
  // whether or not the item exists.
  if (!ctx.settings.grantItemAllowList.count(id)) throw ScriptError{"Item " + id + " may not be granted this way."};
  return GrantOnce(ctx, {CatalogueItemOrRefuse(ctx, id)});
}

// The argument is ignored: a caller can delete only its own account. The id is copied first
// because the log line and the answer need it after the deletion.
Json DeleteUsers(Context& ctx, const Json&, ScriptLog& log) {
  ctx.RequireWrite();
  const std::string player = ctx.player();
  DeleteAccount(ctx.db, player);
  ctx.log.Info("accounts: deleted " + player + " at its request");
  log.Info("account deleted");
  return Json{{"Deleted", player}};
}

// Only writes a log line. Subject is read from the argument itself, not from its "data" member,
// and a missing or non-string one is logged as empty.
Json SendPushNote(Context& ctx, const Json& argument, ScriptLog&) {
  std::string subject;
  if (argument.is_object() && argument.contains("Subject") && argument["Subject"].is_string())
    subject = argument["Subject"].get<std::string>();
  ctx.log.Info("push note for " + ctx.player() + " (not sent): " + Printable(subject, 80));
  return Json{{"Logged", true}};
}

// Built once, on first use, which the language makes thread-safe for a local static. Two names may
// share one function, as MatchingTrade and MatchingTradeTest do.
const std::map<std::string, Function, std::less<>>& Table() {
  static const std::map<std::string, Function, std::less<>> table = {
      {"GetDailyBonus", &GetDailyBonus},
      {"GrantItems", &GrantItems},
      {"GrantItem", &GrantItem},
      {"DeleteUsers", &DeleteUsers},
      {"SendPushNote", &SendPushNote},
      {"GetFriendsInfo", &GetFriendsInfo},
      {"SetInvitation2", &SetInvitation2},
      {"SetAcceptation2", &SetAcceptation2},
      {"CancelInvitation", &CancelInvitation},
      {"MatchingTrade", &MatchingTrade},
      {"MatchingTradeTest", &MatchingTrade},
      {"RemoveTradeFromMarket", &RemoveTradeFromMarket},
      {"ShopDuplicateFix", &ShopDuplicateFix},
      {"ShopDuplicateFixV2", &ShopDuplicateFixV2},
  };
  return table;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The names come out sorted, since the table is an ordered map.
std::vector<std::string> FunctionNames() {
  std::vector<std::string> names;
  for (const auto& [name, f] : Table()) names.push_back(name);
  return names;
}

// A missing FunctionName is raised outside the try and so fails the request itself, whereas an
// unknown name or a refusal inside the function is reported in the result.
Json ExecuteCloudScript(Context& ctx, const Json& body) {
  const std::string name = fields::RequiredString(body, "FunctionName", 128);
  const Json argument = body.contains("FunctionParameter") ? body["FunctionParameter"] : Json();
  const auto start = std::chrono::steady_clock::now();
  Json result{{"FunctionName", name},
              {"Revision", 1},
              {"FunctionResultTooLarge", false},
              {"LogsTooLarge", false},
              {"APIRequestsIssued", 0},
              {"HttpRequestsIssued", 0},
              {"MemoryConsumedBytes", 0},
              {"ProcessorTimeSeconds", 0}};
  ScriptLog log;
  const auto it = Table().find(name);
  if (it == Table().end()) {
    result["Error"] = {{"Error", "CloudScriptNotFound"},
                       {"Message", "No function named " + Printable(name, 128) + " was found to execute."},
                       {"StackTrace", ""}};
    // Tells the caller of this method to drop the request's writes; the flag must be set on every
    // error path here.
    ctx.discard = true;
  } else {
    try {
      Json value = it->second(ctx, argument, log);
      // A function that returns null leaves FunctionResult out altogether.
      if (!value.is_null()) result["FunctionResult"] = std::move(value);
    } catch (const ScriptError& refusal) {
      result["Error"] = {{"Error", "JavascriptException"}, {"Message", refusal.message}, {"StackTrace", "at " + name}};
      ctx.discard = true;
    } catch (const ApiError& refusal) {
      result["Error"] = {{"Error", "JavascriptException"}, {"Message", refusal.what()}, {"StackTrace", "at " + name}};
      ctx.discard = true;
    }
  }
  // Filled after the try, so lines logged before a refusal still reach the client.
  result["Logs"] = log.lines();
  result["ExecutionTimeSeconds"] = SecondsSince(start);
  return result;
}

Json RunCloudScript(Context& ctx, const Json& body) {
  const std::string action = fields::RequiredString(body, "ActionId", 128);
  if (action != "GetStats")
    throw BadRequest(ErrorCode::CloudScriptNotFound, "No action named " + Printable(action, 128) + ".", "ActionId");
  const auto start = std::chrono::steady_clock::now();
  Json params = body.contains("Params") ? body["Params"] : Json();
  // ParamsEncoded counts only when Params is absent or null. Nesting is checked before parsing,
  // and parse is told not to throw: broken text gives a discarded value, which fails the is_object
  // test below.
  if (params.is_null())
    if (auto encoded = fields::OptionalString(body, "ParamsEncoded", 4096); encoded && fields::NestingWithin(*encoded))
      params = Json::parse(*encoded, nullptr, false);
  if (!params.is_object() || !params.contains("playfabID") || !params["playfabID"].is_string())
    throw InvalidField("Params", "GetStats takes {\"playfabID\": backend id}.");
  const std::string player = params["playfabID"].get<std::string>();
  if (!PlayerExists(ctx.db, player)) throw BadRequest(ErrorCode::AccountNotFound, "User not found.");
  // Comes before CurrentStatistics so that the values belong to the season now running.
  RollSeasonVersions(ctx);
  const Json results{{"PlayFabId", player}, {"UserStatistics", CurrentStatistics(ctx.db, player)}};
  // The statistics go out twice, as an object and as the same object's serialized text.
  return Json{{"ActionId", action},   {"Version", 1},        {"Revision", 1},
              {"Results", results},   {"ResultsEncoded", results.dump()}, {"ActionLog", ""},
              {"ExecutionTime", SecondsSince(start)}};
}

}  // namespace server
