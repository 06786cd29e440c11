// The trading market: the trade event, the market answers, accepted trades and their log.

#include <gtest/gtest.h>

#include <memory>

#include "backend/trade_event.h"

namespace {

FigurePtr MakeFigure(uint32_t id) {
  auto figure = std::make_shared<Figure>();
  figure->id = id;
  return figure;
}

TEST(TradeEventTest, PairsKeepTheirOrderAndEachDirectionNamesItsFigure) {
  TradeEvent event(MakeFigure(7), MakeFigure(9));
  event.AddTrade(MakeFigure(12), MakeFigure(40));
  ASSERT_EQ(event.TradeList.size(), 2u);
  using Direction = TradeEvent::TradeData::Direction;
  const struct {
    Direction direction;
    uint32_t first, second;
  } cases[] = {{Direction::In, 7, 12}, {Direction::Out, 9, 40}, {Direction::InOut, 9, 40}};
  for (const auto& c : cases) {
    EXPECT_EQ(event.TradeList[0].GetFigure(c.direction)->id, c.first) << static_cast<int>(c.direction);
    EXPECT_EQ(event.TradeList[1].GetFigure(c.direction)->id, c.second) << static_cast<int>(c.direction);
  }
  EXPECT_TRUE(TradeEvent().TradeList.empty());
}

}  // namespace
