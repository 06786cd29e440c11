// The shared side and position predicates and the side-indexed array.

#include <gtest/gtest.h>

#include "match/model/game_core.h"
#include "match/model/types.h"

namespace {

using BP = BoardPosition;

// NONE shares index 0 with OWNER, so an index taken without asking IsSide first reads the owner's
// value instead of failing.
TEST(SidesTest, OnlyOwnerAndProxyAreSidesAndNoneReadsOwnersSlot) {
  struct Case {
    PlayerType side;
    bool isSide;
    size_t index;
  };
  const Case cases[] = {
      {PlayerType::OWNER, true, 0},
      {PlayerType::PROXY, true, 1},
      {PlayerType::NONE, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSide(c.side), c.isSide) << ToString(c.side);
    EXPECT_EQ(SideIndex(c.side), c.index) << ToString(c.side);
  }

  // Values are listed owner first, then proxy, in the order of SideIndex.
  SideArray<int> values{3, 7};
  EXPECT_EQ(values[PlayerType::OWNER], 3);
  EXPECT_EQ(values[PlayerType::PROXY], 7);
  values[PlayerType::PROXY] = 9;
  // The write through PROXY above must show up under the plain index 1, and the comparison after
  // it needs the array to be usable as a std::array.
  EXPECT_EQ(values[1], 9) << "a side and its number name one slot";
  EXPECT_EQ(values, (std::array<int, 2>{3, 9}));
}

// Every position's kind, written out and checked against the board's own type table.
TEST(SidesTest, EachPositionIsOfOneKindAndFaceoffAndNoneOfNone) {
  // One row for a position; a new position needs a row of its own, since the loop covers only what
  // is listed.
  struct Case {
    BP position;
    bool goal, forward, defender;
  };
  const Case cases[] = {
      {BP::NONE, false, false, false},
      {BP::FACE_OFF, false, false, false},
      {BP::OWNER_GOAL, true, false, false},
      {BP::OWNER_FORWARD_1, false, true, false},
      {BP::OWNER_FORWARD_2, false, true, false},
      {BP::OWNER_FORWARD_3, false, true, false},
      {BP::OWNER_DEFENDER_1, false, false, true},
      {BP::OWNER_DEFENDER_2, false, false, true},
      {BP::PROXY_GOAL, true, false, false},
      {BP::PROXY_FORWARD_1, false, true, false},
      {BP::PROXY_FORWARD_2, false, true, false},
      {BP::PROXY_FORWARD_3, false, true, false},
      {BP::PROXY_DEFENDER_1, false, false, true},
      {BP::PROXY_DEFENDER_2, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsGoal(c.position), c.goal) << ToString(c.position);
    EXPECT_EQ(IsForward(c.position), c.forward) << ToString(c.position);
    EXPECT_EQ(IsDefender(c.position), c.defender) << ToString(c.position);
    // The predicates are held against the written table first and the board's table second, so a
    // mistake made in both the predicates and the board still shows. For NONE and FACE_OFF all
    // three columns are false, which also means the board must give them none of the three figure
    // types.
    FigureType type = GameCore::GameGetFigureType(c.position);
    EXPECT_EQ(IsGoal(c.position), type == FigureType::GOALER) << ToString(c.position);
    EXPECT_EQ(IsForward(c.position), type == FigureType::FORWARD) << ToString(c.position);
    EXPECT_EQ(IsDefender(c.position), type == FigureType::DEFENDER) << ToString(c.position);
  }
}

}  // namespace
