#pragma once
// The trading market over the backend's trading scripts: putting a figure on the market as an
// offer or a wish (or trading it at once), withdrawing it, and showing and booking the trades
// that reach the player, with the trade log and the trade counts of the player data. One
// instance per device.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/model/figure.h"
#include "match/model/user.h"

enum class TradeKind { Offer = 0, Wish = 1 };
enum class TradeOnMarketResult { Done = 0, Found = 1, AddedToList = 2, NoResult = 3, Error = 4 };
const char* ToString(TradeOnMarketResult result);

// One record of the player data "AcceptedTrades" (and of the trades waiting for the log): the
// kind as "0" or "1", and two figure ids as decimal texts.
struct TradeServer {
  std::string kind;
  std::string player;
  std::string other;
  bool operator==(const TradeServer&) const = default;
};

// One accepted trade for the window "AcceptTradingModalWindow": the figure given and the figure
// received.
struct AcceptTradingSettings {
  std::string Message;
  FigurePtr figure;
  FigurePtr figureOther;
};

class PlayFabManagerTrading {
 public:
  using MarketCallback = std::function<void(TradeOnMarketResult, const std::string&)>;

  static PlayFabManagerTrading& Instance();

  // The trade log (player data "AcceptedTradesLog").
  std::vector<Trade> AcceptedTradesLog;
  // Trades made since the last log write, to be appended to the log.
  std::vector<TradeServer> AcceptedTradesAcceptedToLog;
  // Counts of the trade achievements by name (player data "TradesCount").
  std::map<std::string, uint32_t> TradesCount;

  // Puts the figure on the market, or trades it at once: the callback hears Found (the owner's
  // collection, lists and accepted trades already moved), AddedToList, NoResult or Error with
  // the error's text.
  void GetTradeOnMarket(uint32_t id, TradeKind kind, int figureClass, MarketCallback callback);
  // Withdraws the figure's entry of that kind; the callback hears Done, NoResult or Error.
  void RemoveTradeOnMarket(uint32_t id, TradeKind kind, int figureClass, MarketCallback callback);
  // Shows the owner's accepted trades once: the trade event, the challenges, one save of the
  // achievements, the window; books them in the log (removeOneServer: deletes "AcceptedTrades").
  void TradeShow(bool removeOneServer);
  void OnAcceptTradingClean(bool removeOnServer);
  // Saves the log or the counts, then releases and flushes the player-data queue.
  void SaveTradeLog();
  void SaveTradesCount();
  // A text that is not an object of counts leaves them as they were.
  void SetTradesCount(const std::string& json);

  // The parsed "AcceptedTrades" list; none when the text is not a list of records.
  static std::optional<std::vector<TradeServer>> ParseTradeServers(const std::string& json);
};
