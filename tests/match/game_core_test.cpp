// The board and rules model: the move table, moves and interventions, the faceoff, placement
// and the two swaps.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "match/model/game_core.h"
#include "match/scene/player_positions_panel.h"
#include "platform/engine/device.h"
#include "support.h"

namespace {

using BP = BoardPosition;
using Groups = std::vector<IntervenantGroup>;

constexpr BP OG = BP::OWNER_GOAL, OF1 = BP::OWNER_FORWARD_1, OF2 = BP::OWNER_FORWARD_2, OF3 = BP::OWNER_FORWARD_3,
             OD1 = BP::OWNER_DEFENDER_1, OD2 = BP::OWNER_DEFENDER_2;
constexpr BP PG = BP::PROXY_GOAL, PF1 = BP::PROXY_FORWARD_1, PF2 = BP::PROXY_FORWARD_2, PF3 = BP::PROXY_FORWARD_3,
             PD1 = BP::PROXY_DEFENDER_1, PD2 = BP::PROXY_DEFENDER_2;

// The mirror also turns the numbering around: the faceoff expectations pair OF1 with PF3 for die
// 1, so forwards 1 and 3 trade places as well as sides.
BP Mirror(BP p) { return SeenFromOtherSide(p); }

// Drops the order inside one group, so groups whose members come in a different order still
// compare equal; the order of the groups themselves is not touched by this.
std::set<BP> AsSet(const IntervenantGroup& g) { return {g.begin(), g.end()}; }

// `core` is bound when the fixture is built, so a test that calls GameReset has to fetch the
// instance again and must not use `core` afterwards.
class GameCoreTest : public MatchTest {
 protected:
  // Valid until the test resets the model.
  GameCore& core = GameCore::instance();

