// The emoticon channel made from the remote configuration.

#include <gtest/gtest.h>

#include "framework/services/language_manager.h"
#include "match/scene/communication_manager.h"
#include "match/scene/scene_links.h"
#include "support.h"

namespace {

TEST_F(MatchTest, TheEmoticonSettingsMakeAFreshRateLimitedChannel) {
  InstallMatchSceneLinks();
  auto* languages = engine::GameObject::Create("Languages")->AddComponent<MirellFramework::LanguageManager>();
  EXPECT_FALSE(CommunicationManager::emoticons()) << "no channel before the settings arrive";
  // An empty object is accepted, and the channel falls back to two sends in 30 s.
  ASSERT_TRUE(languages->LoadEmoticonsData("{}"));
  auto& channel = CommunicationManager::emoticons();
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->TimeFrame, 30);
  EXPECT_EQ(channel->CountAllowed, 2);

  // Sends at 0 s and 10 s pass, 20 s is refused, 31 s passes again, 35 s is refused.
  const std::pair<double, bool> sends[] = {{0, true}, {10, true}, {20, false}, {31, true}, {35, false}};
  double now = 0;
  // A refused send is not counted. At 31 s the send of 0 s is out of the window and only that of
  // 10 s remains, so one more passes; had 20 s been counted, there would be two. At 35 s those of
  // 10 s and 31 s fill the window.
  for (const auto& [at, allowed] : sends) {
    h.clock().Advance(at - now);
    now = at;
    EXPECT_EQ(channel->isAllowCommunication(), allowed) << at;
  }
  // With an allowance of 0, even the first send is refused.
  ASSERT_TRUE(languages->LoadEmoticonsData(R"({"timeFrameSeconds": 10, "emoPerTimeFrame": 0})"));
  EXPECT_TRUE(CommunicationManager::emoticons()->times.empty()) << "a new channel has no recorded send";
  EXPECT_FALSE(CommunicationManager::emoticons()->isAllowCommunication());
}

}  // namespace
