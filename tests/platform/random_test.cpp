/*
 * Checks the generator by exact outputs for fixed seeds, by the number of draws it counts, by the
 * limits of Range and by a rough look at the distribution.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Golden values: any change here changes the dice of every stored match and breaks the peer
// devices of older builds.
TEST(Random, SeededSequenceIsPinned) {
  engine::Random r(12345u);
  std::vector<uint32_t> raw;
  for (int i = 0; i < 4; ++i) raw.push_back(r.NextUInt32());
  EXPECT_EQ(raw, (std::vector<uint32_t>{2314518269u, 2498321016u, 2055377852u, 4042509560u}));

  engine::Random dice(2024u);
  std::vector<int> faces;
  // The upper bound is exclusive, so the values run from 0 to 11.
  for (int i = 0; i < 12; ++i) faces.push_back(dice.Range(0, 12));
  EXPECT_EQ(faces, (std::vector<int>{1, 3, 9, 0, 8, 8, 10, 0, 10, 10, 10, 6}));
}

TEST(Random, MatchesTheReferenceAlgorithm) {
  // xoshiro128** from state {1, 2, 3, 4}, as its authors publish it.
  engine::Random r;
  // The first output is rotl(2 * 5, 7) * 9 = 1280 * 9 = 11520. The step then turns the second word
  // into 2 ^ (3 ^ 1) = 0, so the next output is 0.
  r.SetState({1, 2, 3, 4});
  EXPECT_EQ(r.NextUInt32(), 11520u);
  EXPECT_EQ(r.NextUInt32(), 0u);
  EXPECT_EQ(r.NextUInt32(), 5927040u);
  EXPECT_EQ(r.NextUInt32(), 70819200u);
}

TEST(Random, CountsEveryDrawAcrossReseeds) {
  engine::Random r(3u);
  r.Range(0, 12);
  r.Value();
  r.InitState(4u);
  r.Range(7, 7);
  EXPECT_EQ(r.draws(), 2u) << "a reseed keeps the count, an empty range draws nothing";
  // A range of 2^31 + 1 values rejects about half of its draws: each one counts.
  engine::Random wide(11u);
  for (int i = 0; i < 100; ++i) wide.Range(-2, 2147483647);
  engine::Random raw(11u);
  while (raw.draws() < wide.draws()) raw.NextUInt32();
  // Equal states after equally many raw draws show that rejected draws were counted too.
  EXPECT_EQ(raw.GetState(), wide.GetState());
  EXPECT_GT(wide.draws(), 120u);
}

TEST(Random, RangeBoundsAndDegenerate) {
  engine::Random r(7u);
  for (int i = 0; i < 10000; ++i) {
    int v = r.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
  }
  auto before = r.GetState();
  EXPECT_EQ(r.Range(5, 5), 5);
  // A reversed range counts as empty and gives its lower bound.
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.GetState(), before) << "an empty range draws nothing";
  // The full signed range works without overflow.
  int big = r.Range(0, 2147483647);
  EXPECT_GE(big, 0);
  int wide = r.Range(-2147483647 - 1, 2147483647);
  (void)wide;
}

TEST(Random, SameSeedSameSequenceAndStateRoundTrip) {
  engine::Random a(99u), b(99u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  auto state = a.GetState();
  int next = a.Range(0, 1 << 30);
  a.SetState(state);
  EXPECT_EQ(a.Range(0, 1 << 30), next);
  engine::Random neg;
  // Minus five is the same 32 bits as 4294967291.
  neg.InitState(static_cast<int32_t>(-5));
  engine::Random pos(static_cast<uint32_t>(-5));
  EXPECT_EQ(neg.NextUInt32(), pos.NextUInt32()) << "a signed seed is taken bit for bit";
}

TEST(Random, RoughlyUniform) {
  engine::Random r(1u);
  int counts[12] = {};
  for (int i = 0; i < 120000; ++i) counts[r.Range(0, 12)]++;
  for (int c : counts) {
    // 120000 draws over 12 values average 10000 each, with a standard deviation near 96, so the
    // limits are about six deviations wide.
    EXPECT_GT(c, 9400);
    EXPECT_LT(c, 10600);
  }
  for (int i = 0; i < 1000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
  }
}

}  // namespace