  // Uses the one-argument overload, which puts the puck straight on a position without a faceoff
  // winner or die.
  void PutPuck(BP p) { core.SetFaceoffPuckPosition(p); }
};

// The two devices of a match hold one state mirrored; written in player 1's frame, it reads alike.
TEST_F(GameCoreTest, FingerprintIsTheSameOnBothDevicesOfAMatch) {
  // Two local models stand in for the two devices; neither is the shared instance that the other
  // tests use.
  GameCore first, second;
  first.SetPlayer1Type(PlayerType::OWNER);
  second.SetPlayer1Type(PlayerType::PROXY);
  // Writes the position map directly, so neither the type rules nor the placed lists of
  // TryPlaceFigureOnBoard come into play.
  auto put = [](GameCore& c, BP p, uint32_t id) { c.figuresPositions[p] = MakeFigure(id, FigureType::FORWARD); };
  put(first, OF1, 5), put(first, PD1, 9);
  put(second, Mirror(OF1), 5), put(second, Mirror(PD1), 9);
  // The pair is held from the device's own point of view, so the second device holds it exchanged;
  // playerDequeue below follows the same rule.
  first.scores = {1, 2};
  second.scores = {2, 1};
  first.SetFaceoffPuckPosition(OD2);
  second.SetFaceoffPuckPosition(Mirror(OD2));
  first.playerDequeue = {3, 0};
  second.playerDequeue = {0, 3};
  EXPECT_EQ(first.FingerprintText(), second.FingerprintText());
  EXPECT_EQ(first.Fingerprint(), second.Fingerprint());

  uint64_t before = first.Fingerprint();
  // The generator belongs to the current device, not to a model, so one draw changes both
  // fingerprints alike and the two must still agree afterwards.
  engine::Device::Current().random().NextUInt32();
  EXPECT_NE(first.Fingerprint(), before) << "a draw of the match generator shows";
  EXPECT_EQ(first.Fingerprint(), second.Fingerprint());
  // Now both models hold the same raw pair. Read in player 1's frame that means opposite scores,
  // so the fingerprints must part.
  second.scores = {1, 2};
  EXPECT_NE(first.Fingerprint(), second.Fingerprint()) << "scores not exchanged";
}

TEST_F(GameCoreTest, MoveTableHoldsFortyMovesThatMapOntoThemselvesUnderTheMirror) {
  ASSERT_EQ(core.intervenants.size(), 40u);
  // Pairs are stored with the smaller position first, so A to B and B to A count as the same pair.
  // A two-way move may therefore take only one entry in the table.
  std::set<std::pair<BP, BP>> pairs;
  for (const auto& e : core.intervenants) {
    EXPECT_TRUE(pairs.insert({std::min(e.position1, e.position2), std::max(e.position1, e.position2)}).second)
        << "pair twice: " << ToString(e.position1) << " " << ToString(e.position2);
    // Every group names positions of the side that does not hold the puck.
    for (const auto& g : e.intervenants)
      for (BP p : g) EXPECT_NE(GameCore::GameGetPlayerType(p), GameCore::GameGetPlayerType(e.position1));

    // The mirrored move is in the table (a two-way move may be stored from its other end) with
    // the same flag, and has the mirrored groups in the same order.
    auto mirrored = std::find_if(core.intervenants.begin(), core.intervenants.end(), [&](const PositionIntervenants& m) {
      bool same = m.position1 == Mirror(e.position1) && m.position2 == Mirror(e.position2);
      // The reversed match counts only for two-way entries; a one-way shot must have its mirror
      // stored in the same direction.
      bool reversed = m.isBidirectional && m.position1 == Mirror(e.position2) && m.position2 == Mirror(e.position1);
      return same || reversed;
    });
    // Has to stop the test here, because the next line dereferences the iterator.
    ASSERT_NE(mirrored, core.intervenants.end()) << "no mirror of " << ToString(e.position1) << " -> " << ToString(e.position2);
    EXPECT_EQ(mirrored->isBidirectional, e.isBidirectional);
    // Asks the lookup instead of reading mirrored->intervenants: when the mirror is stored from
    // its other end, its groups lie in the opposite order, and the lookup turns them round.
    auto groups = core.GetMoveIntervenants(Mirror(e.position1), Mirror(e.position2));
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), e.intervenants.size());
    for (size_t i = 0; i < e.intervenants.size(); ++i) {
      // Compared as sets because mirroring reverses the numbers inside a group: {PF1, PF2} becomes
      // {OF3, OF2}, while the table may list it as {OF2, OF3}.
      std::set<BP> expected;
      for (BP p : e.intervenants[i]) expected.insert(Mirror(p));
      EXPECT_EQ(AsSet((*groups)[i]), expected) << "group " << i << " of " << ToString(e.position1);
    }
  }
  // The two faceoff tables map onto each other as well.
  for (int n = 1; n <= 5; ++n) {
    // For n = 1 the owner's puck lands on OF1 and the proxy's on PF3, which is Mirror(OF1).
    core.SetFaceoffPuckPosition(PlayerType::OWNER, n);
    BP owner = core.currentPuckPosition();
    core.SetFaceoffPuckPosition(PlayerType::PROXY, n);
    EXPECT_EQ(core.currentPuckPosition(), Mirror(owner)) << n;
  }
}

TEST_F(GameCoreTest, MovesAreFoundForwardAndTwoWayMovesReversed) {
  struct Case {
    BP start, end;
    // nullopt means that there is no such move, which is a different answer from a move with an
    // empty list of groups.
    std::optional<Groups> groups;
  };
  const Case cases[] = {
      {OD1, PG, Groups{{PF1, PF2}, {PD1, PD2}, {PG}}},
      {PG, OD1, std::nullopt},  // a shot is one way
      {OF1, PG, Groups{{PD1}, {PG}}},
      {PG, OF1, std::nullopt},
      {PD2, OG, Groups{{OF2, OF3}, {OD1, OD2}, {OG}}},
      {OF3, OG, Groups{{PF2, PF3}}},  // entry 5 reversed
      {OD2, OD1, Groups{{PF2}}},
      {PF3, PF1, Groups{{OD1, OD2}}},
      {OG, PG, std::nullopt},   // no goal to goal
      {OF1, OF1, std::nullopt},
      {OF1, BP::FACE_OFF, std::nullopt},
      {OF1, PF1, std::nullopt},
      {BP::FACE_OFF, OF1, std::nullopt},
  };
  // Each row goes through both overloads: once with an explicit start and once with the puck
  // standing on that start. Both must give the same answer, also when the start is FACE_OFF.
  for (const Case& c : cases) {
    auto found = core.GetMoveIntervenants(c.start, c.end);
    EXPECT_EQ(found, c.groups) << ToString(c.start) << " -> " << ToString(c.end);
    PutPuck(c.start);
    EXPECT_EQ(core.GetMoveIntervenants(c.end), c.groups) << "from the puck: " << ToString(c.start);
  }
}

