#pragma once
// The event of the trades the player has just been shown: one pair per trade, the figure
// received and the figure given. The achievements and the trade challenges count it.

#include <vector>

#include "framework/core/event_dispatcher.h"
#include "match/model/figure.h"

class TradeEvent : public MirellFramework::Event {
 public:
  struct TradeData {
    enum class Direction { In = 0, Out = 1, InOut = 2 };

    FigurePtr figureIn;
    FigurePtr figureOut;

    // The figure received for In; the figure given for Out and InOut.
    const FigurePtr& GetFigure(Direction direction) const { return direction == Direction::In ? figureIn : figureOut; }
  };

  TradeEvent() = default;
  TradeEvent(FigurePtr figureIn, FigurePtr figureOut) { AddTrade(std::move(figureIn), std::move(figureOut)); }

  void AddTrade(FigurePtr figureIn, FigurePtr figureOut) {
    TradeList.push_back(TradeData{std::move(figureIn), std::move(figureOut)});
  }

  std::vector<TradeData> TradeList;
};
