/*
 * Runs the player's side of figure trading through backend scripts and stored player data. Trades
 * arrive in two ways: a market request may be matched at once, or a stored "AcceptedTrades" text
 * is read and applied. Both ways change the owner and queue records in
 * AcceptedTradesAcceptedToLog. TradeShow then collects the owner's trades for display, and
 * OnAcceptTradingClean moves the queued records into the lasting log and saves it. Parsers of
 * stored text build a new value first, so unreadable text leaves the old state in place.
 */
#include "backend/play_fab_manager_trading.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "backend/backend_links.h"
#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "backend/trade_event.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/game_configuration.h"
#include "platform/engine/device.h"
#include "platform/services/backend_client.h"

namespace svc = engine::services;
using nlohmann::json;

namespace {

// Looks the owner up anew on each call, so a response that arrives late works with the user
// registered at that moment. ApplyFoundTrade and TradeShow stop when it is null.
UserPtr Owner() { return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"); }

// Removes each occurrence of the id, and does nothing when the list does not hold it.
void EraseId(std::vector<uint32_t>& ids, uint32_t id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

// A stream prints 0.25 as "0.25", where std::to_string would give "0.250000".
std::string SecondsText(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

// The script's error lines and the callback's text of them.
std::string ScriptErrorText(const svc::ScriptExecutionError& error) {
  engine::LogInfo("error code:" + error.Error);
  engine::LogInfo("error message: " + error.Message);
  engine::LogInfo("error StackTrace: " + error.StackTrace);
  return "error code:" + error.Error + " error message: " + error.Message + " error StackTrace:" + error.StackTrace;
}

// A function result as a flat object: the object itself, or the object a text holds.
json ResultObject(const json& result) {
  if (result.is_object()) return result;
  if (result.is_string()) {
    // With exceptions turned off, broken text yields a discarded value that is not an object, so
    // it falls through to the empty object below.
    json parsed = json::parse(result.get<std::string>(), nullptr, false);
    if (parsed.is_object()) return parsed;
  }
  return json::object();
}

// Lets the script send ids as text or as numbers: both "42" and 42 come back as 42 in text form.
// An absent member gives an empty text, which callers cannot tell from an empty value.
std::string MemberText(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// Separates two kinds of failure. A request that fails is reported here, first to the callback and
// then to PlayFabErrorHandler; a script that ran but failed arrives as a normal result, so
// onResult has to check result.Error itself.
void ExecuteTradingScript(const std::string& name, json data,
                          std::function<void(const svc::ExecuteCloudScriptResult&)> onResult,
                          PlayFabManagerTrading::MarketCallback callback) {
  svc::ExecuteCloudScriptRequest request;
  request.FunctionName = name;
  request.FunctionParameter = json{{"data", std::move(data)}};
  request.RevisionSelection = svc::CloudScriptRevisionOption::Live;
  svc::BackendClient::Current().ExecuteCloudScript(request, std::move(onResult),
                                                   [callback](const svc::PlayFabError& error) {
                                                     if (callback) callback(TradeOnMarketResult::Error, error.ErrorMessage);
                                                     PlayFabErrorHandler::HandlePlayFabError(error);
                                                   });
}

// The owner's side of a trade the market made at once. A is the figure asked for, B the other
// party's figure; both must be catalogue figures.
bool ApplyFoundTrade(const json& result) {
  const std::string idText = MemberText(result, "id"), otherText = MemberText(result, "otherId");
  const auto a = MirellFramework::ParseDecimalId(idText), b = MirellFramework::ParseDecimalId(otherText);
  auto& catalogue = GameConfiguration::figuresInfos();
  FigurePtr figureA = a ? catalogue.Find(*a) : nullptr, figureB = b ? catalogue.Find(*b) : nullptr;
  UserPtr owner = Owner();
  // All lookups come before the first change, so a false return means the owner and the pending
  // log are as they were.
  if (!figureA || !figureB || !owner) return false;
  PlayFabManager::Instance().dataTobeSavedOK = false;
  UserDataManager::ClearTrade(owner);
  PlayFabManagerTrading& trading = PlayFabManagerTrading::Instance();
  // Kind "0" is an offer: the owner gives A and receives B. With id 12 and otherId 34, 12 leaves
  // the offers, 34 joins the collection and leaves the wishes, and the trade is In 34, Out 12. Any
  // other kind is handled as a wish, where A is received and B given.
  if (MemberText(result, "kind") == "0") {
    EraseId(owner->TradingOffers, *a);
    owner->ownedFigures.push_back(figureB);
    EraseId(owner->TradingWishes, *b);
    owner->AcceptedTrades.push_back(Trade{*b, *a});
    // The record keeps the script's order, id then otherId, and not In and Out;
    // OnAcceptTradingClean works out the direction from the kind.
    trading.AcceptedTradesAcceptedToLog.push_back(TradeServer{"0", idText, otherText});
  } else {
    EraseId(owner->TradingWishes, *a);
    owner->ownedFigures.push_back(figureA);
    EraseId(owner->TradingOffers, *b);
    owner->AcceptedTrades.push_back(Trade{*a, *b});
    trading.AcceptedTradesAcceptedToLog.push_back(TradeServer{"1", idText, otherText});
  }
  return true;
}

// Writes the form that SetAcceptedTradeLog reads back, so the names "In" and "Out" must stay the
// same in both.
json TradesToJson(const std::vector<Trade>& trades) {
  json list = json::array();
  for (const Trade& t : trades) list.push_back(json{{"In", t.In}, {"Out", t.Out}});
  return list;
}

}  // namespace

const char* ToString(TradeOnMarketResult result) {
  switch (result) {
    case TradeOnMarketResult::Done: return "Done";
    case TradeOnMarketResult::Found: return "Found";
    case TradeOnMarketResult::AddedToList: return "AddedToList";
    case TradeOnMarketResult::NoResult: return "NoResult";
    case TradeOnMarketResult::Error: return "Error";
  }
  // Reached only for a value outside the enum, since each named one returns above.
  return "";
}

PlayFabManagerTrading& PlayFabManagerTrading::Instance() { return engine::Device::Current().Get<PlayFabManagerTrading>(); }

// Sends all values as text: an offer of figure 42 goes out with Market "Market42", Kind "0" and Id
// "42". The answer is judged in a fixed order: script error, null result, then the search for
// "FOUND".
void PlayFabManagerTrading::GetTradeOnMarket(uint32_t id, TradeKind kind, int figureClass, MarketCallback callback) {
  json data{{"Market", "Market" + std::to_string(id)},
            {"Kind", std::to_string(static_cast<int>(kind))},
            {"Id", std::to_string(id)},
            {"figureClass", std::to_string(figureClass)}};
  ExecuteTradingScript(
      "MatchingTrade", std::move(data),
      [callback](const svc::ExecuteCloudScriptResult& result) {
        engine::LogInfo("time request:" + SecondsText(result.ExecutionTimeSeconds));
        std::string errorText;
        if (result.Error) errorText = ScriptErrorText(*result.Error);
        // Logged before the error return, so the script's own log lines are kept for a failed run
        // too.
        for (const auto& line : result.Logs) engine::LogInfo("log:" + line.Message);
        if (result.Error) {
          if (callback) callback(TradeOnMarketResult::Error, errorText);
          return;
        }
        if (result.FunctionResult.is_null()) {
          if (callback) callback(TradeOnMarketResult::NoResult, "");
          return;
        }
        engine::LogInfo("result.FunctionResult:" + result.FunctionResult.dump());
        const json members = ResultObject(result.FunctionResult);
        // Looks at the members' values and ignores their names, so "FOUND" may stand under any
        // key, but it must be a string and match exactly.
        const bool found = std::any_of(members.begin(), members.end(),
                                       [](const json& v) { return v.is_string() && v.get<std::string>() == "FOUND"; });
        // Any result that is not null and lacks "FOUND" counts as listed. That includes text that
        // does not parse, because ResultObject turns it into an empty object.
        if (!found) {
          if (callback) callback(TradeOnMarketResult::AddedToList, "");
          return;
        }
        if (!ApplyFoundTrade(members)) {
          // A trade whose figures the catalogue does not name cannot be applied: nothing changes.
          const std::string text = "FOUND without catalogue figures: id " + MemberText(members, "id") + ", otherId " +
                                   MemberText(members, "otherId");
          engine::LogError("GetTradeOnMarket " + text);
          if (callback) callback(TradeOnMarketResult::Error, text);
          return;
        }
        if (callback) callback(TradeOnMarketResult::Found, "");
      },
      callback);
}

// Unlike GetTradeOnMarket it sends no Market member and does not read the content of the answer:
// any result that is not null counts as Done.
void PlayFabManagerTrading::RemoveTradeOnMarket(uint32_t id, TradeKind kind, int figureClass, MarketCallback callback) {
  json data{{"Kind", std::to_string(static_cast<int>(kind))}, {"Id", std::to_string(id)}, {"figureClass", std::to_string(figureClass)}};
  ExecuteTradingScript(
      "RemoveTradeFromMarket", std::move(data),
      [callback](const svc::ExecuteCloudScriptResult& result) {
        engine::LogInfo("time request:" + SecondsText(result.ExecutionTimeSeconds));
        if (result.Error) {
          const std::string text = ScriptErrorText(*result.Error);
          if (callback) callback(TradeOnMarketResult::Error, text);
          return;
        }
        for (const auto& line : result.Logs) engine::LogInfo("log:" + line.Message);
        if (!result.FunctionResult.is_null()) {
          engine::LogInfo("result.FunctionResult:" + result.FunctionResult.dump());
          if (callback) callback(TradeOnMarketResult::Done, "");
          return;
        }
        if (callback) callback(TradeOnMarketResult::NoResult, "");
      },
      callback);
}

void PlayFabManagerTrading::TradeShow(bool removeOneServer) {
  UserPtr owner = Owner();
  engine::LogInfo("TradeShow:");
  engine::LogInfo("TradeShow _user.AcceptedTrades.Count:" + std::to_string(owner ? owner->AcceptedTrades.size() : 0));
  // With nothing to show, the method ends before the clean-up, so pending records are not booked
  // and "AcceptedTrades" is not deleted.
  if (!owner || owner->AcceptedTrades.empty()) return;
  auto& catalogue = GameConfiguration::figuresInfos();
  std::vector<AcceptTradingSettings> entries;
  auto event = std::make_shared<TradeEvent>();
  for (const Trade& trade : owner->AcceptedTrades) {
    FigurePtr in = catalogue.Find(trade.In), out = catalogue.Find(trade.Out);
    // One unknown figure stops the whole showing. As this happens before the clean-up, no trade is
    // cleared, booked or announced.
    if (!in || !out) {
      // Names the figure that was not found; when both are absent, it names the one received.
      const std::string message = "figure " + std::to_string(in ? trade.Out : trade.In) + " is not in the catalogue";
      engine::LogError("TradingManagerError TradeShow Exception:" + message);
      PlayFabManager::Instance().WriteEvent("TradingManagerError", "TradeShow", "Exception:" + message);
      return;
    }
    entries.push_back(AcceptTradingSettings{MirellFramework::LanguageManager::Text("acceptTrading_tradeGet"), out, in});
    event->AddTrade(in, out);
  }
  // Comes after the loop, which still reads owner->AcceptedTrades, and before the event, so
  // handlers run when the trades are already booked. The window and the event use what the loop
  // collected.
  OnAcceptTradingClean(removeOneServer);

  BackendLinks& links = BackendLinks::Current();
  // Network saving is off while the event's handlers and the challenges run, then goes on again
  // for a single save at the end.
  if (links.setSaveOnNetwork) links.setSaveOnNetwork(false);
  MirellFramework::ApplicationController::Events().Publish(event);
  if (links.checkTradeChallenges) {
    // An exception from the challenges is caught here so that saving is still switched on again
    // and the window still opens.
    try {
      links.checkTradeChallenges(*event);
    } catch (const std::exception& e) {
      engine::LogError(std::string("TradeShow challenges: ") + e.what());
    }
  }
  if (links.setSaveOnNetwork) links.setSaveOnNetwork(true);
  if (links.saveOnNetwork) links.saveOnNetwork();

  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->parameter = entries;
  // The trades are booked by now, so without a window manager only the display is lost.
  if (ModalWindowManager* windows = ModalWindowManager::Instance())
    windows->PushModalWindow(settings, "AcceptTradingModalWindow");
  else
    engine::LogWarning("TradeShow: no modal window manager to show the trades");
}

void PlayFabManagerTrading::OnAcceptTradingClean(bool removeOnServer) {
  UserDataManager::ClearTrade(Owner());
  if (!AcceptedTradesAcceptedToLog.empty()) {
    for (const TradeServer& record : AcceptedTradesAcceptedToLog) {
      // A record whose ids are not decimal numbers is left out of the log, and the others are
      // still booked.
      const auto player = MirellFramework::ParseDecimalId(record.player), other = MirellFramework::ParseDecimalId(record.other);
      if (!player || !other) continue;
      // Trade takes In first. For kind "0" the record's other figure is the one received, so {"0",
      // "12", "34"} is booked as In 34, Out 12; for other kinds the order is player, then other.
      AcceptedTradesLog.push_back(record.kind == "0" ? Trade{*other, *player} : Trade{*player, *other});
    }
    SaveTradeLog();
    // Emptying the queue keeps a second call from booking the same trades again.
    AcceptedTradesAcceptedToLog.clear();
  }
  if (removeOnServer) PlayFabManager::Instance().DeleteData("AcceptedTrades");
}

void PlayFabManagerTrading::SaveTradeLog() {
  PlayFabManager& manager = PlayFabManager::Instance();
  manager.SaveData("AcceptedTradesLog", TradesToJson(AcceptedTradesLog).dump());
  manager.SaveDataToPlayFab();
}

void PlayFabManagerTrading::SaveTradesCount() {
  PlayFabManager& manager = PlayFabManager::Instance();
  json counts = json::object();
  for (const auto& [name, count] : TradesCount) counts[name] = count;
  manager.SaveData("TradesCount", counts.dump());
  manager.SaveDataToPlayFab();
}

// Reads into a separate map and swaps it in at the end, so one bad value rejects the whole text
// instead of leaving half of it applied.
void PlayFabManagerTrading::SetTradesCount(const std::string& text) {
  const json parsed = json::parse(text, nullptr, false);
  std::map<std::string, uint32_t> counts;
  bool readable = parsed.is_object();
  if (readable)
    for (const auto& [name, value] : parsed.items()) {
      // Negative numbers, fractions and numbers written as text all fail this test.
      if (!value.is_number_unsigned()) {
        readable = false;
        break;
      }
      counts[name] = value.get<uint32_t>();
    }
  if (!readable) {
    engine::LogError("SetTradesCount: \"TradesCount\" is not an object of counts");
    return;
  }
  TradesCount = std::move(counts);
}

// Keeps "no trades" apart from "not readable": "[]" gives an empty list, while broken text or a
// single object gives none. Absent members become empty texts and do not reject the record.
std::optional<std::vector<TradeServer>> PlayFabManagerTrading::ParseTradeServers(const std::string& text) {
  const json parsed = json::parse(text, nullptr, false);
  if (!parsed.is_array()) return std::nullopt;
  std::vector<TradeServer> records;
  for (const json& item : parsed) {
    if (!item.is_object()) return std::nullopt;
    records.push_back(TradeServer{MemberText(item, "kind"), MemberText(item, "player"), MemberText(item, "other")});
  }
  return records;
}

// ------------------------------------------------------------------ the backend manager's part

void PlayFabManager::getDataTrade(std::function<void(bool)> callback) {
  svc::GetUserDataRequest request;
  request.Keys = std::vector<std::string>{"AcceptedTrades"};
  svc::BackendClient::Current().GetUserData(
      request,
      [callback](const svc::GetUserDataResult& result) {
        // The manager is fetched when the response arrives, and its user is checked then, because
        // the user may differ from the one at the time of the request.
        PlayFabManager& manager = Instance();
        if (!manager._user) {
          if (callback) callback(false);
          return;
        }
        UserDataManager::ClearTrade(manager._user);
        for (const auto& [key, record] : result.Data)
          if (key.rfind("AcceptedTrades", 0) == 0) {
            // The callback hears true only if trades were applied now; empty, repeated or
            // unreadable text gives false. Only the first key that starts with "AcceptedTrades" is
            // used.
            const bool applied = manager.SetAcceptedTrade(record.Value, true);
            if (callback) callback(applied);
            return;
          }
        if (callback) callback(false);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

bool PlayFabManager::SetAcceptedTrade(const std::string& text, bool changeInventory) {
  // The same text is applied once in a row: without the comparison, reading unchanged player data
  // again would change the inventory a second time.
  if (text.empty() || text == AcceptedTradesBackup) return false;
  // Remembered before parsing, so an unreadable text is reported once and not on each read.
  AcceptedTradesBackup = text;
  const auto records = PlayFabManagerTrading::ParseTradeServers(text);
  if (!records) {
    engine::LogError("SetAcceptedTrade: \"AcceptedTrades\" is not a list of trades");
    return false;
  }
  // With the swap below, a stored {"0", "12", "34"} waits as {"0", "34", "12"}, and
  // OnAcceptTradingClean books it as In 12, Out 34.
  PlayFabManagerTrading& trading = PlayFabManagerTrading::Instance();
  // Each record joins the log in the direction it is applied, the figure received as In, the
  // form of the player's own trades: its two figures swap places.
  for (const TradeServer& r : *records) trading.AcceptedTradesAcceptedToLog.push_back(TradeServer{r.kind, r.other, r.player});
  // An empty list returns before ClearTrade, so the owner's present trades stay.
  if (records->empty()) return false;
  UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  UserDataManager::ClearTrade(owner);
  for (const TradeServer& r : *records) {
    engine::LogInfo("CallBackTrade:" + r.kind + " " + r.player + " " + r.other);
    if (r.kind == "0") {
      UserDataManager::AddAcceptedTrade(owner, r.other, r.player);
      if (changeInventory) UserDataManager::ChangeInventoryOnTrade(r.player, r.other);
    } else {
      UserDataManager::AddAcceptedTrade(owner, r.player, r.other);
      if (changeInventory) UserDataManager::ChangeInventoryOnTrade(r.other, r.player);
    }
  }
  return true;
}

// Replaces the log as a whole or not at all: entries gather in a local list, and the first bad one
// drops them all.
void PlayFabManager::SetAcceptedTradeLog(const std::string& text) {
  const json parsed = json::parse(text, nullptr, false);
  std::vector<Trade> log;
  bool readable = parsed.is_array();
  if (readable)
    for (const json& item : parsed) {
      // The contains() tests must come first, because operator[] on a const json object requires
      // the key to exist.
      if (!item.is_object() || !item.contains("In") || !item.contains("Out") || !item["In"].is_number_unsigned() ||
          !item["Out"].is_number_unsigned()) {
        readable = false;
        break;
      }
      log.push_back(Trade{item["In"].get<uint32_t>(), item["Out"].get<uint32_t>()});
    }
  if (!readable) {
    engine::LogError("SetAcceptedTradeLog: \"AcceptedTradesLog\" is not a list of trades");
    return;
  }
  PlayFabManagerTrading::Instance().AcceptedTradesLog = std::move(log);
}