TEST_F(GameCoreTest, AReversedMoveListsItsGroupsLastFirst) {
  // Adds a two-way entry with three different groups, so that a reversal shows; a one-group move
  // such as OF3 to OG reads the same from either end. The lookup must find entries added after
  // construction too.
  core.intervenants.emplace_back(BP::NONE, BP::FACE_OFF, Groups{{PF1}, {PD1}, {PG}}, true);
  EXPECT_EQ(core.GetMoveIntervenants(BP::FACE_OFF, BP::NONE), (Groups{{PG}, {PD1}, {PF1}}));
  // The caller may change the list; the table stays.
  auto copy = core.GetMoveIntervenants(BP::NONE, BP::FACE_OFF);
  copy->clear();
  // back() is the entry added above; it must still have its three groups after the returned list
  // was emptied.
  EXPECT_EQ(core.intervenants.back().intervenants.size(), 3u);
}

TEST_F(GameCoreTest, RefusedMovesKeepDestinationAndQueueAndReachTheBackend) {
  // From OF1 a shot at PG has the groups {PD1} and {PG}, hence the queue of two checked below.
  PutPuck(OF1);
  ASSERT_TRUE(core.GameMovePuck(PG));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "Debug: GameMovePuck()=> OWNER_FORWARD_1 move to PROXY_GOAL"));
  EXPECT_EQ(core.moveDestination(), PG);
  ASSERT_EQ(core.intervenantsLeft().size(), 2u);

  // Covers the puck's own position, the faceoff spot and two opposing positions. The puck still
  // reads OF1 here although the shot was accepted: GameMovePuck records destination and queue but
  // does not move the puck.
  for (BP bad : {OF1, BP::FACE_OFF, PF1, PD2}) {
    EXPECT_FALSE(core.GameMovePuck(bad)) << ToString(bad);
    EXPECT_EQ(core.moveDestination(), PG);
    EXPECT_EQ(core.intervenantsLeft().size(), 2u);
    EXPECT_EQ(core.currentPuckPosition(), OF1);
  }
  std::string text = "Trying to move puck to an invalid position PROXY_FORWARD_1";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, text));
  // One event per refused move, in the order of the loop, so index 2 belongs to PF1.
  ASSERT_EQ(links.events.size(), 4u);
  EXPECT_EQ(links.events[2], (std::array<std::string, 3>{"GameCoreEvent", "Invalid Position", text}));

  // A new legal move replaces the queue.
  ASSERT_TRUE(core.GameMovePuck(OF3));
  EXPECT_EQ(core.moveDestination(), OF3);
  EXPECT_EQ(core.GameGetNextIntervenants(), (IntervenantGroup{PD1, PD2}));
}

// Follows one shot from OD1 to PG, whose queue is {PF1, PF2}, {PD1, PD2}, {PG}. An accepted choice
// takes the whole head group off the queue, not just the chosen position.
TEST_F(GameCoreTest, IntervenantIsChosenFromTheHeadGroupOnly) {
  PutPuck(OD1);
  ASSERT_TRUE(core.GameMovePuck(PG));
  EXPECT_TRUE(GameStatus::isShot());
  EXPECT_EQ(GameStatus::currentPuckHolder(), PlayerType::OWNER);
  EXPECT_EQ(GameStatus::currentPuckDestination(), PG);
  // No figure was placed in this test, so there is a puck holder side but no figure to return.
  EXPECT_EQ(GameStatus::CurrentFigure(), nullptr) << "no figure on the puck's position";
  ASSERT_TRUE(core.GameChooseIntervenant(PF2));
  EXPECT_EQ(core.intervenantSelected(), PF2);
  EXPECT_EQ(GameStatus::currentIntervenant(), PlayerType::PROXY);
  EXPECT_EQ(core.GameGetNextIntervenants(), (IntervenantGroup{PD1, PD2}));

  // The goalie belongs to a later group.
  EXPECT_FALSE(core.GameChooseIntervenant(PG));
  EXPECT_EQ(core.intervenantSelected(), BP::NONE);
  EXPECT_EQ(core.intervenantsLeft().size(), 2u);
  ASSERT_EQ(links.events.size(), 1u);
  EXPECT_EQ(links.events[0], (std::array<std::string, 3>{"GameChooseIntervenant", "Not Valid", "position:PROXY_GOAL intervenantsLeft:2"}));

  // PD2 and then PG use up the last two groups, after which asking for the next group gives an
  // empty optional.
  ASSERT_TRUE(core.GameChooseIntervenant(PD2));
  ASSERT_TRUE(core.GameChooseIntervenant(PG));
  EXPECT_FALSE(core.GameGetNextIntervenants());
  // With the queue empty a choice is refused and the last one kept, without an event.
  EXPECT_FALSE(core.GameChooseIntervenant(PF1));
  EXPECT_EQ(core.intervenantSelected(), PG);
  EXPECT_EQ(links.events.size(), 1u);
}

