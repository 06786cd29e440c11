// The sign-in proofs of the platform stand-ins, as the backend checks them.

#include <gtest/gtest.h>

#include "platform/services/identity_token.h"

namespace {

using namespace engine::services;

// The same key signs and verifies in these tests; the "other key" case below changes only this
// value, so its refusal comes from the key alone.
constexpr const char* kKey = "shared-key";

// These claims hold for one minute, from 1'000'000 to 1'060'000 ms, and the checks at 1'030'000
// fall half-way. Every test token starts from them, so a case differs only in what it changes.
IdentityClaims Claims(IdentityProvider provider = IdentityProvider::Google) {
  IdentityClaims c;
  c.provider = provider;
  c.subject = "player-42";
  c.name = "Skater";
  c.issuedAtMs = 1'000'000;
  c.expiresAtMs = 1'060'000;
  return c;
}

TEST(IdentityToken, OnlyAnUntouchedFreshTokenOfItsProviderHolds) {
  const std::string token = SignIdentityToken(Claims(), kKey);
  const auto claims = VerifyIdentityToken(token, IdentityProvider::Google, kKey, 1'030'000);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->subject, "player-42");
  EXPECT_EQ(claims->name, "Skater");

  IdentityClaims other = Claims();
  other.subject = "player-43";
  // Splits at each dot and keeps empty pieces. For the last piece find gives npos, and npos -
  // start is a count past the end, which substr cuts to what is left: "a.b" gives "a" and "b".
  auto parts = [](const std::string& t) {
    std::vector<std::string> p;
    for (size_t start = 0;;) {
      const size_t dot = t.find('.', start);
      p.push_back(t.substr(start, dot - start));
      if (dot == std::string::npos) return p;
      start = dot + 1;
    }
  };
  const auto mine = parts(token), theirs = parts(SignIdentityToken(other, kKey));
  // The indexes below reach mine[3], so a token of another shape must stop the test here.
  ASSERT_EQ(mine.size(), 4u);
  // The third part comes from a token signed with the right key, and the last part stays this
  // token's own. Each piece is genuine; only the combination is not.
  const std::string swapped = mine[0] + "." + mine[1] + "." + theirs[2] + "." + mine[3];
  // The two time cases sit on the edges: expiry is exclusive, so 1'060'000 is already too late,
  // and 999'999 is one millisecond before the issue time.
  const std::pair<const char*, std::optional<IdentityClaims>> refused[] = {
      {"other key", VerifyIdentityToken(token, IdentityProvider::Google, "other", 1'030'000)},
      {"other provider", VerifyIdentityToken(token, IdentityProvider::Facebook, kKey, 1'030'000)},
      {"expired", VerifyIdentityToken(token, IdentityProvider::Google, kKey, 1'060'000)},
      {"not yet issued", VerifyIdentityToken(token, IdentityProvider::Google, kKey, 999'999)},
      {"payload of another token", VerifyIdentityToken(swapped, IdentityProvider::Google, kKey, 1'030'000)},
      {"bare id", VerifyIdentityToken("player-42", IdentityProvider::Google, kKey, 1'030'000)},
      {"empty", VerifyIdentityToken("", IdentityProvider::Google, kKey, 1'030'000)},
  };
  for (const auto& [name, result] : refused) EXPECT_FALSE(result) << name;
}

TEST(IdentityToken, GameCenterProof) {
  // Signed at 5'000'000 with a greatest age of 600'000 ms: at 5'100'000 the proof is 100'000 old
  // and holds, at 5'700'000 it is 700'000 old and is refused.
  const auto proof = SignGameCenterProof("G:7", "local.hockey", kKey, 5'000'000, "12345678");
  EXPECT_TRUE(VerifyGameCenterProof(proof, "local.hockey", kKey, 5'100'000, 600'000));
  // Each copy changes one field and keeps the old signature, so both the player id and the key's
  // URL must be covered by the check.
  auto other = proof;
  other.playerId = "G:8";
  auto url = proof;
  url.publicKeyUrl = "https://keys.example/gc.cer";
  // This proof is properly signed and is checked at its own signing time, which leaves the
  // four-character salt as the reason for its refusal.
  auto shortSalt = SignGameCenterProof("G:7", "local.hockey", kKey, 5'000'000, "1234");
  EXPECT_FALSE(VerifyGameCenterProof(other, "local.hockey", kKey, 5'100'000, 600'000));
  EXPECT_FALSE(VerifyGameCenterProof(url, "local.hockey", kKey, 5'100'000, 600'000));
  EXPECT_FALSE(VerifyGameCenterProof(proof, "other.bundle", kKey, 5'100'000, 600'000));
  EXPECT_FALSE(VerifyGameCenterProof(proof, "local.hockey", kKey, 5'700'000, 600'000));
  EXPECT_FALSE(VerifyGameCenterProof(shortSalt, "local.hockey", kKey, 5'000'000, 600'000));
}

TEST(IdentityToken, Base64RoundTrips) {
  // Lengths 0 to 3 go through every padding case. The last string is given its length because a
  // plain literal would end at its zero byte.
  for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                  std::string("\x00\xff\xfe", 3)})
    for (bool url : {false, true}) EXPECT_EQ(Base64Decode(Base64Encode(bytes, url), url), bytes);
  // The bits 11111011 11111111 split into 62, 63 and 60, which are "+", "/" and "8". The first two
  // are the digits that differ in the URL alphabet, which also drops the padding.
  EXPECT_EQ(Base64Encode("\xfb\xff", false), "+/8=");
  EXPECT_EQ(Base64Encode("\xfb\xff", true), "-_8");
  EXPECT_FALSE(Base64Decode("a*b=", false));
}

}  // namespace
