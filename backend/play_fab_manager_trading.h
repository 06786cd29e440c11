#pragma once
// The trading market over the backend's trading scripts. This holds what the profile uses so
// far: withdrawing an entry from the market.

#include <cstdint>
#include <functional>
#include <string>

enum class TradeKind { Offer = 0, Wish = 1 };
enum class TradeOnMarketResult { Done = 0, Found = 1, AddedToList = 2, NoResult = 3, Error = 4 };

class PlayFabManagerTrading {
 public:
  static PlayFabManagerTrading& Instance();

  // Withdraws the figure's entry of that kind; the callback hears Done, NoResult or Error with
  // the error's text.
  void RemoveTradeOnMarket(uint32_t id, TradeKind kind, int figureClass,
                           std::function<void(TradeOnMarketResult, const std::string&)> callback);
};