TEST_F(GameCoreTest, FaceoffPutsThePuckByWinnerAndWinningDice) {
  struct Case {
    PlayerType winner;
    int dice;
    BP puck;
  };
  // Dice above 5 land where 5 does, so 9 gives OD2. The proxy's numbers run the other way (1 is
  // PF3, 4 is PD2), and a winner of NONE is handled like PROXY.
  const Case cases[] = {
      {PlayerType::OWNER, 1, OF1}, {PlayerType::OWNER, 3, OF3}, {PlayerType::OWNER, 5, OD2},
      {PlayerType::OWNER, 9, OD2}, {PlayerType::PROXY, 1, PF3}, {PlayerType::PROXY, 2, PF2},
      {PlayerType::PROXY, 4, PD2}, {PlayerType::NONE, 1, PF3},
  };
  for (const Case& c : cases) {
    // A new model per row keeps the previous position at FACE_OFF; without the reset it would be
    // the puck's place from the row before.
    GameCore::GameReset();
    GameCore& fresh = GameCore::instance();
    fresh.SetFaceoffPuckPosition(c.winner, c.dice);
    EXPECT_EQ(fresh.currentPuckPosition(), c.puck) << ToString(c.winner) << " " << c.dice;
    EXPECT_EQ(fresh.previousPuckPosition(), BP::FACE_OFF);
  }
  // Without a winning die nothing moves (the faceoff is rolled again).
  GameCore::GameReset();
  GameCore::instance().SetFaceoffPuckPosition(PlayerType::OWNER, 0);
  EXPECT_EQ(GameCore::instance().currentPuckPosition(), BP::FACE_OFF);
}

TEST_F(GameCoreTest, PlacementFollowsTheTypeFlags) {
  struct Case {
    FigureType type;
    BP position;
    bool placed;
  };
  // A figure fits when its flags include the type of the position: FORWARD | GOALER may stand on
  // PG and PF2 but not on PD1. A figure without flags fits none of the positions tried, and
  // FACE_OFF and NONE take no figure.
  const Case cases[] = {
      {FigureType::GOALER, OF1, false},
      {FigureType::GOALER, OG, true},
      {FigureType::FORWARD | FigureType::GOALER, PG, true},
      {FigureType::FORWARD | FigureType::GOALER, PF2, true},
      {FigureType::FORWARD | FigureType::GOALER, PD1, false},
      {FigureType::FORWARD | FigureType::DEFENDER, OD1, true},
      {FigureType::FORWARD | FigureType::DEFENDER, OF3, true},
      {FigureType::FORWARD | FigureType::DEFENDER, OG, false},
      {FigureType::NONE, OF2, false},
      {FigureType::FORWARD, BP::FACE_OFF, false},
      {FigureType::FORWARD, BP::NONE, false},
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    GameCore::GameReset();
    GameCore& fresh = GameCore::instance();
    auto f = MakeFigure(id++, c.type);
    EXPECT_EQ(fresh.TryPlaceFigureOnBoard(f, c.position), c.placed) << ToString(c.position) << " " << static_cast<int>(c.type);
    EXPECT_EQ(fresh.CountFiguresOnBoard(), c.placed ? 1 : 0);
    // The board map and the per-side lists must change together: a placement adds to both, and a
    // refusal adds to neither.
    size_t onSides = fresh.placedFigures[PlayerType::OWNER].size() + fresh.placedFigures[PlayerType::PROXY].size();
    EXPECT_EQ(onSides, c.placed ? 1u : 0u);
    // A list made for NONE, for instance by a refused placement on FACE_OFF, would raise this
    // count to 3.
    EXPECT_EQ(fresh.placedFigures.size(), 2u) << "no list for another side";
  }
  // An occupied position takes no second figure.
  GameCore& last = GameCore::instance();
  ASSERT_TRUE(last.TryPlaceFigureOnBoard(MakeFigure(50, FigureType::FORWARD), OF1));
  EXPECT_FALSE(last.TryPlaceFigureOnBoard(MakeFigure(51, FigureType::FORWARD), OF1));
  EXPECT_EQ(last.figuresPositions[OF1]->id, 50u);
}

// GetFiguresOnBoard answers by position, defenders first, then forwards, then the goalie, while
// placedFigures keeps the order of arrival.
TEST_F(GameCoreTest, FiguresOnBoardComeInTheFixedOrder) {
  const BP order[] = {PD1, PD2, PF1, PF2, PF3, PG};
  // Deliberately out of order, with the goalie first, so that the order of placing cannot pass for
  // the fixed order.
  const BP placing[] = {PG, PF3, PD2, PF1, PD1, PF2};
  for (BP p : placing) {
    FigureType t = GameCore::GameGetFigureType(p);
    // The figure's id is the number of its position, which lets the checks below tell from the id
    // where a figure stands. The type is taken from the position so that the placement is
    // accepted.
    ASSERT_TRUE(core.TryPlaceFigureOnBoard(MakeFigure(static_cast<uint32_t>(p), t), p));
  }
  auto figures = core.GetFiguresOnBoard(PlayerType::PROXY);
  ASSERT_EQ(figures.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(figures[i]->id, static_cast<uint32_t>(order[i]));
  EXPECT_EQ(core.placedFigures[PlayerType::PROXY].front()->id, static_cast<uint32_t>(PG)) << "placed in the order they came";
  EXPECT_TRUE(core.GetFiguresOnBoard(PlayerType::NONE).empty());
  EXPECT_TRUE(core.GetFiguresOnBoard(PlayerType::OWNER).empty());
}

TEST_F(GameCoreTest, SwapOnTheBoardAndItsRefusals) {
  // Stands on OF1 as a forward, yet its GOALER flag alone is enough to refuse a swap, whichever of
  // the two arguments names it.
  auto fg = MakeFigure(1, FigureType::FORWARD | FigureType::GOALER);
  auto f2 = MakeFigure(2, FigureType::FORWARD);
  auto f3 = MakeFigure(3, FigureType::FORWARD);
  auto fd = MakeFigure(4, FigureType::FORWARD | FigureType::DEFENDER);
  auto p1 = MakeFigure(5, FigureType::FORWARD);
  ASSERT_TRUE(core.TryPlaceFigureOnBoard(fg, OF1));
  ASSERT_TRUE(core.TryPlaceFigureOnBoard(f2, OF2));
  ASSERT_TRUE(core.TryPlaceFigureOnBoard(f3, OF3));
  ASSERT_TRUE(core.TryPlaceFigureOnBoard(fd, OD1));
  ASSERT_TRUE(core.TryPlaceFigureOnBoard(p1, PF1));

  struct Case {
    BP a, b;
    const char* error;
  };
  // The last row is refused although fd, being FORWARD | DEFENDER, could be placed on OF3 by
  // itself.
  const Case refusals[] = {
      {OF1, OF2, "Game Core: GameSwapFigurePosition() => Cannot swap with goaler."},
      {OF2, OF1, "Game Core: GameSwapFigurePosition() => Cannot swap with goaler."},
      {OF2, PF1, "Game Core: GameSwapFigurePosition() => Need to swap with your own figures."},
      {OD1, OF3, "Game Core: GameSwapFigurePosition() => Cannot swap with 2 different types."},
  };
  auto before = core.figuresPositions;
  for (const Case& c : refusals) {
    // The first two rows expect the same message, so the log is emptied to keep one row from
    // passing on the other's entry.
    h.capture().Clear();
    EXPECT_FALSE(core.GameSwapFigurePosition(c.a, c.b)) << ToString(c.a) << " " << ToString(c.b);
    EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, c.error)) << c.error;
    EXPECT_EQ(core.figuresPositions, before);
  }
  // A swap on the board exchanges positions only; the side still has the same figures, so its list
  // must keep both content and order.
  auto placedBefore = core.placedFigures;
  ASSERT_TRUE(core.GameSwapFigurePosition(OF2, OF3));
  EXPECT_EQ(core.figuresPositions[OF2], f3);
  EXPECT_EQ(core.figuresPositions[OF3], f2);
  EXPECT_EQ(core.placedFigures, placedBefore);
}

TEST_F(GameCoreTest, SwapFromTheCollectionAndItsRefusals) {
  User owner;
  // This flag ties the profile to the OWNER side; the opponent below leaves it unset and swaps on
  // the PROXY side.
  owner.isOwner = true;
  auto onBoard = MakeFigure(1, FigureType::FORWARD);
  auto other = MakeFigure(2, FigureType::FORWARD);
  auto fresh = MakeFigure(3, FigureType::FORWARD);
  auto defender = MakeFigure(4, FigureType::DEFENDER);
  auto stranger = MakeFigure(5, FigureType::FORWARD);
  owner.ownedFigures = {onBoard, other, fresh, defender};
  ASSERT_TRUE(core.TryPlaceFigureOnBoard(onBoard, OF1));
  ASSERT_TRUE(core.TryPlaceFigureOnBoard(other, OF2));

  struct Case {
    BP position;
    FigurePtr figure;
    const char* error;
  };
  // Each row fails for its own reason: a figure not in the profile, a position of the other side,
  // a defender for a forward's place, and a figure that already stands on OF2.
  const Case refusals[] = {
      {OF1, stranger, "GameCore: Trying to swap with a figure the player doesn't own"},
      {PF1, fresh, "Game Core: GameSwapFigurePosition() => Need to swap with your own figures."},
      {OF1, defender, "Game Core: GameSwapFigurePosition() => Cannot swap with 2 different types."},
      {OF1, other, "Game Core: Swap from inventory but figure is already on the board"},
  };
  auto before = core.figuresPositions;
  for (const Case& c : refusals) {
    h.capture().Clear();
    EXPECT_FALSE(core.GameSwapFigureFromInventory(owner, c.position, c.figure)) << c.error;
    EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, c.error)) << c.error;
    EXPECT_EQ(core.figuresPositions, before);
  }
  // A copy of an owned record (same id) counts as owned.
  ASSERT_TRUE(core.GameSwapFigureFromInventory(owner, OF1, std::make_shared<Figure>(*fresh)));
  EXPECT_EQ(core.figuresPositions[OF1]->id, 3u);
  // The outgoing figure leaves the list and the new one joins at the end: ids 1, 2 become 2, 3.
  const auto& placed = core.placedFigures[PlayerType::OWNER];
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0]->id, 2u);
  EXPECT_EQ(placed[1]->id, 3u);

  // The opponent's profile swaps on the PROXY side.
  User opponent;
  opponent.ownedFigures = {stranger};
  // PF2 is empty here, so the call also fills a free position and does not need a figure to
  // replace.
  EXPECT_TRUE(core.GameSwapFigureFromInventory(opponent, PF2, stranger));
  EXPECT_FALSE(core.GameSwapFigureFromInventory(opponent, OF3, stranger));
}

// The next group in the queue and the type of the starting position together decide how far along
// the arrow the puck is drawn.
TEST_F(GameCoreTest, ThePuckPictureAdvancesAlongTheArrowByStep) {
  auto* board = engine::GameObject::Create("Board");
  auto* panel = board->AddComponent<PlayerPositionsPanel>();
  auto* shaft = engine::GameObject::Create("Shaft", board);
  auto* puck = engine::GameObject::Create("Puck", shaft);
  panel->arrowConfirmedImageTransform = shaft;
  panel->puck = puck;
  // The panel becomes the current one during this frame; the model reaches the picture through it,
  // so the step must come before the moves.
  h.StepFrame();
  ASSERT_EQ(PlayerPositionsPanel::CurrentOrNull(), panel);
  // The length 840 is what the steps divide: 840 / 1.4 is 600, 840 / 1.2 is 700 and 840 / 1.3 is
  // about 646.
  shaft->rectTransform().sizeDelta = {20, 840};

  struct Case {
    BP start, end;
    // Number of groups already answered before the picture is updated. For OD1 to PG, 1 leaves the
    // defenders next and 2 leaves the goalie.
    int groupsPassed;
    float expectedY;  // -1: the puck is not moved
    const char* warning;
  };
  const Case cases[] = {
      {OD1, PG, 1, 840 / 1.4f, "MOVING PUCK FORWARD"},   // defenders next, from a defender
      {OD1, PG, 2, 840 / 1.2f, "MOVING PUCK TO GOALIE"},  // the goalie next, from a defender
      {OF1, PG, 1, 840 / 1.3f, "MOVING PUCK TO GOALIE"},  // the goalie next, from a forward
      {OF1, OF3, 0, 0, "MOVING PUCK FORWARD"},           // defenders next, from a forward
      {OG, OF2, 0, -1, nullptr},                         // forwards only: no call
  };
  for (const Case& c : cases) {
    GameCore::GameReset();
    GameCore& fresh = GameCore::instance();
    fresh.SetFaceoffPuckPosition(c.start);
    ASSERT_TRUE(fresh.GameMovePuck(c.end));
    // The front of the head group is a legal choice by definition, so this walks the queue forward
    // whatever the move is.
    for (int i = 0; i < c.groupsPassed; ++i) ASSERT_TRUE(fresh.GameChooseIntervenant(fresh.GameGetNextIntervenants()->front()));
    // A starting place that no step yields: it shows whether the puck was touched at all and which
    // coordinates were written.
    puck->rectTransform().anchoredPosition = {7, 123};
    // Emptied after the set-up, so the messages checked below come from the arrow update alone.
    h.capture().Clear();
    fresh.GameSetPuckPositionOnArrow();
    if (c.expectedY < 0) {
      EXPECT_EQ(puck->rectTransform().anchoredPosition, (engine::Vector2{7, 123}));
      EXPECT_EQ(h.capture().Count(engine::LogLevel::Warning), 0);
    } else {
      EXPECT_FLOAT_EQ(puck->rectTransform().anchoredPosition.y, c.expectedY) << ToString(c.start) << " " << c.groupsPassed;
      // The divided steps write y and leave x at 7, while the zero step puts the puck back to the
      // origin in both coordinates.
      EXPECT_FLOAT_EQ(puck->rectTransform().anchoredPosition.x, c.expectedY == 0 ? 0 : 7);
      EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, c.warning));
    }
    // The update reads the next group through GameGetNextIntervenants, which logs the group's
    // positions in order, each followed by a bar.
    if (c.start == OD1 && c.groupsPassed == 1) {
      EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "DEBUG: GameGetNextIntervenants=> PROXY_DEFENDER_1 | PROXY_DEFENDER_2 | "));
    }
  }
}

TEST_F(GameCoreTest, ResetGivesANewMatchAndTheFirstSideIsSetOnce) {
  core.SetPlayer1Type(PlayerType::OWNER);
  // The second call must be ignored without changing the first answer; only a reset makes the side
  // open again.
  core.SetPlayer1Type(PlayerType::PROXY);
  EXPECT_EQ(core.player1(), PlayerType::OWNER);
  core.scores[0] = 2;
  core.SetFaceoffPuckPosition(PlayerType::OWNER, 2);
  ASSERT_TRUE(core.TryPlaceFigureOnBoard(MakeFigure(1, FigureType::GOALER), OG));

  // Everything changed above, from the side to the placed goalie, has to be gone after this call,
  // and `core` is not used past it.
  GameCore::GameReset();
  GameCore& fresh = GameCore::instance();
  EXPECT_EQ(fresh.player1(), PlayerType::NONE);
  EXPECT_EQ(fresh.scores, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(fresh.currentPuckPosition(), BP::FACE_OFF);
  // A new model's destination reads OG, not NONE, so this value by itself does not tell that a
  // move was made.
  EXPECT_EQ(fresh.moveDestination(), OG);
  EXPECT_EQ(fresh.CountFiguresOnBoard(), 0);
  EXPECT_EQ(fresh.intervenants.size(), 40u);
}

}  // namespace
